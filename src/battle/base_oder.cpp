#include "battle/base_oder.h"

namespace battle {

void BaseOder::SetRow(int32_t /*value*/) {}

int32_t BaseOder::Row() const {
  return row;
}

int32_t BaseOder::OrderForRow(int32_t /*lane*/) const {
  return {};
}

void BaseOder::RigOderByRow(int32_t /*lane*/) {}

void BaseOder::TempRigOderByRow(int32_t /*lane*/) {}

void BaseOder::ImageOderByRow(int32_t /*lane*/) {}

void BaseOder::SetBulletOderByRow(int32_t /*lane*/) {}

void BaseOder::SetParticleRowOder(int32_t /*lane*/) {}

void BaseOder::setOderAll(int32_t /*order*/) {}

void BaseOder::FindChild(engine::GameObject* /*node*/, int32_t /*order*/) {}

void BaseOder::FindChildSetRow(engine::GameObject* /*node*/, int32_t /*lane*/) {}

}  // namespace battle
