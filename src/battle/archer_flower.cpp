#include "battle/archer_flower.h"

namespace battle {

engine::Task ArcherFlower::Shoot() {
  co_return;
}

float ArcherFlower::BulletFraction() const {
  return 0.7f;
}

bool ArcherFlower::SightTest() {
  return {};
}

}  // namespace battle
