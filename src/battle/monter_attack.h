#pragma once
// MonterAttack: the plant-hurting area effect (monster bites, boss weapon hits, fire magic).

#include <cstdint>

#include "battle/explo_type.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace battle {

class MonterAttack : public ::engine::Component {
  BW_COMPONENT(MonterAttack, ::engine::Component)
 public:
  int32_t minOderRow1 = 5;
  int32_t minOderRow2 = 15;
  int32_t minOderRow3 = 25;
  int32_t minOderRow4 = 35;
  int32_t minOderRow5 = 45;
  int32_t addOderByType = 3;
  bool hasTakenDame = true;  // deals damage at all
  ExploType type = ExploType::Single;
  int32_t damage = 10;  // per hit
  bool auto_ = true;    // removes itself after time
  float time = 1;       // lifetime, seconds
  int32_t row = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("minOderRow1", &MonterAttack::minOderRow1);
    b.Field("minOderRow2", &MonterAttack::minOderRow2);
    b.Field("minOderRow3", &MonterAttack::minOderRow3);
    b.Field("minOderRow4", &MonterAttack::minOderRow4);
    b.Field("minOderRow5", &MonterAttack::minOderRow5);
    b.Field("addOderByType", &MonterAttack::addOderByType);
    b.Field("hasTakenDame", &MonterAttack::hasTakenDame);
    b.Field("type", &MonterAttack::type);
    b.Field("damage", &MonterAttack::damage);
    b.Field("auto", &MonterAttack::auto_);
    b.Field("time", &MonterAttack::time);
    b.Field("row", &MonterAttack::row);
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
