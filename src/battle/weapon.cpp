/*
 * Answers a touch on an object of the plants layer in the weapon's own row by spawning EffectHit
 * and handing it the row and the damage. The touched object itself is not changed here.
 */
#include "battle/weapon.h"

#include "battle/monter_hits.h"
#include "engine/collider.h"
#include "engine/instantiate.h"
#include "engine/log.h"

namespace battle {

void Weapon::SetBaseDamage(int32_t value) {
  baseDamage = value;
  damage = value;
}

void Weapon::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject* target = other.gameObject();
  engine::Debug::Log("check Hit To " + target->name);
  if (!OnLayer(target, kPlantsLayer)) return;
  const auto own = RowOf(gameObject());
  // Without a row of its own the weapon cannot compare lanes, so nothing is hit.
  if (!own) {
    engine::Debug::LogError(gameObject()->name + ": a Weapon needs a BaseOder for its row");
    return;
  }
  if (!InRow(target, *own)) return;
  engine::GameObject* hit =
      engine::Instantiate(EffectHit, PointOf(EffectHitPositon, gameObject(), "EffectHitPositon"));
  if (!hit) return;
  hit->SendMessage("SetRowOder", *own);
  hit->SendMessage("SetDamage", damage);
}

}  // namespace battle
