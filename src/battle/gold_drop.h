#pragma once
// GoldDrop: the gold pickup paid at victory; it collects itself (+10 gold as it leaves).

#include <cstdint>

#include "engine/reflect.h"

namespace battle {

class GoldDrop : public ::engine::Component {
  BW_COMPONENT(GoldDrop, ::engine::Component)
 public:
  int32_t type = 0;     // 0 falling; 1 made by a plant (sun) or paid by a cannon (gold)
  int32_t state = 0;    // 0 not started, 1 moving, 2 lying, 3 flying to the counter, 4 finished
  float speed = 0;      // world units per second
  float timeDelay = 0;  // seconds it lies
  engine::Vec3 sunBar{-28, 25, -8};  // where collected pickups fly to
  int32_t row = 0;
  float moveFromX = 0;
  float moveFromY = 0;
  float moveToX = 0;
  float moveToY = 0;
  float time = 0;  // seconds spent lying

  template <class B>
  static void Describe(B& b) {
    b.Field("type", &GoldDrop::type);
    b.Field("state", &GoldDrop::state);
    b.Field("speed", &GoldDrop::speed);
    b.Field("timeDelay", &GoldDrop::timeDelay);
    b.Field("sunBar", &GoldDrop::sunBar);
    b.Field("row", &GoldDrop::row);
    b.Field("moveFromX", &GoldDrop::moveFromX);
    b.Field("moveFromY", &GoldDrop::moveFromY);
    b.Field("moveToX", &GoldDrop::moveToX);
    b.Field("moveToY", &GoldDrop::moveToY);
    b.Field("time", &GoldDrop::time);
    b.Method("Init", &GoldDrop::Init);
  }

  void Init(int32_t kind, int32_t lane, float x, float y);

  void Update() override;
};

}  // namespace battle
