#include "battle/movement.h"

#include "engine/time.h"
#include "engine/world.h"

namespace battle {

void Movement::SetBasicSpeed(float value) {
  basicSpeed = value;
  speed = value;
}

void Movement::SetIsMove(bool value) {
  isMove = value;
  speed = value ? basicSpeed : 0;
}

float Movement::Speed() const {
  return speed;
}

void Movement::SetSpeed(float value) {
  speed = value;
}

float Movement::MinY() const {
  return minY;
}

void Movement::SetMinY(float value) {
  minY = value;
}

void Movement::Update() {
  engine::GameObject* self = gameObject();
  if (isMove) {
    const engine::Vec2 step = velocity * (speed * engine::Time::deltaTime());
    self->SetPosition(self->position() + engine::Vec3{step.x, step.y, 0});
    // Projectiles bend by a fixed amount each frame, not each second: the arc is authored
    // for the game's frame rate.
    if (style == Style::Bullet) velocity.y -= gravity;
  }
  if (style == Style::Bullet && self->position().y < minY) engine::Destroy(self);
}

}  // namespace battle
