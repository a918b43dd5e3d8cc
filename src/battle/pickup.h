#pragma once
// Pickup: what the sun and the gold drop share: their state, where they start, where they
// land and where they fly once collected.

#include <cstdint>

#include "engine/reflect.h"

namespace battle {

class Pickup : public ::engine::Component {
  BW_COMPONENT(Pickup, ::engine::Component)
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
    b.Field("type", &Pickup::type);
    b.Field("state", &Pickup::state);
    b.Field("speed", &Pickup::speed);
    b.Field("timeDelay", &Pickup::timeDelay);
    b.Field("sunBar", &Pickup::sunBar);
    b.Field("row", &Pickup::row);
    b.Field("moveFromX", &Pickup::moveFromX);
    b.Field("moveFromY", &Pickup::moveFromY);
    b.Field("moveToX", &Pickup::moveToX);
    b.Field("moveToY", &Pickup::moveToY);
    b.Field("time", &Pickup::time);
  }

 protected:
  // Moving (state 1): one step towards the landing point; lying (2) once there.
  void StepToLanding(float dt);
  // Flying to the counter (state 3): one step towards it; finished (4) and removed there.
  void StepToCounter(float dt);
};

}  // namespace battle
