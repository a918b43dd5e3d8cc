/*
 * Carries a pickup through its two flights, first to its landing point and later to the counter,
 * changing state on arrival.
 */
#include "battle/pickup.h"

#include "engine/math.h"
#include "engine/world.h"

namespace battle {
namespace {

constexpr float kArrived = 0.001f;
constexpr float kPickupZ = -8;

}  // namespace

void Pickup::StepToLanding(float dt) {
  // The target includes z, so a pickup at another depth must also reach kPickupZ before it counts
  // as landed.
  const engine::Vec3 target{moveToX, moveToY, kPickupZ};
  const engine::Vec3 now = engine::MoveTowards(gameObject()->position(), target, speed * dt);
  gameObject()->SetPosition(now);
  if (engine::Distance(now, target) < kArrived) state = 2;
}

void Pickup::StepToCounter(float dt) {
  const engine::Vec3 now = engine::MoveTowards(gameObject()->position(), sunBar, speed * dt);
  gameObject()->SetPosition(now);
  if (engine::Distance(now, sunBar) < kArrived) {
    state = 4;
    engine::Destroy(gameObject());
  }
}

}  // namespace battle
