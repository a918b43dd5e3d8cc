#include "battle/cannon_soul.h"

#include "engine/instantiate.h"

namespace battle {

void CannonSoul::ReloadCanon() {
  StartCoroutine(Reload());
}

engine::Task CannonSoul::AttackAnimation() {
  PlayState(1, false);
  co_await engine::Wait(timeAttack);
  // Spent: `check` stays set, so the cycle never starts another attack until a reload.
  PlayState(2, false);
  reloaded = true;
}

engine::Task CannonSoul::Shoot() {
  co_await engine::Wait(timeBullet);
  CreateStandardShot(BulletPrefab, softMuzzle, PointOf(start).xy());
}

engine::Task CannonSoul::Reload() {
  co_await engine::Wait(0.1);
  const engine::Vec3 at = gameObject()->position();
  if (engine::GameObject* effect = engine::Instantiate(reloadEffect, {at.x - 0.2f, at.y, at.z}))
    effect->SendMessage("SetRowOder", PlantRow());
  co_await engine::Wait(0.2);
  // Half a second short of a full reload, so a reloaded cannon fires soon but not at once.
  timer = timeReload - 0.5f;
  check = false;
  PlayState(0, true);
  reloaded = false;
}

float CannonSoul::BulletFraction() const {
  return 0.4f;
}

}  // namespace battle
