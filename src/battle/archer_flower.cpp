/*
 * Fires the standard shot from the start marker 0.7 into the attack, sighting only monsters in its
 * row.
 */
#include "battle/archer_flower.h"

namespace battle {

engine::Task ArcherFlower::Shoot() {
  co_await engine::Wait(timeBullet);
  CreateStandardShot(BulletPrefab, softMuzzle, PointOf(start).xy());
}

float ArcherFlower::BulletFraction() const {
  return 0.7f;
}

bool ArcherFlower::SightTest() {
  return AllHitsTest();
}

}  // namespace battle
