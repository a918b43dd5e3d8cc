#pragma once
// BulletMove: the plain shot; bursts on any monster, whatever the row, and hands no damage.

#include <cstdint>

#include "battle/bullet_style.h"
#include "engine/reflect.h"

namespace battle {

class BulletMove : public ::engine::Component {
  BW_COMPONENT(BulletMove, ::engine::Component)
 public:
  using Style = BulletStyle;
  engine::TemplateRef softExplosion;              // burst created on a hit
  engine::Handle<engine::GameObject> missleSoft;  // trail part
  engine::Handle<engine::GameObject> image;       // when present, the shot is sorted by row
  Style style = Style::Basic;
  StateBullet state = StateBullet::None;
  int32_t oderDelta = 0;
  float speed = 0;                                  // world units per second
  engine::Handle<engine::GameObject> expoPosition;  // where the burst is created
  engine::Vec2 huong{1, 0};                         // direction of flight
  int32_t damage = 10;
  int32_t row = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("softExplosion", &BulletMove::softExplosion);
    b.Field("missleSoft", &BulletMove::missleSoft);
    b.Field("image", &BulletMove::image);
    b.Field("style", &BulletMove::style);
    b.Field("state", &BulletMove::state);
    b.Field("oderDelta", &BulletMove::oderDelta);
    b.Field("speed", &BulletMove::speed);
    b.Field("expoPosition", &BulletMove::expoPosition);
    b.Field("huong", &BulletMove::huong);
    b.Field("damage", &BulletMove::damage);
    b.Field("row", &BulletMove::row);
    b.Method("SetRow", &BulletMove::SetRow);
    b.Method("SetOderByRow", &BulletMove::SetOderByRow);
    b.Message("SetOderByRow", &BulletMove::SetOderByRow);
  }

  void SetRow(int32_t value);
  // "SetOderByRow"
  void SetOderByRow(int32_t value);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace battle
