/*
 * Steps a small world of boxes and checks which enter and exit callbacks arrive, in what order,
 * and what ray and point queries find. Box builds an object whose TriggerLog writes each callback
 * into one shared journal, and the tests compare that journal after moving, disabling or
 * destroying things. Enter events come from the physics step inside Tick, while disabling a
 * collider or its object reports the exits within the call itself. Later tests cover objects
 * without a listener, whose pairs with each other are not tracked though queries still find them.
 */
#include "engine/collider.h"

#include <gtest/gtest.h>

#include "engine/layers.h"
#include "engine/physics_system.h"
#include "engine/time.h"
#include "engine/world.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60;

// Writes "<self> enter <other>" / "<self> exit <other>" into a shared journal.
class TriggerLog : public Component {
  BW_COMPONENT(TriggerLog, ::engine::Component)
 public:
  // A function-local static outlives each test's World, so SetUp empties it before a test counts
  // lines.
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
  }
  void OnTriggerEnter2D(Collider2D& other) override {
    Journal().push_back(gameObject()->name + " enter " + other.gameObject()->name);
  }
  void OnTriggerExit2D(Collider2D& other) override {
    Journal().push_back(gameObject()->name + " exit " + other.gameObject()->name);
  }
};

class ColliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    TriggerLog::Journal().clear();
  }
  // The box is centred on the object with sides of 1, so two of them overlap when their centres
  // are less than 1 apart on both axes.
  GameObject* Box(const std::string& name, Vec2 at, bool trigger, int32_t layer = LayerMask::kDefault) {
    GameObject* o = world.CreateObject(name);
    o->localPosition = {at.x, at.y, 0};
    o->layer = layer;
    o->AddComponent<TriggerLog>();
    auto* c = o->AddComponent<BoxCollider2D>();
    c->isTrigger = trigger;
    c->size = {1, 1};
    return o;
  }
  std::vector<std::string>& J() { return TriggerLog::Journal(); }
  World world;
};
}  // namespace

TEST_F(ColliderTest, EnterOnceWhileOverlappingThenExitWhenApart) {
  GameObject* shot = Box("shot", {0, 0}, true);
  Box("monster", {0.5f, 0}, false);
  world.Tick(kDt);
  world.Tick(kDt);
  // The overlap lasts two steps but is reported once, to both sides, with the earlier-created
  // object first.
  EXPECT_EQ(J(), (std::vector<std::string>{"shot enter monster", "monster enter shot"}));
  shot->localPosition = {5, 0, 0};
  world.Tick(kDt);
  EXPECT_EQ(J().size(), 4u);
  EXPECT_EQ(J()[2], "shot exit monster");
  EXPECT_EQ(J()[3], "monster exit shot");
}

TEST_F(ColliderTest, EventsComeInCreationOrderOfPairs) {
  // b and c are both solid: no events between them until c becomes a trigger.
  Box("a", {0, 0}, true);
  Box("b", {0.2f, 0}, false);
  GameObject* c = Box("c", {-0.2f, 0}, false);
  world.Tick(kDt);
  EXPECT_EQ(J().size(), 4u);
  // A pair needs at least one trigger: b and c, 0.4 apart, have overlapped all along, and this
  // alone makes them report.
  c->GetComponent<BoxCollider2D>()->isTrigger = true;
  world.Tick(kDt);
  EXPECT_EQ(J(), (std::vector<std::string>{"a enter b", "b enter a", "a enter c", "c enter a", "b enter c",
                                           "c enter b"}));
}

TEST_F(ColliderTest, DisablingOrDestroyingEndsOverlapsAtOnce) {
  GameObject* shot = Box("shot", {0, 0}, true);
  GameObject* monster = Box("monster", {0.5f, 0}, false);
  world.Tick(kDt);
  J().clear();
  shot->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_EQ(J(), (std::vector<std::string>{"shot exit monster", "monster exit shot"}));
  world.Tick(kDt);
  EXPECT_EQ(J().size(), 2u) << "no second exit from the physics step";
  shot->GetComponent<BoxCollider2D>()->SetEnabled(true);
  world.Tick(kDt);
  // Two old exits plus two new enters: re-enabling counts as a fresh overlap.
  EXPECT_EQ(J().size(), 4u);
  J().clear();
  world.Destroy(monster);
  world.Tick(kDt);
  // The re-enabled shot has a newer shape than the monster, so the monster's side comes first.
  EXPECT_EQ(J(), (std::vector<std::string>{"monster exit shot", "shot exit monster"}));
  world.Tick(kDt);
  EXPECT_EQ(J().size(), 2u);
}

TEST_F(ColliderTest, DeactivatingTheObjectEndsOverlaps) {
  GameObject* shot = Box("shot", {0, 0}, true);
  Box("monster", {0.5f, 0}, false);
  world.Tick(kDt);
  J().clear();
  shot->SetActive(false);
  EXPECT_EQ(J(), (std::vector<std::string>{"shot exit monster", "monster exit shot"}));
}

TEST_F(ColliderTest, CastsFindFirstHitByDistanceAndFilterLayers) {
  Box("far", {5, 0}, true, LayerMask::kMonsters);
  Box("near", {2, 0}, true, LayerMask::kMonsters);
  Box("plant", {1, 0}, false, LayerMask::kPlants);
  world.Tick(kDt);
  const uint32_t monsters = LayerMask::GetMask({"Monsters"});
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, monsters);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name, "near");
  // The box centred at x = 2 begins at 1.5; plant is closer but outside the mask, and far is
  // behind.
  EXPECT_NEAR(hit.distance, 1.5f, 1e-5);
  auto all = world.physics().RaycastAll({0, 0}, {1, 0}, 10);
  ASSERT_EQ(all.size(), 3u);
  // Sorted by distance, not by creation, which began with far.
  EXPECT_EQ(all[0].collider->gameObject()->name, "plant");
  EXPECT_EQ(all[2].collider->gameObject()->name, "far");
  // A maximum of 1.4 ends the ray just short of that 1.5.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.4f, monsters));
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0.4f}, monsters)->gameObject()->name, "near");
  EXPECT_EQ(Physics2D::OverlapPoint({1, 0}, monsters), nullptr);
}

TEST_F(ColliderTest, CollidersFollowTheirObjects) {
  GameObject* parent = world.CreateObject("lane");
  GameObject* o = Box("walker", {0, 0}, true);
  o->SetParent(parent);
  parent->localPosition = {3, 1, 0};
  parent->localScale = {2, 2};
  world.Tick(kDt);
  // Scaled by 2 about (3, 1), the box spans 2 to 4 and 0 to 2; without the scale it would end at
  // 3.5 and 1.5, and the point would miss.
  EXPECT_NE(Physics2D::OverlapPoint({3.9f, 1.9f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

namespace {
// Handles no trigger callback; derived from a class that does, it still hears them.
class SilentPart : public Component {
  BW_COMPONENT(SilentPart, ::engine::Component)
};
class DerivedTriggerLog : public TriggerLog {
  BW_COMPONENT(DerivedTriggerLog, TriggerLog)
};
}  // namespace

// Asks bare components that belong to no object, so the answer has to come from the class alone;
// an override inherited from a base counts.
TEST(ComponentTriggers, HandlesTriggersFollowsTheOverriddenCallbacks) {
  EXPECT_FALSE(SilentPart().HandlesTriggers2D());
  EXPECT_FALSE(BoxCollider2D().HandlesTriggers2D());
  EXPECT_TRUE(TriggerLog().HandlesTriggers2D());
  EXPECT_TRUE(DerivedTriggerLog().HandlesTriggers2D());
}

TEST_F(ColliderTest, PairsNoComponentHearsAreNotTrackedButStillCast) {
  // Two silent triggers overlap; a third object with a listener overlaps both.
  auto silent = [&](const std::string& name, Vec2 at) {
    GameObject* o = world.CreateObject(name);
    o->localPosition = {at.x, at.y, 0};
    o->AddComponent<SilentPart>();
    auto* c = o->AddComponent<BoxCollider2D>();
    c->isTrigger = true;
    return o;
  };
  silent("a", {0, 0});
  silent("b", {0.3f, 0});
  world.Tick(kDt);
  EXPECT_EQ(world.physics().world().PairCount(), 0u);
  EXPECT_EQ(world.physics().OverlapPointAll({0.1f, 0}).size(), 2u) << "queries see silent shapes";
  GameObject* shot = Box("shot", {0.1f, 0}, false);
  world.Tick(kDt);
  EXPECT_EQ(J(), (std::vector<std::string>{"shot enter a", "shot enter b"}));
  // Only shot with a and shot with b: one listener is enough to track a pair, while a with b stays
  // out. The silent sides write no lines, which leaves shot's alone in the journal.
  EXPECT_EQ(world.physics().world().OverlapCount(), 2u);
  shot->localPosition = {5, 0, 0};
  world.Tick(kDt);
  EXPECT_EQ(J().size(), 4u);
  EXPECT_EQ(J()[2], "shot exit a");
  EXPECT_EQ(J()[3], "shot exit b");
}

TEST_F(ColliderTest, AListenerAddedBeforeTheFirstStepHearsEverything) {
  // An object is assembled after its collider registered, as a template instantiation does.
  GameObject* o = world.CreateObject("late");
  auto* c = o->AddComponent<BoxCollider2D>();
  c->isTrigger = true;
  // Added after the collider, so whether the object listens must not be settled for good when the
  // collider registers, or the event would be lost.
  o->AddComponent<TriggerLog>();
  GameObject* other = world.CreateObject("quiet");
  other->localPosition = {0.5f, 0, 0};
  other->AddComponent<BoxCollider2D>();
  world.Tick(kDt);
  EXPECT_EQ(J(), (std::vector<std::string>{"late enter quiet"}));
}
