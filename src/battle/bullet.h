#pragma once
// Bullet: a monster's projectile; its row is the sibling MonterAttack's, its flight the sibling
// Movement's (projectile style).

#include <cstdint>

#include "engine/reflect.h"

namespace battle {

class Bullet : public ::engine::Component {
  BW_COMPONENT(Bullet, ::engine::Component)
 public:
  engine::TemplateRef ExploEffect;  // burst, a MonterAttack
  int32_t damage = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("ExploEffect", &Bullet::ExploEffect);
    b.Field("damage", &Bullet::damage);
  }

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace battle
