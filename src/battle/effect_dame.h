#pragma once
// EffectDame: a plain holder of an effect's damage and place; no behaviour.

#include <cstdint>

#include "engine/reflect.h"

namespace battle {

class EffectDame : public ::engine::Component {
  BW_COMPONENT(EffectDame, ::engine::Component)
 public:
  int32_t damage = 0;
  int32_t row = 0;
  int32_t col = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("damage", &EffectDame::damage);
    b.Field("row", &EffectDame::row);
    b.Field("col", &EffectDame::col);
  }
};

}  // namespace battle
