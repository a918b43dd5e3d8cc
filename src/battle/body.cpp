#include "battle/body.h"

namespace battle {

void Body::TakenDamage(int32_t /*amount*/) {}

void Body::Teleport(float /*x*/, float /*y*/, float /*z*/) {}

}  // namespace battle
