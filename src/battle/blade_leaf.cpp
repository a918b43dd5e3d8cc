#include "battle/blade_leaf.h"

#include "battle/bullet_base.h"
#include "engine/instantiate.h"
#include "engine/random.h"
#include "engine/world.h"

namespace battle {

engine::Task BladeLeaf::Shoot() {
  co_await engine::Wait(timeBullet);
  const engine::Vec3 from = PointOf(start);
  // The draws are made x first, then y, so a seeded battle replays the same slashes.
  const float dx = engine::Random::Range(-0.1f, 0.1f);
  const float dy = engine::Random::Range(-0.1f, 0.15f);
  if (engine::GameObject* slash =
          engine::Instantiate(BulletPrefab, {from.x + dx, from.y + dy, from.z})) {
    // A slash may be authored as a shot or as an area effect: it gets the damage both ways.
    slash->SendMessage("SetRowOder", PlantRow());
    slash->SendMessage("SetDamage", damagePerShoot);
    if (auto* shot = slash->GetComponent<BulletBase>()) shot->damage = damagePerShoot;
    engine::Destroy(slash, 0.17f);
  }
  co_await engine::Wait(0.5);
  // The second slash is only a picture: it gets neither the row nor the damage.
  const engine::Vec3 again = PointOf(start);
  const float ux = engine::Random::Range(-0.15f, 0.15f);
  const float uy = engine::Random::Range(-0.15f, 0.1f);
  if (engine::GameObject* slash =
          engine::Instantiate(BulletPrefabUp, {again.x + ux, again.y + uy, again.z}))
    engine::Destroy(slash, 0.2f);
}

float BladeLeaf::BulletFraction() const {
  return 0.2f;
}

}  // namespace battle
