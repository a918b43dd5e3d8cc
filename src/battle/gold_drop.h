#pragma once
// GoldDrop: the gold pickup paid at victory; it collects itself (+10 gold as it leaves).

#include <cstdint>

#include "battle/pickup.h"
#include "engine/reflect.h"

namespace battle {

class GoldDrop : public Pickup {
  BW_COMPONENT(GoldDrop, Pickup)
 public:
  template <class B>
  static void Describe(B& b) {
    Pickup::Describe(b);
    b.Method("Init", &GoldDrop::Init);
  }

  void Init(int32_t kind, int32_t lane, float x, float y);

  void Update() override;
};

}  // namespace battle
