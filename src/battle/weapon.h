/*
 * Turns a touch into a spawned hit effect that carries the weapon's row and damage.
 */
#pragma once
// Weapon: a hitting piece moved by a figure's animation.

#include <cstdint>

#include "engine/reflect.h"

namespace battle {

class Weapon : public ::engine::Component {
  BW_COMPONENT(Weapon, ::engine::Component)
 public:
  engine::TemplateRef EffectHit;  // a MonterAttack
  engine::Handle<engine::GameObject> EffectHitPositon;
  int32_t baseDamage = 10;
  // The value a hit sends. SetBaseDamage writes it together with baseDamage; a change to
  // baseDamage alone does not reach a hit.
  int32_t damage = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("EffectHit", &Weapon::EffectHit);
    b.Field("EffectHitPositon", &Weapon::EffectHitPositon);
    b.Field("baseDamage", &Weapon::baseDamage);
    b.Field("damage", &Weapon::damage);
    b.Method("SetBaseDamage", &Weapon::SetBaseDamage);
  }

  void SetBaseDamage(int32_t value);

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace battle
