#pragma once
// Shot: what the plants' shots (BulletBase) and the plain shot (BulletMove) share: their
// parts, style and state, flight and row. Each decides on its own what a hit does and how
// it is sorted into its row.

#include <cstdint>

#include "battle/bullet_style.h"
#include "engine/reflect.h"

namespace battle {

class Shot : public ::engine::Component {
  BW_COMPONENT(Shot, ::engine::Component)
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
    b.Field("softExplosion", &Shot::softExplosion);
    b.Field("missleSoft", &Shot::missleSoft);
    b.Field("image", &Shot::image);
    b.Field("style", &Shot::style);
    b.Field("state", &Shot::state);
    b.Field("oderDelta", &Shot::oderDelta);
    b.Field("speed", &Shot::speed);
    b.Field("expoPosition", &Shot::expoPosition);
    b.Field("huong", &Shot::huong);
    b.Field("damage", &Shot::damage);
    b.Field("row", &Shot::row);
  }

  // A shot flies from its first frame.
  void Start() override { state = StateBullet::Active; }

 protected:
  // One frame of flight along `huong` at `speed`.
  void Fly();
};

}  // namespace battle
