#pragma once
// BulletBase: a plant's shot; bursts on monsters of its own row (style decides how).

#include <cstdint>

#include "battle/shot.h"
#include "engine/reflect.h"

namespace battle {

class BulletBase : public Shot {
  BW_COMPONENT(BulletBase, Shot)
 public:
  float limitY = 0;     // burst height in falling mode
  bool isBack = false;  // falling mode

  template <class B>
  static void Describe(B& b) {
    Shot::Describe(b);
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

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace battle
