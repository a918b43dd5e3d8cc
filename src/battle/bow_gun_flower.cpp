#include "battle/bow_gun_flower.h"

namespace battle {

engine::Task BowGunFlower::Shoot() {
  co_return;
}

float BowGunFlower::BulletFraction() const {
  return 0.7f;
}

}  // namespace battle
