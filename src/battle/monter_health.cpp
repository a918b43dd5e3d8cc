/*
 * Subtracts damage from a monster's health and, on reaching zero, tells whichever of Boss and
 * MonterBase is on the object.
 */
#include "battle/monter_health.h"

#include "battle/boss.h"
#include "battle/monter_base.h"

namespace battle {

void MonterHealth::TakenDamage(int32_t amount) {
  // Keeps later hits from starting the death sequence again.
  if (isDead) return;
  currentHealth -= amount;
  if (currentHealth > 0) return;
  currentHealth = 0;
  isDead = true;
  if (auto* boss = GetComponent<Boss>()) boss->MonterDead();
  if (auto* monter = GetComponent<MonterBase>()) monter->MonterDead();
}

void MonterHealth::SetMaxHealth(int32_t value) {
  maxHealth = value;
  currentHealth = value;
}

}  // namespace battle
