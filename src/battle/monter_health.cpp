#include "battle/monter_health.h"

namespace battle {

void MonterHealth::TakenDamage(int32_t /*amount*/) {}

void MonterHealth::SetMaxHealth(int32_t /*value*/) {}

}  // namespace battle
