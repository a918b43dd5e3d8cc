#pragma once
// BulletBase: a plant's shot; bursts on monsters of its own row (style decides how).

#include <cstdint>

#include "battle/bullet_style.h"
#include "engine/reflect.h"

namespace battle {

class BulletBase : public ::engine::Component {
  BW_COMPONENT(BulletBase, ::engine::Component)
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
  float limitY = 0;     // burst height in falling mode
  bool isBack = false;  // falling mode

  template <class B>
  static void Describe(B& b) {
    b.Field("softExplosion", &BulletBase::softExplosion);
    b.Field("missleSoft", &BulletBase::missleSoft);
    b.Field("image", &BulletBase::image);
    b.Field("style", &BulletBase::style);
    b.Field("state", &BulletBase::state);
    b.Field("oderDelta", &BulletBase::oderDelta);
    b.Field("speed", &BulletBase::speed);
    b.Field("expoPosition", &BulletBase::expoPosition);
    b.Field("huong", &BulletBase::huong);
    b.Field("damage", &BulletBase::damage);
    b.Field("row", &BulletBase::row);
    b.Field("limitY", &BulletBase::limitY);
    b.Field("isBack", &BulletBase::isBack);
    b.Method("SetRow", &BulletBase::SetRow);
    b.Method("SetRowOder", &BulletBase::SetRowOder);
    b.Method("Telepot", &BulletBase::Telepot);
    b.Method("Damage", &BulletBase::Damage);
    b.Method("SetDamage", &BulletBase::SetDamage);
    b.Message("SetRowOder", &BulletBase::SetRowOder);
  }

  void SetRow(int32_t value);
  // "SetRowOder"
  void SetRowOder(int32_t value);
  void Telepot(float height);
  int32_t Damage() const;
  // Plain write; the shot does not handle the "SetDamage" notification.
  void SetDamage(int32_t value);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace battle
