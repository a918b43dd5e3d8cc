/*
 * Makes suns on a timer. Once timeReload has passed, Update raises check and starts
 * AttackAnimation and Shoot side by side. Shoot makes the suns after timeBullet, while
 * AttackAnimation ends the round after timeAttack by lowering check and zeroing the timer.
 */
#include "battle/sun_shine.h"

#include "battle/sun.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"

namespace battle {

namespace {
constexpr int32_t kPlantSun = 1;  // the Sun kind made by a plant
}  // namespace

engine::Task SunShine::AttackAnimation() {
  if (engine::GameObject* glow = effect.Get()) {
    auto* picture = glow->GetComponentInChildren<engine::SpriteRenderer>(true);
    auto* skeleton = Figure();
    if (picture && skeleton) picture->sortingOrder = skeleton->sortingOrder + 1;
    glow->SetActive(true);
  }
  PlayState(1, false);
  co_await engine::Wait(timeAttack);
  // The handle is asked again because the glow may have been destroyed during the wait.
  if (engine::GameObject* glow = effect.Get()) glow->SetActive(false);
  // Counting restarts only here, so rounds begin timeAttack plus timeReload apart: 1 s and 10 s
  // give about 11 s.
  check = false;
  timer = 0;
  PlayState(0, true);
}

engine::Task SunShine::Shoot() {
  co_await engine::Wait(timeBullet);
  const engine::Vec3 at = gameObject()->position();
  const int32_t lane = PlantRow();
  auto make = [&](float x, float y) {
    engine::GameObject* made = engine::Instantiate(sunPrefab, {x, y, at.z});
    if (!made) return;
    if (auto* sun = made->GetComponent<Sun>()) {
      // Init sets the position anew: the sun starts 1.7 above y, with y as its landing height.
      sun->Init(kPlantSun, lane, x, y);
    } else {
      engine::Debug::LogError("SunShine " + gameObject()->name + ": sun template \"" +
                              sunPrefab.name + "\" has no Sun");
    }
  };
  make(at.x, at.y);
  // Under the power buff a second sun lands beside the plant.
  if (damagePerShoot > damagePerShootBase)
    make(at.x + engine::Random::Range(-0.5f, 0.5f), at.y - 0.3f);
}

float SunShine::BulletFraction() const {
  return timeBulletPecent;
}

float SunShine::StartDelay() const {
  return 2;
}

bool SunShine::SightTest() {
  return false;
}

void SunShine::Start() {
  BasePlant::Start();
  // The first sun comes a full reload after activation, not at once.
  timer = 0;
}

void SunShine::Update() {
  if (state != State::Active) return;
  timer += engine::Time::deltaTime();
  // The timer keeps growing during a round, so check is what stops a second one from starting.
  if (!check && timer >= timeReload) {
    check = true;
    StartCoroutine(AttackAnimation());
    StartCoroutine(Shoot());
  }
}

}  // namespace battle
