#pragma once
// MonterAttack: the plant-hurting area effect (monster bites, boss weapon hits, fire magic).

#include <cstdint>

#include "battle/area_effect.h"
#include "battle/explo_type.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace battle {

class MonterAttack : public AreaEffect {
  BW_COMPONENT(MonterAttack, AreaEffect)
 public:
  template <class B>
  static void Describe(B& b) {
    AreaEffect::Describe(b);
    b.Method("SetDamage", &MonterAttack::SetDamage);
    b.Method("SetRowOder", &MonterAttack::SetRowOder);
    b.Method("SetRow", &MonterAttack::SetRow);
    b.Message("SetDamage", &MonterAttack::SetDamage);
    b.Message("SetRowOder", &MonterAttack::SetRowOder);
  }

  // "SetDamage"
  void SetDamage(int32_t value);
  // "SetRowOder"
  void SetRowOder(int32_t value);
  // Row assignment, without sorting.
  void SetRow(int32_t value);
  // Through its HealPlants, when it has one.
  static void DamagePlant(engine::GameObject* target, int32_t amount);

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task RemoveAfter(float seconds);

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace battle
