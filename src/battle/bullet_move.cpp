#include "battle/bullet_move.h"

#include <array>

#include "battle/monter_hits.h"
#include "engine/collider.h"
#include "engine/instantiate.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

namespace battle {

void BulletMove::SetRow(int32_t value) {
  SetOderByRow(value);
}

void BulletMove::SetOderByRow(int32_t value) {
  row = value;
  if (engine::GameObject* missile = missleSoft.Get()) missile->SendMessage("SetOderByRow", value);
  // The plain shot uses its own, narrower order scale.
  static constexpr std::array<int32_t, 5> kRowOrder{5, 10, 15, 20, 25};
  if (value < 0 || value >= static_cast<int32_t>(kRowOrder.size())) return;
  if (engine::GameObject* picture = image.Get())
    if (auto* sprite = picture->GetComponent<engine::SpriteRenderer>())
      sprite->sortingOrder = oderDelta + kRowOrder[static_cast<size_t>(value)];
}

void BulletMove::Update() {
  if (style == Style::Basic && state == StateBullet::Active) Fly();
}

void BulletMove::OnTriggerEnter2D(engine::Collider2D& other) {
  if (gameObject()->IsDestroyed() || !OnLayer(other.gameObject(), kMonstersLayer)) return;
  // Any monster, whatever its row; the burst is only sorted, it gets no damage from here.
  if (engine::GameObject* burst =
          engine::Instantiate(softExplosion, PointOf(expoPosition, gameObject(), "expoPosition")))
    burst->SendMessage("SetOderByRow", row);
  engine::Destroy(gameObject());
}

}  // namespace battle
