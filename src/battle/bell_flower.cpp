/*
 * Waits timeBullet, then fires a single standard shot from the start marker's current position.
 */
#include "battle/bell_flower.h"

namespace battle {

engine::Task BellFlower::Shoot() {
  co_await engine::Wait(timeBullet);
  CreateStandardShot(BulletPrefab, softMuzzle, PointOf(start).xy());
}

float BellFlower::BulletFraction() const {
  return 0.4f;
}

}  // namespace battle
