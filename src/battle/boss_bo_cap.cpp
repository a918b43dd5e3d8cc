#include "battle/boss_bo_cap.h"

namespace battle {

void BossBoCap::SetWalk() {}

bool BossBoCap::SightTest() {
  return {};
}

void BossBoCap::Attack() {}

void BossBoCap::Update() {}

}  // namespace battle
