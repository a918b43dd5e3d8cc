#include "battle/blade_leaf.h"

namespace battle {

engine::Task BladeLeaf::Shoot() {
  co_return;
}

float BladeLeaf::BulletFraction() const {
  return 0.2f;
}

}  // namespace battle
