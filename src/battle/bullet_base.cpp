#include "battle/bullet_base.h"

namespace battle {

void BulletBase::SetRow(int32_t /*value*/) {}

void BulletBase::SetRowOder(int32_t /*value*/) {}

void BulletBase::Telepot(float /*height*/) {}

int32_t BulletBase::Damage() const {
  return damage;
}

void BulletBase::SetDamage(int32_t value) {
  damage = value;
}

void BulletBase::Start() {}

void BulletBase::Update() {}

void BulletBase::OnTriggerEnter2D(engine::Collider2D& /*other*/) {}

}  // namespace battle
