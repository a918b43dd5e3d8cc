#include "battle/def_flower.h"

namespace battle {

engine::Task DefFlower::Shoot() {
  co_return;
}

float DefFlower::BulletFraction() const {
  return 0.7f;
}

}  // namespace battle
