/*
 * Awake settles which instance survives, and Start then wires the buttons of the playable levels
 * from the level table and the stored unlock count. A click passes its position to ItemClick,
 * which stores it and asks for the battle scene.
 */
#include "screens/level_manager.h"

#include <string>

#include "battle/game_data.h"
#include "battle/prefs_keys.h"
#include "engine/button.h"
#include "engine/content.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/world.h"
#include "screens/dialog_support.h"
#include "screens/menu_components.h"

namespace screens {

namespace {

constexpr const char* kLevelWho = "LevelManager";

}  // namespace

void LevelManager::Awake() {
  // Destroying the object does not end this call, so the return keeps the duplicate from taking
  // over the handle.
  if (instance && instance.Get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
}

void LevelManager::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void LevelManager::Start() {
  if (instance.Get() != this) return;  // a duplicate on its way out
  try {
    _dataLevel = &battle::GameData::Levels();
  } catch (const engine::ContentError& e) {
    engine::Debug::LogError(std::string(kLevelWho) + ": " + e.what());
    return;
  }
  const int32_t levels = static_cast<int32_t>(_dataLevel->levels.size());
  maxLevel = levels;
  unlockLevel =
      engine::PlayerPrefs::GetInt(battle::prefs::kUnlockLevel, battle::prefs::kFirstUnlockLevel);
  // The smallest of the three limits wins: 10 levels, 8 buttons and an unlock count of 3 open
  // positions 0 to 2.
  const int32_t buttons = static_cast<int32_t>(levelList.size());
  // Locked levels and buttons beyond the level count stay as authored, without a click.
  for (int32_t p = 0; p < levels && p < buttons && p < unlockLevel; ++p) {
    LevelItem* item = levelList[static_cast<size_t>(p)].Get();
    if (!item) {
      engine::Debug::LogError(std::string(kLevelWho) + ": level button " + std::to_string(p) +
                              " is missing");
      continue;
    }
    item->InitItem(p);
    item->SetUnlock();
    auto* button = item->GetComponent<engine::Button>();
    if (!button) {
      // Such an item already shows its number as unlocked but gets no click.
      engine::Debug::LogError(std::string(kLevelWho) + ": level button \"" +
                              item->gameObject()->name + "\" has no Button");
      continue;
    }
    // The listener holds a handle rather than this, so a click after the manager is gone does
    // nothing.
    engine::Handle<LevelManager> self = this;
    button->AddListener([self, p] {
      if (LevelManager* manager = self.Get()) manager->ItemClick(p);
    });
  }
}

void LevelManager::ItemClick(int32_t id) {
  ButtonHook();
  curLevel = id;
  engine::PlayerPrefs::SetInt(battle::prefs::kSelectedLevel, id);
  // Saved before the scene change is requested, so the choice is in the store when the next scene
  // starts.
  engine::PlayerPrefs::Save();
  LoadMenuScene("Game", kLevelWho);
}

void LevelManager::BackMenu() {
  ButtonHook();
  LoadMenuScene("Menu", kLevelWho);
}

}  // namespace screens
