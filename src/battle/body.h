#pragma once
// Body: a hittable body piece of a monster; damage goes to its grandparent's health.

#include <cstdint>

#include "engine/reflect.h"

namespace battle {

class Body : public ::engine::Component {
  BW_COMPONENT(Body, ::engine::Component)
 public:
  int32_t row = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("row", &Body::row);
    b.Method("TakenDamage", &Body::TakenDamage);
    b.Method("Teleport", &Body::Teleport);
  }

  void TakenDamage(int32_t amount);
  void Teleport(float x, float y, float z);
};

}  // namespace battle
