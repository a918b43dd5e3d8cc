#include "battle/weapon.h"

namespace battle {

void Weapon::SetBaseDamage(int32_t /*value*/) {}

void Weapon::OnTriggerEnter2D(engine::Collider2D& /*other*/) {}

}  // namespace battle
