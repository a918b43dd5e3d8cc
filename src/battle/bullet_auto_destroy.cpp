#include "battle/bullet_auto_destroy.h"

namespace battle {

void BulletAutoDestroy::SetDamage(int32_t /*value*/) {}

void BulletAutoDestroy::SetRowOder(int32_t /*value*/) {}

void BulletAutoDestroy::DamageMonster(engine::GameObject* /*target*/, int32_t /*amount*/) {}

engine::Task BulletAutoDestroy::RemoveAfter(float /*seconds*/) {
  co_return;
}

engine::Task BulletAutoDestroy::Poison(engine::Handle<engine::GameObject> /*target*/) {
  co_return;
}

void BulletAutoDestroy::Start() {}

void BulletAutoDestroy::OnTriggerEnter2D(engine::Collider2D& /*other*/) {}

}  // namespace battle
