#include "battle/bullet_base.h"

#include "battle/base_oder.h"
#include "battle/body.h"
#include "battle/bullet_auto_destroy.h"
#include "battle/monter_hits.h"
#include "battle/seld.h"
#include "battle/weapon.h"
#include "engine/collider.h"
#include "engine/instantiate.h"
#include "engine/world.h"

namespace battle {

void BulletBase::SetRow(int32_t value) {
  row = value;
  if (!image) return;
  if (auto* oder = GetComponent<BaseOder>()) oder->SetBulletOderByRow(row);
}

void BulletBase::SetRowOder(int32_t value) {
  SetRow(value);
}

void BulletBase::Telepot(float height) {
  isBack = true;
  limitY = height;
  huong = {0, -1};
}

int32_t BulletBase::Damage() const {
  return damage;
}

void BulletBase::SetDamage(int32_t value) {
  damage = value;
}

void BulletBase::Update() {
  if (state != StateBullet::Active || gameObject()->IsDestroyed()) return;
  if (style == Style::Laze) return;
  Fly();
  if (style == Style::Link && isBack && gameObject()->position().y < limitY) {
    // Falling mode: the target may be long gone, the shot bursts at the stored height anyway.
    if (engine::GameObject* burst = engine::Instantiate(softExplosion, gameObject()->position())) {
      burst->SendMessage("SetRowOder", row);
      burst->SendMessage("SetDamage", damage);
    }
    engine::Destroy(gameObject());
  }
}

namespace {
// A burst that hurts monsters: row sorting through the notification, the shot's damage
// straight into its area effect.
void BurstWithDamage(const engine::TemplateRef& ref, engine::Vec3 at, int32_t row, int32_t damage) {
  engine::GameObject* burst = engine::Instantiate(ref, at);
  if (!burst) return;
  burst->SendMessage("SetRowOder", row);
  if (auto* effect = burst->GetComponent<BulletAutoDestroy>()) effect->damage = damage;
}

bool IsBodyPart(const engine::GameObject* object) {
  return object->GetComponent<Body>() || object->GetComponent<Seld>() ||
         object->GetComponent<Weapon>();
}
}  // namespace

void BulletBase::OnTriggerEnter2D(engine::Collider2D& other) {
  // A shot that already burst this frame waits for its removal and hits nothing more.
  if (gameObject()->IsDestroyed() || style == Style::Laze) return;
  engine::GameObject* target = other.gameObject();
  if (!OnLayer(target, kMonstersLayer) || !InRow(target, row)) return;
  switch (style) {
    case Style::Basic:
      BurstWithDamage(softExplosion, PointOf(expoPosition, gameObject(), "expoPosition"), row,
                      damage);
      engine::Destroy(gameObject());
      break;
    case Style::Link: {
      // Bursts at the monster's height; a body part's own height is not the monster's.
      const engine::GameObject* monster = target;
      if (IsBodyPart(target))
        if (engine::GameObject* owner = Grandparent(target)) monster = owner;
      const engine::Vec3 at{gameObject()->position().x, monster->position().y, 0};
      gameObject()->SetPosition(at);
      BurstWithDamage(softExplosion, at, row, damage);
      engine::Destroy(gameObject());
      break;
    }
    case Style::Canon:
      // The ball keeps rolling; its bursts keep their own authored damage.
      if (engine::GameObject* burst = engine::Instantiate(
              softExplosion, PointOf(expoPosition, gameObject(), "expoPosition")))
        burst->SendMessage("SetRowOder", row);
      break;
    case Style::Laze:
      break;
  }
}

}  // namespace battle
