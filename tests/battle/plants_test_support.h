#pragma once
// Shared pieces of the plant tests: a probe component that records where the objects a
// plant makes appear and what they are told, and a small battle world with helpers to put
// plants and monster stand-ins on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/base_oder.h"
#include "battle/base_plant.h"
#include "battle/battle_components.h"
#include "battle/heal_plants.h"
#include "engine/animation_components.h"
#include "engine/collider.h"
#include "engine/content.h"
#include "engine/engine_components.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/reflect.h"
#include "engine/render_components.h"
#include "engine/skeleton_animation.h"
#include "engine/time.h"
#include "engine/world.h"

namespace plantstest {

constexpr float kFrame = 1.0f / 60;

// Records its creation (time and place) and the row and damage notifications it receives.
class PlantsProbe : public engine::Component {
  BW_COMPONENT(PlantsProbe, ::engine::Component)
 public:
  std::string label;
  int32_t row = -1;
  int32_t damage = -1;
  double bornAt = 0;
  engine::Vec3 bornPosition;

  template <class B>
  static void Describe(B& b) {
    b.Field("label", &PlantsProbe::label);
    b.Message("SetRowOder", &PlantsProbe::SetRowOder);
    b.Message("SetDamage", &PlantsProbe::SetDamage);
  }
  void SetRowOder(int32_t value) { row = value; }
  void SetDamage(int32_t value) { damage = value; }
  void Awake() override {
    bornAt = engine::Time::time();
    bornPosition = gameObject()->position();
    Births().push_back({label, bornAt, bornPosition, this});
  }

  struct Birth {
    std::string label;
    double at = 0;
    engine::Vec3 position;
    engine::Handle<PlantsProbe> probe;  // empty once the object is gone
  };
  static std::vector<Birth>& Births() {
    static std::vector<Birth> births;
    return births;
  }
  // Every probe made under a label so far, destroyed ones included, in creation order.
  static std::vector<Birth> Of(const std::string& which) {
    std::vector<Birth> out;
    for (auto& b : Births())
      if (b.label == which) out.push_back(b);
    return out;
  }
  static size_t Count(const std::string& which) { return Of(which).size(); }
};

class PlantsWorld : public ::testing::Test {
 public:
  void SetUp() override {
    engine::Time::Reset();
    engine::Debug::SetEchoToStderr(false);
    engine::Random::Seed(7);
    engine::RegisterEngineComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAnimationComponents();
    battle::RegisterBattleComponents();
    engine::TypeRegistry::Register<PlantsProbe>();
    engine::Content::SetRoot(BW_TEST_FIXTURES "/plants");
    PlantsProbe::Births().clear();
  }

  void Run(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }
  // Steps until the predicate holds (at most `limit` seconds); the battle time then.
  template <class F>
  double RunUntil(F done, float limit = 30) {
    for (int i = 0; i < static_cast<int>(limit / kFrame) && !done(); ++i) world.Tick(kFrame);
    return engine::Time::time();
  }

  // A plant of class T at (x, y) in `row`, with a figure whose attack lasts 0.5 s, a sight
  // line from (x + 0.3, y) to (x + 12, y) and the life component beside it.
  template <class T>
  T* MakePlant(float x, float y, int32_t row, float reload = 1) {
    engine::GameObject* o = world.CreateObject("Plant");
    o->tag = "Plants";
    o->layer = engine::LayerMask::kPlants;
    o->localPosition = {x, y, 0};
    o->AddComponent<battle::BaseOder>()->row = row;
    o->AddComponent<battle::HealPlants>();
    T* plant = o->AddComponent<T>();
    engine::GameObject* fig = world.CreateObject("Figure", o);
    auto* skeleton = fig->AddComponent<engine::SkeletonAnimation>();
    skeleton->figure = "PlantsTestFigure";
    skeleton->animationName = "idle";
    engine::GameObject* s = world.CreateObject("Start", o);
    s->localPosition = {0.3f, 0, 0};
    engine::GameObject* e = world.CreateObject("End", o);
    e->localPosition = {12, 0, 0};
    plant->animState = {"idle", "attack", "spent"};
    plant->anim = fig;
    plant->start = s;
    plant->end = e;
    plant->SetTimeReloadBase(reload);
    return plant;
  }

  // A collider on the "Monsters" layer, by default tagged "Monsters", carrying a row.
  engine::GameObject* MakeMonster(float x, float y, int32_t row, const char* tag = "Monsters") {
    engine::GameObject* o = world.CreateObject(std::string("Monster") + std::to_string(++made_));
    o->tag = tag;
    o->layer = engine::LayerMask::kMonsters;
    o->localPosition = {x, y, 0};
    o->AddComponent<battle::BaseOder>()->row = row;
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    box->size = {0.6f, 0.6f};
    return o;
  }

  engine::World world;

 private:
  int made_ = 0;
};

}  // namespace plantstest
