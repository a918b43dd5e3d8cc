/*
 * Hurts monsters that enter the effect's trigger, with type deciding how: Single and MutilRow need
 * a matching row, MutilAll ignores rows, Posion repeats the damage and Normal deals none. Row and
 * damage are read at contact, so SetRowOder and SetDamage must come before it.
 */
#include "battle/bullet_auto_destroy.h"

#include "battle/body.h"
#include "battle/monter_health.h"
#include "battle/monter_hits.h"
#include "battle/seld.h"
#include "engine/collider.h"
#include "engine/world.h"

namespace battle {

void BulletAutoDestroy::SetDamage(int32_t value) {
  damage = value;
}

void BulletAutoDestroy::SetRowOder(int32_t value) {
  row = value;
  const int32_t bases[] = {minOderRow1, minOderRow2, minOderRow3, minOderRow4, minOderRow5};
  // An out-of-range row is still stored and only the sorting is skipped; row 2 sorts at
  // minOderRow3 plus addOderByType.
  if (value < 0 || value > 4) return;
  SortSubtree(gameObject(), bases[value] + addOderByType);
}

void BulletAutoDestroy::DamageMonster(engine::GameObject* target, int32_t amount) {
  if (!target) return;
  // Independent checks: one object may be a monster, a body piece and a shield at once.
  if (auto* health = target->GetComponent<MonterHealth>()) health->TakenDamage(amount);
  if (auto* body = target->GetComponent<Body>()) body->TakenDamage(amount);
  if (auto* shield = target->GetComponent<Seld>()) shield->TakenDamage(amount);
}

engine::Task BulletAutoDestroy::RemoveAfter(float seconds) {
  co_await engine::Wait(seconds);
  engine::Destroy(gameObject());
}

engine::Task BulletAutoDestroy::Poison(engine::Handle<engine::GameObject> target) {
  // Owned by the cloud, so the ticks stop with it; they also stop with the poisoned object.
  co_await engine::Wait(0.2);
  // The handle is resolved again before each tick, so a target lost during a wait ends the loop.
  // Ticks fall about 0.2, 1.2 and 2.2 seconds after contact.
  while (engine::GameObject* victim = target.Get()) {
    DamageMonster(victim, damage);
    co_await engine::Wait(1.0);
  }
}

void BulletAutoDestroy::Start() {
  // Without auto_, no timed removal is started here.
  if (auto_) StartCoroutine(RemoveAfter(time));
}

void BulletAutoDestroy::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject* target = other.gameObject();
  if (!hasTakenDame || !OnLayer(target, kMonstersLayer)) return;
  switch (type) {
    case ExploType::Normal:
      break;
    case ExploType::Single:
    case ExploType::MutilRow:
      if (InRow(target, row)) DamageMonster(target, damage);
      break;
    case ExploType::MutilAll:
      DamageMonster(target, damage);
      break;
    case ExploType::Posion:
      StartCoroutine(Poison(target));
      break;
  }
}

}  // namespace battle
