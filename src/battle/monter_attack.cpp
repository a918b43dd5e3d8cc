#include "battle/monter_attack.h"

namespace battle {

void MonterAttack::SetDamage(int32_t /*value*/) {}

void MonterAttack::SetRowOder(int32_t /*value*/) {}

void MonterAttack::SetRow(int32_t value) {
  row = value;
}

void MonterAttack::DamagePlant(engine::GameObject* /*target*/, int32_t /*amount*/) {}

engine::Task MonterAttack::RemoveAfter(float /*seconds*/) {
  co_return;
}

void MonterAttack::Start() {}

void MonterAttack::OnTriggerEnter2D(engine::Collider2D& /*other*/) {}

}  // namespace battle
