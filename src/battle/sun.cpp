#include "battle/sun.h"

#include <cmath>

#include "battle/base_oder.h"
#include "battle/game_manager.h"
#include "engine/collider.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "engine/world.h"

namespace battle {

namespace {

// Sorting order of a collected sun on its way to the counter, above every lane.
constexpr int32_t kCollectedOrder = 80;

std::vector<Sun*>& LivingSuns() {
  static std::vector<Sun*> living;
  return living;
}

}  // namespace

Sun::Sun() { LivingSuns().push_back(this); }

Sun::~Sun() { std::erase(LivingSuns(), this); }

const std::vector<Sun*>& Sun::Living() { return LivingSuns(); }

void Sun::Init(int32_t kind, int32_t lane, float x, float y) {
  type = kind;
  row = lane;
  if (auto* oder = GetComponent<BaseOder>()) oder->ImageOderByRow(lane);
  // A falling sun drops from high above; a plant's sun pops up just over the plant.
  const float rise = kind == 0 ? 5.0f : 1.7f;
  speed = kind == 0 ? 2.0f : 1.0f;
  moveFromX = x;
  moveFromY = y + rise;
  moveToX = x;
  moveToY = y;
  gameObject()->SetPosition({moveFromX, moveFromY, -8});
  state = 1;
}

void Sun::Collect() {
  if (state != 1 && state != 2) return;
  speed = 3;
  // The collider goes off first, so a second touch on the way to the counter finds nothing.
  if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->SetEnabled(false);
  if (auto* oder = GetComponent<BaseOder>()) oder->SetEnabled(false);
  if (auto* sprite = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true))
    sprite->sortingOrder = kCollectedOrder;
  if (auto* manager = GameManager::instance.Get()) manager->UpdateSun(gameObject());
  state = 3;
}

void Sun::Update() {
  const float dt = engine::Time::deltaTime();
  if (state == 1) StepToLanding(dt);
  if (state == 2) {
    time += dt;
    if (time >= timeDelay) {
      // Never collected: it vanishes.
      state = 4;
      engine::Destroy(gameObject());
      return;
    }
  }
  if (state == 3) StepToCounter(dt);
}

bool Sun::WantsPointer() const {
  return true;
}

void Sun::OnPointerEnter(engine::PointerEventData& /*e*/) {
  Collect();
}

void Sun::OnPointerDown(engine::PointerEventData& /*e*/) {
  Collect();
}

}  // namespace battle
