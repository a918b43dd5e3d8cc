#pragma once
// A small battle field for the projectile, monster and boss tests: lanes one unit apart
// (row r at y = -r), fixture figures and templates, a recorded game sound list and helpers
// that build plants, plain monster targets and a stand-in battle manager.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/base_oder.h"
#include "battle/battle_components.h"
#include "battle/game_manager.h"
#include "battle/game_sound.h"
#include "battle/heal_plants.h"
#include "battle/monter_health.h"
#include "engine/animation_components.h"
#include "engine/collider.h"
#include "engine/content.h"
#include "engine/engine_components.h"
#include "engine/layers.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/time.h"
#include "engine/world.h"

namespace monsters_test {

inline constexpr float kDt = 1.0f / 60;

inline float LaneY(int32_t row) {
  return -static_cast<float>(row);
}

class Field : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAnimationComponents();
    battle::RegisterBattleComponents();
    engine::Content::SetRoot(BW_TEST_FIXTURES "/monsters");
    engine::LayerMask::ResetLayerNames();
    engine::Time::Reset();
    engine::Time::SetTimeScale(1);
    engine::Random::Seed(7);
    battle::GameManager::instance.Reset();
    battle::GameSoundPlayer::SetPlayer([this](int32_t entry) { sounds.push_back(entry); }, {});
  }
  void TearDown() override { battle::GameSoundPlayer::SetPlayer({}, {}); }

  // Runs whole frames of 1/60 s for about `seconds`.
  void Run(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i) world.Tick(kDt);
  }
  // Runs frames until the condition holds; false if it did not within `limit` seconds.
  template <class F>
  bool RunUntil(F done, double limit = 30) {
    for (double t = 0; t < limit; t += kDt) {
      if (done()) return true;
      world.Tick(kDt);
    }
    return done();
  }

  static void SetRow(engine::GameObject* o, int32_t row) {
    auto* oder = o->GetComponent<battle::BaseOder>();
    if (!oder) oder = o->AddComponent<battle::BaseOder>();
    oder->row = row;
  }

  engine::BoxCollider2D* Box(engine::GameObject* o, engine::Vec2 size, bool trigger = false) {
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }

  // A plant standing in a lane: layer and tag "Plants", its row, a life of `health`.
  engine::GameObject* Plant(const std::string& name, float x, float y, int32_t row,
                            int32_t health = 1000, std::string tag = "Plants") {
    engine::GameObject* p = world.CreateObject(name);
    p->localPosition = {x, y, 0};
    p->layer = engine::LayerMask::kPlants;
    p->tag = std::move(tag);
    SetRow(p, row);
    auto* life = p->AddComponent<battle::HealPlants>();
    life->basicHealth = health;
    life->currentHealth = health;
    Box(p, {0.8f, 0.8f});
    return p;
  }

  // A plain monster target: layer "Monsters", its row, 200 health, a solid box.
  engine::GameObject* Target(const std::string& name, float x, float y, int32_t row) {
    engine::GameObject* m = world.CreateObject(name);
    m->localPosition = {x, y, 0};
    m->layer = engine::LayerMask::kMonsters;
    m->tag = "Monsters";
    SetRow(m, row);
    m->AddComponent<battle::MonterHealth>();
    Box(m, {0.6f, 0.8f});
    return m;
  }

  static int32_t Health(engine::GameObject* o) {
    return o->GetComponent<battle::MonterHealth>()->currentHealth;
  }
  static int32_t PlantHealth(engine::GameObject* o) {
    return o->GetComponent<battle::HealPlants>()->currentHealth;
  }

  // Objects of the world with this name (templates name their root after themselves).
  int Count(const std::string& name) {
    int n = 0;
    for (engine::GameObject* o : world.AllObjects())
      if (o->name == name && !o->IsDestroyed()) ++n;
    return n;
  }
  std::vector<engine::GameObject*> Named(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : world.AllObjects())
      if (o->name == name && !o->IsDestroyed()) out.push_back(o);
    return out;
  }

  // The battle manager as the monsters see it, without running a battle: its object stays
  // inactive, so it never wakes; reports, cell picks and registrations still work.
  battle::GameManager* StandInManager(int32_t counter = 10) {
    engine::GameObject* o = world.CreateObject("Manager");
    o->SetActive(false);
    auto* manager = o->AddComponent<battle::GameManager>();
    manager->monterCounter = counter;
    battle::GameManager::instance = manager;
    return manager;
  }

  engine::World world;
  std::vector<int32_t> sounds;
};

}  // namespace monsters_test
