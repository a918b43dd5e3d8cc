#include "battle/bullet.h"

namespace battle {

void Bullet::OnTriggerEnter2D(engine::Collider2D& /*other*/) {}

}  // namespace battle
