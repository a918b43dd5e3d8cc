#pragma once
// LevelManager: the level select ("Level"). At start the buttons of unlocked levels get
// their numbers and a click that stores the level and loads the battle.

#include <cstdint>
#include <vector>

#include "battle/data_level.h"
#include "engine/reflect.h"
#include "screens/level_item.h"

namespace screens {

class LevelManager : public ::engine::Component {
  BW_COMPONENT(LevelManager, ::engine::Component)
 public:
  // The level select of the loaded scene; empty elsewhere.
  static inline engine::Handle<LevelManager> instance;

  battle::DataLevel* _dataLevel = nullptr;  // the shared level table (GameData); not authored
  std::vector<engine::Handle<LevelItem>> levelList;  // the scene's buttons, position = level
  int32_t maxLevel = 100;                            // level count once started
  int32_t unlockLevel = 1;                           // "Unlock_Level" once started
  int32_t curLevel = 0;                              // last level clicked

  template <class B>
  static void Describe(B& b) {
    b.Property("_dataLevel", [](const LevelManager& l) {
      return l._dataLevel ? *l._dataLevel : battle::DataLevel{};
    });
    b.Field("levelList", &LevelManager::levelList);
    b.Field("maxLevel", &LevelManager::maxLevel);
    b.Field("unlockLevel", &LevelManager::unlockLevel);
    b.Field("curLevel", &LevelManager::curLevel);
    b.Method("ItemClick", &LevelManager::ItemClick);
    b.Method("BackMenu", &LevelManager::BackMenu);
  }

  // Stores the level as "Selected_Level" and loads "Game".
  void ItemClick(int32_t id);
  void BackMenu();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace screens
