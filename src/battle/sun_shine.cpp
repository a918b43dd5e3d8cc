#include "battle/sun_shine.h"

namespace battle {

engine::Task SunShine::AttackAnimation() {
  co_return;
}

engine::Task SunShine::Shoot() {
  co_return;
}

float SunShine::BulletFraction() const {
  return timeBulletPecent;
}

float SunShine::StartDelay() const {
  return 2;
}

bool SunShine::SightTest() {
  return false;
}

void SunShine::Start() {}

void SunShine::Update() {}

}  // namespace battle
