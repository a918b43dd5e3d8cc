#include "battle/bazoka_sprout.h"

namespace battle {

engine::Task BazokaSprout::Shoot() {
  co_return;
}

float BazokaSprout::BulletFraction() const {
  return 0.4f;
}

float BazokaSprout::StartDelay() const {
  return 2;
}

}  // namespace battle
