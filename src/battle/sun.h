#pragma once
// Sun: the sun pickup, falling from the sky or made by a sun plant; touching it gives 50 sun.

#include <cstdint>

#include "engine/reflect.h"

namespace battle {

class Sun : public ::engine::Component {
  BW_COMPONENT(Sun, ::engine::Component)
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
    b.Field("type", &Sun::type);
    b.Field("state", &Sun::state);
    b.Field("speed", &Sun::speed);
    b.Field("timeDelay", &Sun::timeDelay);
    b.Field("sunBar", &Sun::sunBar);
    b.Field("row", &Sun::row);
    b.Field("moveFromX", &Sun::moveFromX);
    b.Field("moveFromY", &Sun::moveFromY);
    b.Field("moveToX", &Sun::moveToX);
    b.Field("moveToY", &Sun::moveToY);
    b.Field("time", &Sun::time);
    b.Method("Init", &Sun::Init);
  }

  void Init(int32_t kind, int32_t lane, float x, float y);
  void Collect();

  void Update() override;
  bool WantsPointer() const override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;
};

}  // namespace battle
