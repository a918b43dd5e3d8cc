/*
 * Declares the health that monsters and bosses share. Damage lowers currentHealth, and isDead
 * marks that the death notice has gone out.
 */
#pragma once
// MonterHealth: health of a monster or a boss.

#include <cstdint>

#include "engine/reflect.h"

namespace battle {

class MonterHealth : public ::engine::Component {
  BW_COMPONENT(MonterHealth, ::engine::Component)
 public:
  int32_t maxHealth = 200;
  int32_t currentHealth = 200;
  bool isDead = false;

  template <class B>
  static void Describe(B& b) {
    b.Field("maxHealth", &MonterHealth::maxHealth);
    b.Field("currentHealth", &MonterHealth::currentHealth);
    b.Field("isDead", &MonterHealth::isDead);
    b.Method("TakenDamage", &MonterHealth::TakenDamage);
    b.Method("SetMaxHealth", &MonterHealth::SetMaxHealth);
  }

  void TakenDamage(int32_t amount);
  // Also refills currentHealth, so calling it in mid-fight heals the monster; isDead is left as it
  // is.
  void SetMaxHealth(int32_t value);
};

}  // namespace battle
