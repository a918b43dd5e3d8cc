#include "battle/posion_def_flower.h"

#include <charconv>

#include "battle/body.h"
#include "battle/bullet_base.h"
#include "battle/movement.h"
#include "battle/seld.h"
#include "battle/weapon.h"
#include "engine/log.h"

namespace battle {

namespace {
constexpr double kFlight = 1.4;  // seconds between the launch and the retarget

// Shortest text that reads back as the same float ("1.5", not "1.500000").
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
}  // namespace

bool PosionDefFlower::SightTest() {
  if (!FirstHitTest()) return false;
  target = lastHit_;
  return true;
}

engine::Task PosionDefFlower::Shoot() {
  co_await engine::Wait(timeBullet);
  const engine::Vec3 from = PointOf(Expo);
  CreateMuzzle(softMuzzle, from);
  engine::Handle<engine::GameObject> shot = CreateShot(BulletPrefab, from);
  co_await engine::Wait(kFlight);

  engine::GameObject* aim = target.Get();
  engine::GameObject* ball = shot.Get();
  // A target that is gone by now leaves the shot flying as launched.
  if (!aim || !ball) co_return;
  if (aim->GetComponent<Body>() || aim->GetComponent<Seld>() || aim->GetComponent<Weapon>()) {
    // A body part: aim at the monster itself, two levels up.
    if (aim->parent() && aim->parent()->parent()) {
      aim = aim->parent()->parent();
      target = aim;
    }
  }
  const engine::Vec3 at = aim->position();
  const auto* walk = aim->GetComponent<Movement>();
  const float speed = walk ? walk->speed : 0.0f;
  engine::Vec3 landing = ball->position();
  landing.x = at.x - speed * static_cast<float>(kFlight);
  ball->SetPosition(landing);
  if (auto* base = ball->GetComponent<BulletBase>()) base->Telepot(at.y);
  engine::Debug::Log("Check :" + aim->name);
  engine::Debug::Log("Check :" + aim->name + "_" + FloatText(at.y));
}

float PosionDefFlower::BulletFraction() const {
  return 0.5f;
}

}  // namespace battle
