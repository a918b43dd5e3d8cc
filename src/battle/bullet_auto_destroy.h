#pragma once
// BulletAutoDestroy: the monster-hurting area effect (explosions, muzzle flashes, poison
// clouds, magic-item bombs, boss gates, buff visuals).

#include <cstdint>

#include "battle/area_effect.h"
#include "battle/explo_type.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace battle {

class BulletAutoDestroy : public AreaEffect {
  BW_COMPONENT(BulletAutoDestroy, AreaEffect)
 public:
  template <class B>
  static void Describe(B& b) {
    AreaEffect::Describe(b);
    b.Method("SetDamage", &BulletAutoDestroy::SetDamage);
    b.Method("SetRowOder", &BulletAutoDestroy::SetRowOder);
    b.Message("SetDamage", &BulletAutoDestroy::SetDamage);
    b.Message("SetRowOder", &BulletAutoDestroy::SetRowOder);
  }

  // "SetDamage"
  void SetDamage(int32_t value);
  // "SetRowOder"
  void SetRowOder(int32_t value);
  // MonterHealth, then a Body's monster, then a Seld.
  static void DamageMonster(engine::GameObject* target, int32_t amount);

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task RemoveAfter(float seconds);
  engine::Task Poison(engine::Handle<engine::GameObject> target);

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace battle
