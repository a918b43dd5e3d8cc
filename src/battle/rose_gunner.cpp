#include "battle/rose_gunner.h"

namespace battle {

engine::Task RoseGunner::Shoot() {
  co_return;
}

float RoseGunner::BulletFraction() const {
  return 0.1f;
}

}  // namespace battle
