#pragma once
// AreaEffect: what the two area effects share (the monster-hurting BulletAutoDestroy and
// the plant-hurting MonterAttack): row sorting, damage, kind and lifetime.

#include <cstdint>

#include "battle/explo_type.h"
#include "engine/reflect.h"

namespace battle {

class AreaEffect : public ::engine::Component {
  BW_COMPONENT(AreaEffect, ::engine::Component)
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
    b.Field("minOderRow1", &AreaEffect::minOderRow1);
    b.Field("minOderRow2", &AreaEffect::minOderRow2);
    b.Field("minOderRow3", &AreaEffect::minOderRow3);
    b.Field("minOderRow4", &AreaEffect::minOderRow4);
    b.Field("minOderRow5", &AreaEffect::minOderRow5);
    b.Field("addOderByType", &AreaEffect::addOderByType);
    b.Field("hasTakenDame", &AreaEffect::hasTakenDame);
    b.Field("type", &AreaEffect::type);
    b.Field("damage", &AreaEffect::damage);
    b.Field("auto", &AreaEffect::auto_);
    b.Field("time", &AreaEffect::time);
    b.Field("row", &AreaEffect::row);
  }
};

}  // namespace battle
