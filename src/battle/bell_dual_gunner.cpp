/*
 * Fires one shot from each of two muzzles, reading each marker just before its shot so the second
 * follows movement during the gap.
 */
#include "battle/bell_dual_gunner.h"

namespace battle {

engine::Task BellDualGunner::Shoot() {
  co_await engine::Wait(timeBullet);
  const engine::Vec3 first = PointOf(shoot1);
  CreateMuzzle(softMuzzle, first);
  CreateShot(BulletPrefab, first);
  co_await engine::Wait(0.05);
  const engine::Vec3 second = PointOf(shoot2);
  CreateMuzzle(softMuzzle, second);
  CreateShot(BulletPrefab, second);
}

float BellDualGunner::BulletFraction() const {
  return 0.4f;
}

}  // namespace battle
