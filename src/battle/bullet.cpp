/*
 * Ends a monster's shot on a plant of its own row: the sibling MonterAttack supplies the row, and
 * the burst is given that row and the shot's damage before the shot is destroyed.
 */
#include "battle/bullet.h"

#include "battle/monter_attack.h"
#include "battle/monter_hits.h"
#include "engine/collider.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/world.h"

namespace battle {

void Bullet::OnTriggerEnter2D(engine::Collider2D& other) {
  // A second plant touched before removal must not set off another burst.
  if (gameObject()->IsDestroyed()) return;
  engine::GameObject* target = other.gameObject();
  if (!OnLayer(target, kPlantsLayer) || target->tag != kPlantsTag) return;
  auto* own = GetComponent<MonterAttack>();
  if (!own) {
    engine::Debug::LogError(gameObject()->name + ": a Bullet needs a MonterAttack for its row");
    return;
  }
  if (!InRow(target, own->row)) return;
  if (engine::GameObject* burst = engine::Instantiate(ExploEffect, gameObject()->position()))
    if (auto* effect = burst->GetComponent<MonterAttack>()) {
      effect->SetRow(own->row);
      effect->SetDamage(damage);
    }
  engine::Destroy(gameObject());
}

}  // namespace battle
