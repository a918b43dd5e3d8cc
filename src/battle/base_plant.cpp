#include "battle/base_plant.h"

namespace battle {

void BasePlant::SetPlantData(const Plant& /*record*/) {}

void BasePlant::SetDamagePerShootBase(int32_t /*value*/) {}

void BasePlant::SetTimeReloadBase(float /*value*/) {}

void BasePlant::BuffDamageValue() {}

void BasePlant::DefaultDamageValue() {}

void BasePlant::BuffSpeedValue() {}

void BasePlant::DefaultSpeedValue() {}

void BasePlant::DeadthState() {}

void BasePlant::RebonState() {}

bool BasePlant::SightTest() {
  return {};
}

bool BasePlant::FirstHitTest() {
  return {};
}

bool BasePlant::AllHitsTest() {
  return {};
}

float BasePlant::BulletFraction() const {
  return 0;
}

float BasePlant::StartDelay() const {
  return 0;
}

int32_t BasePlant::PlantRow() const {
  return {};
}

void BasePlant::CreateStandardShot(const engine::TemplateRef& /*bullet*/,
                                   const engine::TemplateRef& /*muzzle*/, engine::Vec2 /*at*/) {}

engine::Task BasePlant::Activate() {
  co_return;
}

engine::Task BasePlant::AttackAnimation() {
  co_return;
}

engine::Task BasePlant::Shoot() {
  co_return;
}

void BasePlant::Awake() {}

void BasePlant::Start() {}

void BasePlant::Update() {}

}  // namespace battle
