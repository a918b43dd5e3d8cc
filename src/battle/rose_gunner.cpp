/*
 * Waits timeBullet seconds, then fires one standard shot from start's position at that moment.
 */
#include "battle/rose_gunner.h"

namespace battle {

engine::Task RoseGunner::Shoot() {
  co_await engine::Wait(timeBullet);
  CreateStandardShot(BulletPrefab, softMuzzle, PointOf(start).xy());
}

float RoseGunner::BulletFraction() const {
  return 0.1f;
}

}  // namespace battle
