#include "battle/bullet_move.h"

namespace battle {

void BulletMove::SetRow(int32_t /*value*/) {}

void BulletMove::SetOderByRow(int32_t /*value*/) {}

void BulletMove::Start() {}

void BulletMove::Update() {}

void BulletMove::OnTriggerEnter2D(engine::Collider2D& /*other*/) {}

}  // namespace battle
