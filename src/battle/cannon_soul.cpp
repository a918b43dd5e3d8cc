#include "battle/cannon_soul.h"

namespace battle {

void CannonSoul::ReloadCanon() {}

engine::Task CannonSoul::AttackAnimation() {
  co_return;
}

engine::Task CannonSoul::Shoot() {
  co_return;
}

engine::Task CannonSoul::Reload() {
  co_return;
}

float CannonSoul::BulletFraction() const {
  return 0.4f;
}

}  // namespace battle
