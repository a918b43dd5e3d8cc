#include "battle/seld.h"

namespace battle {

void Seld::TakenDamage(int32_t /*amount*/) {}

void Seld::Update() {}

bool Seld::WantsPointer() const {
  return true;
}

void Seld::OnPointerDown(engine::PointerEventData& /*e*/) {}

}  // namespace battle
