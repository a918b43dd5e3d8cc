#include "battle/body.h"

#include "battle/monter_health.h"
#include "battle/monter_hits.h"
#include "engine/log.h"

namespace battle {

void Body::TakenDamage(int32_t amount) {
  // A body piece hangs below the monster's figure object: its grandparent is the monster.
  engine::GameObject* monster = Grandparent(gameObject());
  auto* health = monster ? monster->GetComponent<MonterHealth>() : nullptr;
  if (!health) {
    engine::Debug::LogError(gameObject()->name + ": body part without a monster's health above it");
    return;
  }
  health->TakenDamage(amount);
}

void Body::Teleport(float x, float y, float z) {
  if (engine::GameObject* monster = Grandparent(gameObject())) monster->SetPosition({x, y, z});
}

}  // namespace battle
