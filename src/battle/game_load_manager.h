#pragma once
// GameLoadManager: the loading screen; fills its bar, then loads "Menu".

#include "engine/coroutine.h"
#include "engine/reflect.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace battle {

class GameLoadManager : public ::engine::Component {
  BW_COMPONENT(GameLoadManager, ::engine::Component)
 public:
  static inline engine::Handle<GameLoadManager> instance;

  engine::Handle<engine::Image> loadingBar;  // progress bar, filled through fillAmount

  template <class B>
  static void Describe(B& b) {
    b.Field("loadingBar", &GameLoadManager::loadingBar);
  }

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task Loading();

  void Awake() override;
  void Start() override;
};

}  // namespace battle
