/*
 * Moves its object along velocity, scaled by speed and frame time, while isMove is set.
 * SetBasicSpeed and SetIsMove both overwrite speed, so a value given through SetSpeed lasts only
 * until either is called. A Bullet also loses gravity from velocity.y on each frame it moves, and
 * is destroyed once it is below minY.
 */
#pragma once
// Movement: motion of a monster, a boss or a falling projectile.

#include <cstdint>

#include "engine/reflect.h"

namespace battle {
enum class MovementStyle : int32_t { Enemy = 0, Bullet = 1 };
}  // namespace battle
BW_ENUM_NAMES(battle::MovementStyle, {battle::MovementStyle::Enemy, "Enemy"},
              {battle::MovementStyle::Bullet, "Bullet"});

namespace battle {

class Movement : public ::engine::Component {
  BW_COMPONENT(Movement, ::engine::Component)
 public:
  using Style = MovementStyle;
  engine::Vec2 velocity;   // direction of walk or flight
  float gravity = 0.008f;  // per frame, projectiles
  float basicSpeed = 0;
  // Speed in effect: with basicSpeed 2, SetIsMove(false) makes it 0 and SetIsMove(true) makes it 2
  // again.
  float speed = 0;
  Style style = Style::Enemy;
  bool isMove = false;
  // Tested even when isMove is false, so a stopped Bullet below it is still destroyed.
  float minY = 0;  // floor for projectiles

  template <class B>
  static void Describe(B& b) {
    b.Field("velocity", &Movement::velocity);
    b.Field("gravity", &Movement::gravity);
    b.Field("basicSpeed", &Movement::basicSpeed);
    b.Field("speed", &Movement::speed);
    b.Field("style", &Movement::style);
    b.Field("isMove", &Movement::isMove);
    b.Field("minY", &Movement::minY);
    b.Method("SetBasicSpeed", &Movement::SetBasicSpeed);
    b.Method("SetIsMove", &Movement::SetIsMove);
    b.Method("Speed", &Movement::Speed);
    b.Method("SetSpeed", &Movement::SetSpeed);
    b.Method("MinY", &Movement::MinY);
    b.Method("SetMinY", &Movement::SetMinY);
  }

  void SetBasicSpeed(float value);
  void SetIsMove(bool value);
  float Speed() const;
  void SetSpeed(float value);
  float MinY() const;
  void SetMinY(float value);

  void Update() override;
};

}  // namespace battle
