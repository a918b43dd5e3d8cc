#pragma once
// What the screen tests share: component registration, a fresh store and tables, and
// panels that answer the "show" flag and the "shake" trigger.
#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/battle_components.h"
#include "battle/game_data.h"
#include "engine/animator.h"
#include "engine/content.h"
#include "engine/engine_components.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/reflect.h"
#include "engine/render_screen.h"
#include "engine/time.h"
#include "engine/world.h"
#include "screens/screen_components.h"

namespace screenstest {

inline constexpr float kDt = 1.0f / 60;

inline void FreshProcess() {
  engine::Time::Reset();
  engine::Screen::Reset();
  engine::RegisterEngineComponents();
  battle::RegisterBattleComponents();
  screens::RegisterScreenComponents();
  engine::Content::SetRoot(BW_TEST_FIXTURES "/skills");
  battle::GameData::Reset();
  engine::PlayerPrefs::DeleteAll();
  engine::Random::Seed(20240611);
}

// An animator with the "show" flag and a "shake" trigger; the state names say which fired.
inline engine::Animator* PanelAnimator(engine::GameObject* panel) {
  auto* animator = panel->AddComponent<engine::Animator>();
  animator->SetController(engine::AnimatorController::Parse(nlohmann::json::parse(R"({
        "parameters": [{"name": "show", "type": "Bool"}, {"name": "shake", "type": "Trigger"}],
        "defaultState": "Idle",
        "states": [
          {"name": "Idle", "clip": {"length": 0.05, "tracks": []}},
          {"name": "Shake", "clip": {"length": 0.05, "tracks": []}}
        ],
        "transitions": [
          {"from": "any", "to": "Shake", "conditions": [{"trigger": "shake"}]},
          {"from": "Shake", "to": "Idle", "exitTime": 1}
        ]
      })"),
                                                            "test panel"));
  return animator;
}

inline bool Shown(engine::GameObject* panel) {
  return panel->GetComponent<engine::Animator>()->GetBool("show");
}

inline void Advance(engine::World& world, double seconds) {
  const int frames = static_cast<int>(std::lround(seconds * 60));
  for (int i = 0; i < frames; ++i) world.Tick(kDt);
}

}  // namespace screenstest
