/*
 * Damages plants that enter the effect's collider, through their HealPlants. The creator sends the
 * row and damage after instantiating it; OnTriggerEnter2D then uses both, with type deciding
 * whether the row matters.
 */
#include "battle/monter_attack.h"

#include "battle/heal_plants.h"
#include "battle/monter_hits.h"
#include "engine/collider.h"
#include "engine/world.h"

namespace battle {

void MonterAttack::SetDamage(int32_t value) {
  damage = value;
}

void MonterAttack::SetRowOder(int32_t value) {
  row = value;
  const int32_t bases[] = {minOderRow1, minOderRow2, minOderRow3, minOderRow4, minOderRow5};
  // Outside 0 to 4 the row is still stored, but sorting is left alone; row 2 sorts at minOderRow3
  // + addOderByType.
  if (value < 0 || value > 4) return;
  SortSubtree(gameObject(), bases[value] + addOderByType);
}

void MonterAttack::SetRow(int32_t value) {
  row = value;
}

void MonterAttack::DamagePlant(engine::GameObject* target, int32_t amount) {
  if (!target) return;
  if (auto* life = target->GetComponent<HealPlants>()) life->TakenDamage(amount);
}

engine::Task MonterAttack::RemoveAfter(float seconds) {
  co_await engine::Wait(seconds);
  engine::Destroy(gameObject());
}

void MonterAttack::Start() {
  if (auto_) StartCoroutine(RemoveAfter(time));
}

void MonterAttack::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject* target = other.gameObject();
  if (!hasTakenDame || !OnLayer(target, kPlantsLayer)) return;
  switch (type) {
    case ExploType::Single:
    // Both types hit each plant of the effect's own row that enters, not just the first one.
    case ExploType::MutilRow:
      if (InRow(target, row)) DamagePlant(target, damage);
      break;
    case ExploType::MutilAll:
      DamagePlant(target, damage);
      break;
    case ExploType::Normal:
    case ExploType::Posion:
      break;
  }
}

}  // namespace battle
