#include "battle/sun.h"

namespace battle {

void Sun::Init(int32_t /*kind*/, int32_t /*lane*/, float /*x*/, float /*y*/) {}

void Sun::Collect() {}

void Sun::Update() {}

bool Sun::WantsPointer() const {
  return true;
}

void Sun::OnPointerEnter(engine::PointerEventData& /*e*/) {}

void Sun::OnPointerDown(engine::PointerEventData& /*e*/) {}

}  // namespace battle
