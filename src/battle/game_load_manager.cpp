#include "battle/game_load_manager.h"

namespace battle {

engine::Task GameLoadManager::Loading() {
  co_return;
}

void GameLoadManager::Awake() {}

void GameLoadManager::Start() {}

}  // namespace battle
