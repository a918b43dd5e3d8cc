#include "battle/game_load_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene_manager.h"

namespace battle {

engine::Task GameLoadManager::Loading() {
  // Eleven steps of 0.1 so the bar is surely full after rounding; it clamps at 1.
  constexpr int kSteps = 11;
  co_await engine::Wait(0.5);
  for (int step = 0; step < kSteps; ++step) {
    if (step > 0) co_await engine::Wait(0.5);
    if (loadingBar) loadingBar->fillAmount = std::min(1.0f, loadingBar->fillAmount + 0.1f);
  }
  co_await engine::Wait(2);
  engine::SceneManager::LoadScene("Menu");
}

void GameLoadManager::Awake() {
  instance = this;
}

void GameLoadManager::Start() {
  if (!loadingBar) engine::Debug::LogWarning("GameLoadManager: loadingBar is not set");
  // The battle is where the player goes from here: a window readies its drawing while the
  // bar fills, so the battle's first frame does not wait for it.
  engine::SceneManager::RequestPrepareAhead("Game");
  StartCoroutine(Loading());
}

}  // namespace battle
