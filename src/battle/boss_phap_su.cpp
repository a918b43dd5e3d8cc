#include "battle/boss_phap_su.h"

namespace battle {

void BossPhapSu::SetWalk() {}

bool BossPhapSu::SightTest() {
  return {};
}

void BossPhapSu::Attack() {}

void BossPhapSu::AddMana(int32_t /*amount*/) {}

void BossPhapSu::ReloadSkill() {}

engine::Task BossPhapSu::RegisterLater() {
  co_return;
}

engine::Task BossPhapSu::FireBall(float /*delay*/) {
  co_return;
}

engine::Task BossPhapSu::FireRain() {
  co_return;
}

engine::Task BossPhapSu::ManaRefill() {
  co_return;
}

void BossPhapSu::Start() {}

}  // namespace battle
