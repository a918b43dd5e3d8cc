#include "battle/posion_def_flower.h"

namespace battle {

engine::Task PosionDefFlower::Shoot() {
  co_return;
}

float PosionDefFlower::BulletFraction() const {
  return 0.5f;
}

bool PosionDefFlower::SightTest() {
  return {};
}

}  // namespace battle
