#include "battle/def_flower.h"

#include "engine/instantiate.h"

namespace battle {

engine::Task DefFlower::Shoot() {
  co_await engine::Wait(timeBullet);
  // No projectile: the flash itself is the hit, an area effect in the plant's row.
  const engine::Vec3 from = PointOf(start);
  if (engine::GameObject* flash = engine::Instantiate(softMuzzle, {from.x - 0.2f, from.y, 0})) {
    flash->SendMessage("SetRowOder", PlantRow());
    flash->SendMessage("SetDamage", damagePerShoot);
  }
}

float DefFlower::BulletFraction() const {
  return 0.7f;
}

}  // namespace battle
