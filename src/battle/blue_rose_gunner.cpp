#include "battle/blue_rose_gunner.h"

#include "engine/random.h"

namespace battle {

namespace {
constexpr int kBurst = 4;
constexpr double kBurstGap = 0.04;  // seconds between two shots of a burst
}  // namespace

engine::Task BlueRoseGunner::Shoot() {
  co_await engine::Wait(timeBullet);
  for (int i = 0; i < kBurst; ++i) {
    if (i > 0) co_await engine::Wait(kBurstGap);
    const engine::Vec3 from = PointOf(start);
    // Separate draws for the flash and the shot, x before y.
    const float fx = engine::Random::Range(-0.05f, 0.05f);
    const float fy = engine::Random::Range(-0.1f, 0.1f);
    CreateMuzzle(softMuzzle, {from.x + fx, from.y + fy, from.z});
    const float sx = engine::Random::Range(-0.05f, 0.05f);
    const float sy = engine::Random::Range(-0.1f, 0.1f);
    CreateShot(BulletPrefab, {from.x + sx, from.y + sy, from.z});
  }
}

float BlueRoseGunner::BulletFraction() const {
  return 0.2f;
}

}  // namespace battle
