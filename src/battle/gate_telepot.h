#pragma once
// GateTelepot: one gate of a pair; an entry gate moves monsters of its row to its exit.

#include <cstdint>

#include "engine/reflect.h"

namespace battle {
enum class GateType : int32_t { In = 0, Out = 1 };
}  // namespace battle
BW_ENUM_NAMES(battle::GateType, {battle::GateType::In, "In"}, {battle::GateType::Out, "Out"});

namespace battle {

class GateTelepot : public ::engine::Component {
  BW_COMPONENT(GateTelepot, ::engine::Component)
 public:
  GateType type = GateType::In;
  engine::Handle<GateTelepot> gateOut;  // the exit of an entry gate

  template <class B>
  static void Describe(B& b) {
    b.Field("type", &GateTelepot::type);
    b.Field("gateOut", &GateTelepot::gateOut);
  }

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace battle
