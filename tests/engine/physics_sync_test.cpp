// The physics step keeps a collider's shape as it was while nothing WorldGeometry() reads has
// changed. These tests change each of those inputs after the shape was set and check that the
// shape, the overlaps and the casts follow; and that the cheaper casts and points agree with
// the ones they stand in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/collider.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/physics_system.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/world.h"

using namespace engine;

namespace {
constexpr float kSyncDt = 1.0f / 60;

// Writes "<self> enter <other>" / "<self> exit <other>" into a shared journal.
class SyncTriggerJournal : public Component {
  BW_COMPONENT(SyncTriggerJournal, ::engine::Component)
 public:
  // One journal for all listeners, kept for the life of the process, so SetUp empties it before
  // each test.
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  void OnTriggerEnter2D(Collider2D& other) override {
    Lines().push_back(gameObject()->name + " enter " + other.gameObject()->name);
  }
  void OnTriggerExit2D(Collider2D& other) override {
    Lines().push_back(gameObject()->name + " exit " + other.gameObject()->name);
  }
};

// Handles no trigger callback.
class SyncSilentPart : public Component {
  BW_COMPONENT(SyncSilentPart, ::engine::Component)
};

class PhysicsSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    SyncTriggerJournal::Lines().clear();
  }
  // The position is written after the parenting, so it is local to the parent, or to the world for
  // a root.
  GameObject* Object(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name);
    if (parent) o->SetParent(parent, false);
    o->localPosition = {at.x, at.y, 0};
    return o;
  }
  BoxCollider2D* Box(GameObject* o, Vec2 size) {
    auto* c = o->AddComponent<BoxCollider2D>();
    c->isTrigger = true;
    c->size = size;
    return c;
  }
  // Reads the shape the physics world holds, not the one the collider would compute now; comparing
  // the two shows whether a step caught up. It is empty when the handle names no shape, so callers
  // that dereference it first run a tick with the collider on.
  std::optional<ShapeGeometry> ShapeOf(const Collider2D& c) {
    const auto def = world.physics().world().GetShape(c.shape());
    if (!def) return std::nullopt;
    return def->geometry;
  }
  World world;
};

// One change made after the shape was set, and what it must do to the collider's world box.
struct SyncChange {
  const char* name;
  std::function<void(GameObject& lane, GameObject& cell, GameObject& body, Collider2D& collider,
                     GameObject& elsewhere)>
      change;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in SyncChange's namespace.
// Failures then print the case's name instead of its bytes.
void PrintTo(const SyncChange& change, std::ostream* os) {
  *os << change.name;
}

class PhysicsSyncChange : public PhysicsSyncTest,
                          public ::testing::WithParamInterface<SyncChange> {};

}  // namespace

TEST_P(PhysicsSyncChange, TheShapeFollowsAChangeMadeAfterItWasSet) {
  // lane > cell > body, the collider on the body; "elsewhere" is another root to re-parent to.
  GameObject* lane = Object("lane", {1, 2});
  // The lane doubles x for what is below it: the cell's 0.5 counts as 1, so the body stands at x 1
  // + 1 = 2 and y 2 + 0.25 = 2.25 in the world.
  lane->localScale = {2, 1};
  GameObject* cell = Object("cell", {0.5f, 0}, lane);
  GameObject* body = Object("body", {0, 0.25f}, cell);
  GameObject* elsewhere = Object("elsewhere", {-4, -3});
  elsewhere->localScale = {0.5f, 3};
  auto* box = Box(body, {1, 0.5f});
  // The offset lets a mirrored cell show. The body is at x 0 in the cell, so with no offset a
  // scale of -1 would leave the box where it was, and the check that the change did something
  // would fail.
  box->offset = {0.1f, 0};
  world.Tick(kSyncDt);
  world.Tick(kSyncDt);  // the second step found nothing changed and kept the shape
  const ShapeGeometry before = *ShapeOf(*box);
  ASSERT_EQ(before, box->WorldGeometry());

  GetParam().change(*lane, *cell, *body, *box, *elsewhere);
  // Computed from the changed inputs before the tick, so it is the target the step has to reach.
  const ShapeGeometry expected = box->WorldGeometry();
  ASSERT_NE(expected, before) << "the change should move or resize the box";
  world.Tick(kSyncDt);
  // Fatal on failure, because the next line dereferences the shape.
  ASSERT_TRUE(box->shape().generation != 0);
  EXPECT_EQ(*ShapeOf(*box), expected);
  // The queries see it where it is now and no longer where it was.
  EXPECT_EQ(Physics2D::OverlapPoint(expected.center), box);
  // The old centre may still lie inside the changed box. In the Offset case the centre's x goes
  // from 2.2 to 1.4 with a half width of 1, so 2.2 is still covered. A miss is demanded only when
  // the box itself no longer holds the point.
  if (!box->OverlapPoint(before.center)) {
    EXPECT_EQ(Physics2D::OverlapPoint(before.center), nullptr);
  }
  // Starts one unit left of the box and ends at its centre, so the line enters through the left
  // side and the hit's x must be that edge. The turns in the list are quarter turns, which keep
  // the sides upright.
  const Vec2 left{expected.center.x - expected.halfExtents.x - 1, expected.center.y};
  const RaycastHit2D hit = Physics2D::Linecast(left, expected.center);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, box);
  EXPECT_FLOAT_EQ(hit.point.x, expected.center.x - expected.halfExtents.x);
  // And it stays put while nothing changes again.
  world.Tick(kSyncDt);
  EXPECT_EQ(*ShapeOf(*box), expected);
}

INSTANTIATE_TEST_SUITE_P(
    EveryInput, PhysicsSyncChange,
    ::testing::
        Values(
            SyncChange{"OwnPosition",
                       [](GameObject&, GameObject&, GameObject& body, Collider2D&, GameObject&) {
                         body.localPosition = {0.75f, 0.25f, 0};
                       }},
            SyncChange{"ParentPosition",
                       [](GameObject&, GameObject& cell, GameObject&, Collider2D&, GameObject&) {
                         cell.localPosition = {-1, 0.5f, 0};
                       }},
            SyncChange{"RootPosition",
                       [](GameObject& lane, GameObject&, GameObject&, Collider2D&, GameObject&) {
                         lane.localPosition = {6, -2, 0};
                       }},
            SyncChange{"RootScale",
                       [](GameObject& lane, GameObject&, GameObject&, Collider2D&, GameObject&) {
                         lane.localScale = {3, 2};
                       }},
            SyncChange{"ParentNegativeScale",
                       [](GameObject&, GameObject& cell, GameObject&, Collider2D&, GameObject&) {
                         cell.localScale = {-1, 1};
                       }},
            SyncChange{"ParentQuarterTurn",
                       [](GameObject&, GameObject& cell, GameObject&, Collider2D&, GameObject&) {
                         cell.localRotation = 90;
                       }},
            SyncChange{"OwnQuarterTurn", [](GameObject&, GameObject&, GameObject& body, Collider2D&,
                                            GameObject&) { body.localRotation = -90; }},
            SyncChange{"ReparentedElsewhere",
                       [](GameObject&, GameObject&, GameObject& body, Collider2D&,
                          GameObject& other) { body.SetParent(&other, false); }},
            SyncChange{"ReparentedToTheRoot",
                       [](GameObject&, GameObject&, GameObject& body, Collider2D&, GameObject&) {
                         body.SetParent(nullptr, false);  // a shorter chain
                       }},
            SyncChange{
                "ReparentedDeeper",
                [](GameObject&, GameObject&, GameObject& body, Collider2D&, GameObject& other) {
                  GameObject* mid = other.world()->CreateObject("mid");
                  mid->SetParent(&other, false);
                  mid->localPosition = {1, 1, 0};
                  body.SetParent(mid, false);  // a longer chain
                }},
            SyncChange{"Size",
                       [](GameObject&, GameObject&, GameObject&, Collider2D& c, GameObject&) {
                         // The change gets the collider by its base type. The test attaches a
                         // BoxCollider2D, which is what makes this cast valid.
                         static_cast<BoxCollider2D&>(c).size = {2, 0.5f};
                       }},
            SyncChange{"Offset",
                       [](GameObject&, GameObject&, GameObject&, Collider2D& c, GameObject&) {
                         c.offset = {-0.3f, 0.2f};
                       }},
            SyncChange{"DisabledMovedAndEnabled",
                       [](GameObject&, GameObject&, GameObject& body, Collider2D& c, GameObject&) {
                         c.SetEnabled(false);
                         // This tick gives the physics a step without the collider. The body then
                         // moves before the collider is enabled, so the old geometry must not come
                         // back with it.
                         body.world()->Tick(kSyncDt);
                         body.localPosition = {-0.5f, 0, 0};
                         c.SetEnabled(true);
                       }},
            SyncChange{
                "DeactivatedMovedAndActivated",
                [](GameObject&, GameObject& cell, GameObject& body, Collider2D&, GameObject&) {
                  cell.SetActive(false);
                  // Here the collider goes off through its parent and not by its own flag, and it
                  // is the parent that moves.
                  body.world()->Tick(kSyncDt);
                  cell.localPosition = {2, 0, 0};
                  cell.SetActive(true);
                }}),
    [](const ::testing::TestParamInfo<SyncChange>& param) {
      // Becomes part of the test's name, so each must be unique and use only letters, digits and
      // underscores.
      return std::string(param.param.name);
    });

TEST_F(PhysicsSyncTest, ACircleFollowsItsRadiusAndItsParentsScale) {
  GameObject* lane = Object("lane", {0, 0});
  GameObject* shot = Object("shot", {1, 0}, lane);
  auto* circle = shot->AddComponent<CircleCollider2D>();
  circle->isTrigger = true;
  circle->radius = 0.25f;
  world.Tick(kSyncDt);
  EXPECT_EQ(ShapeOf(*circle)->radius, 0.25f);
  circle->radius = 0.5f;
  world.Tick(kSyncDt);
  EXPECT_EQ(ShapeOf(*circle)->radius, 0.5f);
  // Only y is scaled, and the radius follows it although x stays at 1: 0.5 * 3 = 1.5. These values
  // are exact in binary, so plain equality holds.
  lane->localScale = {1, 3};
  world.Tick(kSyncDt);
  EXPECT_EQ(ShapeOf(*circle)->radius, 1.5f);
  EXPECT_EQ(*ShapeOf(*circle), circle->WorldGeometry());
}

TEST_F(PhysicsSyncTest, OverlapsFollowAParentThatMovesAChildThatDoesNot) {
  GameObject* lane = Object("lane", {0, 0});
  GameObject* walker = Object("walker", {0, 0}, lane);
  walker->AddComponent<SyncTriggerJournal>();
  Box(walker, {1, 1});
  GameObject* plant = Object("plant", {3, 0});
  plant->AddComponent<SyncTriggerJournal>();
  Box(plant, {1, 1});
  // The boxes cover x -0.5 to 0.5 and 2.5 to 3.5, so two steps pass with nothing to report. Moving
  // the lane by 2.5 puts the walker at 2 to 3, half a unit into the plant.
  world.Tick(kSyncDt);
  world.Tick(kSyncDt);
  EXPECT_TRUE(SyncTriggerJournal::Lines().empty());
  lane->localPosition = {2.5f, 0, 0};  // only the parent moves
  world.Tick(kSyncDt);
  EXPECT_EQ(SyncTriggerJournal::Lines(),
            (std::vector<std::string>{"walker enter plant", "plant enter walker"}));
  // A pair that goes on overlapping adds no lines: enter comes once, when it begins.
  world.Tick(kSyncDt);
  EXPECT_EQ(SyncTriggerJournal::Lines().size(), 2u);
  lane->localScale = {1, 0};  // flattens the walker to no area, still without moving it
  world.Tick(kSyncDt);
  EXPECT_EQ(SyncTriggerJournal::Lines(),
            (std::vector<std::string>{"walker enter plant", "plant enter walker",
                                      "walker exit plant", "plant exit walker"}));
}

TEST_F(PhysicsSyncTest, AListenerTakingTheListPlaceOfASilentComponentIsHeard) {
  // Two silent objects overlap: no pair is tracked. Then one silent part is swapped for a
  // listener between two steps, which leaves the component count as it was.
  GameObject* a = Object("a", {0, 0});
  Box(a, {1, 1});
  SyncSilentPart* part = a->AddComponent<SyncSilentPart>();
  GameObject* b = Object("b", {0.5f, 0});
  Box(b, {1, 1});
  world.Tick(kSyncDt);
  world.Tick(kSyncDt);
  EXPECT_EQ(world.physics().world().PairCount(), 0u);
  const size_t count = a->components().size();
  world.Destroy(part);
  // Finishes the removal before the listener is added, so the new component takes the freed place
  // and the count comes out the same.
  world.FlushDestroyed();
  a->AddComponent<SyncTriggerJournal>();
  ASSERT_EQ(a->components().size(), count);
  world.Tick(kSyncDt);
  // The overlap is older than the listener, yet it is reported as an enter once a can hear it. b
  // has no listener, so there is one line and not two.
  EXPECT_EQ(SyncTriggerJournal::Lines(), (std::vector<std::string>{"a enter b"}));
}

TEST_F(PhysicsSyncTest, AnUnusableTransformIsRefusedAtEveryStepAndAUsableOneTakenAgain) {
  GameObject* body = Object("body", {1, 1});
  auto* box = Box(body, {1, 1});
  world.Tick(kSyncDt);
  // A copy, so it still holds the last usable geometry after the refused steps.
  const ShapeGeometry kept = *ShapeOf(*box);
  body->localPosition.x = std::numeric_limits<float>::quiet_NaN();
  {
    LogCapture log;
    world.Tick(kSyncDt);
    world.Tick(kSyncDt);
    // Refused each time, as it always was: the unusable inputs are not taken as synced.
    EXPECT_EQ(log.Lines().size(), 2u) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Contains("SetGeometry with a non-finite center"));
  }
  EXPECT_EQ(*ShapeOf(*box), kept);
  body->localPosition.x = 1;  // the very inputs of the geometry the shape still has
  world.Tick(kSyncDt);
  EXPECT_EQ(*ShapeOf(*box), kept);
  // A new usable position is taken at the next step, so the earlier refusals do not hold the shape
  // back.
  body->localPosition.x = 4;
  world.Tick(kSyncDt);
  EXPECT_EQ(ShapeOf(*box)->center.x, 4.0f);
}

TEST_F(PhysicsSyncTest, WorldPointIsThePlanePartOfPosition) {
  // Uneven scales, one of them negative, and odd angles over three levels make rounding depend on
  // the order of the operations, so a shortcut with other arithmetic could differ in the last
  // bits.
  GameObject* a = Object("a", {1.5f, -2});
  a->localRotation = 33;
  a->localScale = {1.25f, -0.75f};
  GameObject* b = Object("b", {0.3f, 0.7f}, a);
  b->localRotation = -71;
  b->localScale = {3, 0.5f};
  GameObject* c = Object("c", {-0.9f, 2.2f}, b);
  c->localPosition.z = 4;
  for (const GameObject* o : {a, b, c}) {
    const Vec2 expected = o->position().xy();
    // The bytes are compared below, which also tells -0 from 0; float equality does not.
    const Vec2 got = PhysicsSystem::WorldPoint(*o);
    // Bit for bit: the casts must see the very same points.
    EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << o->name;
  }
}

TEST_F(PhysicsSyncTest, LinecastAnyTakesWhatLinecastAllFinds) {
  // A fixed seed, so a round named in a failure has the same objects and segment on each run.
  RandomGenerator rng(1234);
  std::vector<GameObject*> objects;
  for (int i = 0; i < 60; ++i) {
    GameObject* o =
        Object("o" + std::to_string(i), {rng.Range(-10.0f, 10.0f), rng.Range(-5.0f, 5.0f)});
    // Layers 0 to 2 match the one-layer masks of the rounds below, so each such mask has 20 of the
    // 60 objects to look among.
    o->layer = i % 3;
    if (i % 4 == 0) {
      auto* circle = o->AddComponent<CircleCollider2D>();
      circle->radius = rng.Range(0.0f, 1.0f);
    } else {
      Box(o, {rng.Range(0.0f, 2.0f), rng.Range(0.0f, 2.0f)});
    }
    objects.push_back(o);
  }
  world.Tick(kSyncDt);
  for (int round = 0; round < 200; ++round) {
    const Vec2 from{rng.Range(-12.0f, 12.0f), rng.Range(-6.0f, 6.0f)};
    // Every tenth round casts from a point to itself. Those rounds are multiples of 5 too, so they
    // look at every layer.
    const Vec2 to = round % 10 == 0 ? from  // a point
                                    : Vec2{rng.Range(-12.0f, 12.0f), rng.Range(-6.0f, 6.0f)};
    const uint32_t mask = round % 5 == 0 ? LayerMask::kEverything : (1u << (round % 3));
    std::vector<Collider2D*> all;
    for (const RaycastHit2D& h : world.physics().LinecastAll(from, to, mask))
      all.push_back(h.collider);
    std::vector<Collider2D*> offered;
    // Turning down each collider makes the walk go on to its end, so offered holds all it found
    // and the answer is false.
    EXPECT_FALSE(world.physics().LinecastAny(from, to, mask, [&](Collider2D& c) {
      offered.push_back(&c);
      return false;
    }));
    // The two calls may find colliders in different orders, so both lists are sorted by address.
    // One missing or offered twice still shows.
    std::sort(all.begin(), all.end());
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, all) << "round " << round;
    if (all.empty()) continue;
    // Taking one stops the walk there.
    Collider2D* wanted = all[all.size() / 2];
    int calls = 0;
    bool seen = false;
    EXPECT_TRUE(world.physics().LinecastAny(from, to, mask, [&](Collider2D& c) {
      ++calls;
      EXPECT_FALSE(seen) << "offered after the one taken";
      seen = &c == wanted;
      return seen;
    }));
    EXPECT_LE(calls, static_cast<int>(all.size()));
  }
}

TEST_F(PhysicsSyncTest, LinecastAnyRefusesANonFiniteSegmentAsLinecastAllDoes) {
  Box(Object("box", {0, 0}), {1, 1});
  world.Tick(kSyncDt);
  const Vec2 bad{std::numeric_limits<float>::infinity(), 0};
  LogCapture log;
  // The callback would take any collider, so false shows that none was offered. Both calls must
  // also log the same text, which the last check compares.
  EXPECT_FALSE(world.physics().LinecastAny({0, 0}, bad, LayerMask::kEverything,
                                           [](Collider2D&) { return true; }));
  EXPECT_TRUE(world.physics().LinecastAll({0, 0}, bad).empty());
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Texts()[0], log.Texts()[1]);
}
