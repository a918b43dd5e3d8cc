#include "battle/monter_base.h"

namespace battle {

void MonterBase::SetData(const Monter& /*record*/) {}

void MonterBase::SetWalk() {}

void MonterBase::MonterDead() {}

void MonterBase::SetDamageBase(int32_t /*value*/) {}

void MonterBase::SetTimeLoadBase(float /*value*/) {}

bool MonterBase::SightTest() {
  return {};
}

void MonterBase::Walk() {}

engine::Task MonterBase::StartWalk() {
  co_return;
}

engine::Task MonterBase::BiteAnimation() {
  co_return;
}

engine::Task MonterBase::BiteHit() {
  co_return;
}

engine::Task MonterBase::Death() {
  co_return;
}

void MonterBase::Awake() {}

void MonterBase::Start() {}

void MonterBase::Update() {}

}  // namespace battle
