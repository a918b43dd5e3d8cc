/*
 * Moves a shot in x and y by frame time; the length of huong scales the speed too.
 */
#include "battle/shot.h"

#include "engine/time.h"
#include "engine/world.h"

namespace battle {

void Shot::Fly() {
  const engine::Vec2 step = huong * (speed * engine::Time::deltaTime());
  gameObject()->SetPosition(gameObject()->position() + engine::Vec3{step.x, step.y, 0});
}

}  // namespace battle
