#include "battle/blue_rose_gunner.h"

namespace battle {

engine::Task BlueRoseGunner::Shoot() {
  co_return;
}

float BlueRoseGunner::BulletFraction() const {
  return 0.2f;
}

}  // namespace battle
