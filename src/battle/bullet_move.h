#pragma once
// BulletMove: the plain shot; bursts on any monster, whatever the row, and hands no damage.

#include <cstdint>

#include "battle/shot.h"
#include "engine/reflect.h"

namespace battle {

class BulletMove : public Shot {
  BW_COMPONENT(BulletMove, Shot)
 public:

  template <class B>
  static void Describe(B& b) {
    Shot::Describe(b);
    b.Method("SetRow", &BulletMove::SetRow);
    b.Method("SetOderByRow", &BulletMove::SetOderByRow);
    b.Message("SetOderByRow", &BulletMove::SetOderByRow);
  }

  void SetRow(int32_t value);
  // "SetOderByRow"
  void SetOderByRow(int32_t value);

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace battle
