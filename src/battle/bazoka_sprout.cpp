/*
 * Waits timeBullet before its single standard shot and reads the start marker only then, so
 * movement during the wait counts.
 */
#include "battle/bazoka_sprout.h"

namespace battle {

engine::Task BazokaSprout::Shoot() {
  co_await engine::Wait(timeBullet);
  CreateStandardShot(BulletPrefab, softMuzzle, PointOf(start).xy());
}

float BazokaSprout::BulletFraction() const {
  return 0.4f;
}

float BazokaSprout::StartDelay() const {
  return 2;
}

}  // namespace battle
