#include "battle/bell_dual_gunner.h"

namespace battle {

engine::Task BellDualGunner::Shoot() {
  co_return;
}

float BellDualGunner::BulletFraction() const {
  return 0.4f;
}

}  // namespace battle
