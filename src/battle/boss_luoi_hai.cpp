#include "battle/boss_luoi_hai.h"

namespace battle {

void BossLuoiHai::SetWalk() {}

bool BossLuoiHai::SightTest() {
  return {};
}

void BossLuoiHai::Attack() {}

engine::Task BossLuoiHai::OpenGates() {
  co_return;
}

void BossLuoiHai::Update() {}

}  // namespace battle
