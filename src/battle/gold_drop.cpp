#include "battle/gold_drop.h"

#include <cmath>

#include "battle/base_oder.h"
#include "battle/game_manager.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "engine/world.h"

namespace battle {

namespace {

// Sorting order of a drop flying to the counter, above every lane.
constexpr int32_t kFlyingOrder = 60;
constexpr int32_t kGoldPerPickedDrop = 10;

}  // namespace

void GoldDrop::Init(int32_t kind, int32_t lane, float x, float y) {
  type = kind;
  row = lane;
  if (auto* oder = GetComponent<BaseOder>()) oder->ImageOderByRow(lane);
  // A cannon's drop hops up from the cannon; a falling one drops from high above.
  moveFromX = x;
  moveFromY = y + (kind == 0 ? 5.0f : 1.0f);
  moveToX = x;
  moveToY = y;
  speed = 2;
  gameObject()->SetPosition({moveFromX, moveFromY, -8});
  state = 1;
}

void GoldDrop::Update() {
  const float dt = engine::Time::deltaTime();
  if (state == 1) StepToLanding(dt);
  if (state == 2) {
    time += dt;
    if (time >= timeDelay) {
      // The gold counts the moment the drop leaves for the counter, not on arrival.
      state = 3;
      speed = 3;
      if (auto* oder = GetComponent<BaseOder>()) oder->SetEnabled(false);
      if (auto* sprite = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true))
        sprite->sortingOrder = kFlyingOrder;
      if (auto* manager = GameManager::instance.Get()) manager->gold += kGoldPerPickedDrop;
      return;
    }
  }
  if (state == 3) StepToCounter(dt);
}

}  // namespace battle
