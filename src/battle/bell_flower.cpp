#include "battle/bell_flower.h"

namespace battle {

engine::Task BellFlower::Shoot() {
  co_return;
}

float BellFlower::BulletFraction() const {
  return 0.4f;
}

}  // namespace battle
