/*
 * Waits timeBullet, then fires one standard shot from start; BulletFraction is fixed at 0.7.
 */
#include "battle/bow_gun_flower.h"

namespace battle {

engine::Task BowGunFlower::Shoot() {
  co_await engine::Wait(timeBullet);
  CreateStandardShot(BulletPrefab, softMuzzle, PointOf(start).xy());
}

float BowGunFlower::BulletFraction() const {
  return 0.7f;
}

}  // namespace battle
