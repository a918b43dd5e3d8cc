#pragma once
// BulletAutoDestroy: the monster-hurting area effect (explosions, muzzle flashes, poison
// clouds, magic-item bombs, boss gates, buff visuals).

#include <cstdint>

#include "battle/explo_type.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace battle {

class BulletAutoDestroy : public ::engine::Component {
  BW_COMPONENT(BulletAutoDestroy, ::engine::Component)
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
    b.Field("minOderRow1", &BulletAutoDestroy::minOderRow1);
    b.Field("minOderRow2", &BulletAutoDestroy::minOderRow2);
    b.Field("minOderRow3", &BulletAutoDestroy::minOderRow3);
    b.Field("minOderRow4", &BulletAutoDestroy::minOderRow4);
    b.Field("minOderRow5", &BulletAutoDestroy::minOderRow5);
    b.Field("addOderByType", &BulletAutoDestroy::addOderByType);
    b.Field("hasTakenDame", &BulletAutoDestroy::hasTakenDame);
    b.Field("type", &BulletAutoDestroy::type);
    b.Field("damage", &BulletAutoDestroy::damage);
    b.Field("auto", &BulletAutoDestroy::auto_);
    b.Field("time", &BulletAutoDestroy::time);
    b.Field("row", &BulletAutoDestroy::row);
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
