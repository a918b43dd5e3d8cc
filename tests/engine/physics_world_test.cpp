/*
 * Exercises PhysicsWorld with hand-placed scenes whose answers can be worked out on paper, then
 * with a seeded random scene checked against brute force. Shapes are created and changed through
 * setters, Step() turns the changes into begin and end events, and the tests compare those events
 * by user data. Segment casts and point queries are checked as well, several of them with no
 * Step() before them, because they answer from the current shapes. RunScene drives the random
 * scene for both the brute-force comparison and the hash comparison, handing its random generator
 * to a callback after each step, so the callback's draws are part of the script.
 */
#include "engine/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

using Pair = std::pair<uint64_t, uint64_t>;  // (userA, userB)

// The Users overloads reduce results to user data and keep their order, so comparing with a
// literal list checks the sorting as well as the contents.
std::vector<Pair> Users(const std::vector<OverlapEvent>& events) {
  std::vector<Pair> out;
  for (const OverlapEvent& e : events) out.emplace_back(e.userA, e.userB);
  return out;
}

// Looks each id up in the world, so the ids must still be live: a stale id reads as 0 instead of
// its old value.
std::vector<uint64_t> Users(const PhysicsWorld& world, const std::vector<ShapeId>& ids) {
  std::vector<uint64_t> out;
  for (ShapeId id : ids) out.push_back(world.GetUserData(id));
  return out;
}

std::vector<uint64_t> Users(const std::vector<SegmentHit>& hits) {
  std::vector<uint64_t> out;
  for (const SegmentHit& h : hits) out.push_back(h.userData);
  return out;
}

// Arguments are a centre and half extents, so Box(w, 0, 0, 1, 1, ...) covers -1 to 1 on both axes.
// The layer comes last, unlike in CreateBox, so that it can have a default and most scenes can
// leave it out.
ShapeId Box(PhysicsWorld& w, float x, float y, float hx, float hy, bool trigger, uint64_t user,
            int32_t layer = LayerMask::kDefault) {
  return w.CreateBox({x, y}, {hx, hy}, layer, trigger, user);
}

// --- overlap events ----------------------------------------------------------------------

TEST(PhysicsWorld, BeginEventsAreSortedByCreationOrderWithTheOlderShapeFirst) {
  PhysicsWorld w;
  // Created in an order that differs from their slots once slots are reused.
  const ShapeId scratch = Box(w, 50, 50, 1, 1, false, 99);
  // Along x, plantB covers 0.5 to 1.5, plantC -1.5 to -0.5 and the trigger -1.2 to 1.2, so the
  // trigger meets both, and it also meets plantA in the middle.
  const ShapeId plantB = Box(w, 1.0f, 0, 0.5f, 0.5f, false, 2);
  ASSERT_TRUE(w.DestroyShape(scratch));
  const ShapeId plantC = Box(w, -1.0f, 0, 0.5f, 0.5f, false, 3);  // reuses the first slot
  const ShapeId trigger = Box(w, 0, 0, 1.2f, 0.5f, true, 4);
  const ShapeId plantA = Box(w, 0, 0.2f, 0.3f, 0.3f, false, 1);
  w.Step();
  // The older shape of a pair comes first whether or not it is the trigger: plantB (2) precedes
  // the trigger (4), but the trigger precedes plantA (1), which was created after it. The user
  // values are deliberately out of creation order, so sorting by them would give a different list.
  EXPECT_EQ(Users(w.BeginEvents()), (std::vector<Pair>{{2, 4}, {3, 4}, {4, 1}}));
  EXPECT_TRUE(w.EndEvents().empty());
  ASSERT_EQ(w.BeginEvents().size(), 3u);
  EXPECT_EQ(w.BeginEvents()[0].a, plantB);
  EXPECT_EQ(w.BeginEvents()[0].b, trigger);
  EXPECT_EQ(w.BeginEvents()[1].a, plantC);
  EXPECT_EQ(w.BeginEvents()[2].b, plantA);
  EXPECT_EQ(w.OverlapCount(), 3u);
}

TEST(PhysicsWorld, EndEventsAreSortedAndComeOutOfTheStepThatSeparates) {
  PhysicsWorld w;
  const ShapeId t = Box(w, 0, 0, 1, 1, true, 10);
  Box(w, 0.5f, 0, 0.2f, 0.2f, false, 11);
  Box(w, -0.5f, 0, 0.2f, 0.2f, false, 12);
  w.Step();
  ASSERT_EQ(w.BeginEvents().size(), 2u);
  // One move separates both pairs, so a single step has to report two ends, ordered by the younger
  // shape since the older one is the same in both.
  ASSERT_TRUE(w.SetPosition(t, {10, 0}));
  EXPECT_TRUE(w.EndEvents().empty()) << "nothing is reported before the step";
  w.Step();
  EXPECT_EQ(Users(w.EndEvents()), (std::vector<Pair>{{10, 11}, {10, 12}}));
  EXPECT_TRUE(w.BeginEvents().empty());
  w.Step();
  EXPECT_TRUE(w.EndEvents().empty()) << "an end is reported once";
}

TEST(PhysicsWorld, NoSecondBeginWhileThePairStaysOverlapping) {
  PhysicsWorld w;
  const ShapeId monster = Box(w, 3, 0, 0.4f, 0.5f, true, 1);
  Box(w, 2.5f, 0, 0.4f, 0.4f, false, 2);
  w.Step();
  ASSERT_EQ(w.BeginEvents().size(), 1u);
  // The monster goes from x = 3 to 3 - 0.02 * 39 = 2.22 while the plant stays at 2.5. The centres
  // are never more than 0.5 apart and the half widths add up to 0.8, so the pair overlaps in every
  // frame and must stay silent.
  for (int frame = 0; frame < 40; ++frame) {  // walks left through the plant
    ASSERT_TRUE(w.SetPosition(monster, {3.0f - 0.02f * static_cast<float>(frame), 0}));
    w.Step();
    EXPECT_TRUE(w.BeginEvents().empty()) << "frame " << frame;
    EXPECT_TRUE(w.EndEvents().empty()) << "frame " << frame;
  }
}

TEST(PhysicsWorld, PairReentersAfterSeparating) {
  PhysicsWorld w;
  const ShapeId shot = w.CreateCircle({0, 0}, 0.1f, LayerMask::kDefault, true, 1);
  Box(w, 0, 0, 0.3f, 0.3f, false, 2);
  w.Step();
  EXPECT_EQ(w.BeginEvents().size(), 1u);
  w.SetPosition(shot, {5, 0});
  w.Step();
  EXPECT_EQ(w.EndEvents().size(), 1u);
  // The circle stops at 0.1, not at its first position, and still lies within the box. A pair that
  // has ended must be able to begin again with the same two shapes.
  w.SetPosition(shot, {0.1f, 0});
  w.Step();
  EXPECT_EQ(Users(w.BeginEvents()), (std::vector<Pair>{{1, 2}}));
}

TEST(PhysicsWorld, PairsWithoutATriggerReportNothing) {
  PhysicsWorld w;
  Box(w, 0, 0, 1, 1, false, 1);
  Box(w, 0.5f, 0, 1, 1, false, 2);
  w.Step();
  EXPECT_TRUE(w.BeginEvents().empty());
  // PairCount covers candidate pairs, not only overlapping ones, so 0 here means the pair of solid
  // shapes was filtered out before any overlap test could matter.
  EXPECT_EQ(w.PairCount(), 0u);
}

TEST(PhysicsWorld, TwoTriggersReportTheirOverlap) {
  PhysicsWorld w;
  Box(w, 0, 0, 1, 1, true, 1);
  // The box ends at x = 1 and the circle's centre is 0.5 beyond that, less than its radius of 0.6,
  // so the two overlap.
  w.CreateCircle({1.5f, 0}, 0.6f, LayerMask::kDefault, true, 2);
  w.Step();
  EXPECT_EQ(Users(w.BeginEvents()), (std::vector<Pair>{{1, 2}}));
}

TEST(PhysicsWorld, DisablingEndsOverlapsAtTheNextStepWithTheShapesUserData) {
  PhysicsWorld w;
  const ShapeId t = Box(w, 0, 0, 1, 1, true, 7);
  Box(w, 0.5f, 0, 0.2f, 0.2f, false, 8);
  w.Step();
  ASSERT_TRUE(w.SetEnabled(t, false));
  // The overlap count falls as soon as the shape is disabled, but the end event waits for the next
  // Step(). Code that reads both between steps sees them disagree.
  EXPECT_EQ(w.OverlapCount(), 0u);
  EXPECT_TRUE(w.EndEvents().empty());
  w.Step();
  EXPECT_EQ(Users(w.EndEvents()), (std::vector<Pair>{{7, 8}}));
  w.Step();
  EXPECT_TRUE(w.EndEvents().empty());
  EXPECT_TRUE(w.BeginEvents().empty()) << "a disabled shape overlaps nothing";

  ASSERT_TRUE(w.SetEnabled(t, true));
  w.Step();
  EXPECT_EQ(Users(w.BeginEvents()), (std::vector<Pair>{{7, 8}}));
}

TEST(PhysicsWorld, DestroyingEndsOverlapsAtTheNextStepEvenThoughTheShapeIsGone) {
  PhysicsWorld w;
  const ShapeId plant = Box(w, 0.5f, 0, 0.2f, 0.2f, false, 8);
  const ShapeId t = Box(w, 0, 0, 1, 1, true, 7);
  w.Step();
  ASSERT_TRUE(w.DestroyShape(t));
  // A new shape takes the slot before the step; the old pair still ends as the old shape's.
  const ShapeId replacement = Box(w, 40, 0, 1, 1, true, 9);
  EXPECT_EQ(replacement.index, t.index);
  w.Step();
  ASSERT_EQ(w.EndEvents().size(), 1u);
  const OverlapEvent& e = w.EndEvents()[0];
  EXPECT_EQ(e.a, plant);
  EXPECT_EQ(e.b, t);
  // The event has to carry the user data itself. Its id is stale by now, and looking it up in the
  // world would give 0 instead of 7.
  EXPECT_EQ(e.userB, 7u);
  EXPECT_FALSE(w.IsValid(e.b));
  EXPECT_TRUE(w.BeginEvents().empty());
}

TEST(PhysicsWorld, DisableAndReenableBetweenStepsEndsAndBeginsInOneStep) {
  PhysicsWorld w;
  const ShapeId t = Box(w, 0, 0, 1, 1, true, 1);
  Box(w, 0.5f, 0, 0.2f, 0.2f, false, 2);
  w.Step();
  // Enabling the shape again does not cancel the pending end. The pair shows up in both lists of
  // the same step, so a listener that tracks live pairs has to apply the ends before the begins,
  // as the random scene test does.
  w.SetEnabled(t, false);
  w.SetEnabled(t, true);
  w.Step();
  EXPECT_EQ(Users(w.EndEvents()), (std::vector<Pair>{{1, 2}}));
  EXPECT_EQ(Users(w.BeginEvents()), (std::vector<Pair>{{1, 2}}));
  EXPECT_EQ(w.OverlapCount(), 1u);
}

TEST(PhysicsWorld, ShapesCreatedDisabledJoinWhenEnabled) {
  PhysicsWorld w;
  // The fourth value is the enabled flag, here false, and the fifth is the user data. The id is
  // valid from creation, but neither events nor casts see the shape until it is enabled.
  ShapeDef def{ShapeGeometry::Box({0, 0}, {1, 1}), LayerMask::kMonsters, true, false, 1};
  const ShapeId monster = w.CreateShape(def);
  Box(w, 0, 0, 0.5f, 0.5f, false, 2);
  w.Step();
  EXPECT_TRUE(w.BeginEvents().empty());
  EXPECT_FALSE(w.SegmentCast({-5, 0}, {5, 0}, LayerMask::LayerBit(LayerMask::kMonsters)));
  w.SetEnabled(monster, true);
  w.Step();
  EXPECT_EQ(w.BeginEvents().size(), 1u);
}

TEST(PhysicsWorld, LongMovesAndTeleportsAreSeen) {
  PhysicsWorld w;
  const ShapeId shot = w.CreateCircle({0, 0}, 0.1f, LayerMask::kDefault, true, 1);
  Box(w, 30, 0, 0.5f, 0.5f, false, 2);
  w.Step();
  // The circle ends at x = 30, inside the box that spans 29.5 to 30.5. At x = 29 it is still 0.5
  // short of the box with a radius of 0.1, so only the last move creates the overlap.
  for (int i = 1; i <= 30; ++i) {  // one unit per frame, far beyond the enlarged box
    w.SetPosition(shot, {static_cast<float>(i), 0});
    w.Step();
  }
  EXPECT_EQ(w.OverlapCount(), 1u);
  w.SetPosition(shot, {-100, 0});
  w.Step();
  EXPECT_EQ(w.EndEvents().size(), 1u);
  EXPECT_EQ(w.PairCount(), 0u) << "far apart shapes keep no candidate pair";
}

// One row of the overlap table: two geometries and whether a trigger pair made of them must report
// a begin.
struct OverlapCase {
  const char* name;
  ShapeGeometry a;
  ShapeGeometry b;
  bool overlaps;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) {
  *os << c.name;
}

class PhysicsWorldOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(PhysicsWorldOverlap, MatchesTheStrictOverlapRule) {
  const OverlapCase& c = GetParam();
  PhysicsWorld w;
  // Shape a is the trigger and b is solid, both enabled and on layer 0. One trigger is enough for
  // the pair to be reported, so the result depends on the geometry alone.
  w.CreateShape({c.a, 0, true, true, 1});
  w.CreateShape({c.b, 0, false, true, 2});
  w.Step();
  EXPECT_EQ(w.BeginEvents().size(), c.overlaps ? 1u : 0u) << c.name;
}

// The rule is strict: touching does not count, and a shape without area overlaps nothing, even
// inside another shape. At the box corner (1, 1), a circle of radius 0.5 centred at (1.4, 1.4) has
// a squared distance of 0.16 + 0.16 = 0.32, above 0.25, and misses; at (1.3, 1.3) it is 0.18 and
// the two overlap.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsWorldOverlap,
    ::testing::Values(
        OverlapCase{"boxes", ShapeGeometry::Box({0, 0}, {1, 1}),
                    ShapeGeometry::Box({1.9f, 1.9f}, {1, 1}), true},
        OverlapCase{"boxes sharing an edge", ShapeGeometry::Box({0, 0}, {0.5f, 0.5f}),
                    ShapeGeometry::Box({1, 0}, {0.5f, 0.5f}), false},
        OverlapCase{"boxes sharing a corner", ShapeGeometry::Box({0, 0}, {0.5f, 0.5f}),
                    ShapeGeometry::Box({1, 1}, {0.5f, 0.5f}), false},
        OverlapCase{"box inside box", ShapeGeometry::Box({0, 0}, {2, 2}),
                    ShapeGeometry::Box({0.5f, 0}, {0.1f, 0.1f}), true},
        OverlapCase{"circles", ShapeGeometry::Circle({0, 0}, 1),
                    ShapeGeometry::Circle({1.5f, 0}, 1), true},
        OverlapCase{"tangent circles", ShapeGeometry::Circle({0, 0}, 1),
                    ShapeGeometry::Circle({2, 0}, 1), false},
        OverlapCase{"circle on a box side", ShapeGeometry::Circle({1.4f, 0}, 0.5f),
                    ShapeGeometry::Box({0, 0}, {1, 1}), true},
        OverlapCase{"circle touching a box side", ShapeGeometry::Circle({1.5f, 0}, 0.5f),
                    ShapeGeometry::Box({0, 0}, {1, 1}), false},
        OverlapCase{"circle off a box corner", ShapeGeometry::Circle({1.4f, 1.4f}, 0.5f),
                    ShapeGeometry::Box({0, 0}, {1, 1}), false},
        OverlapCase{"circle over a box corner", ShapeGeometry::Circle({1.3f, 1.3f}, 0.5f),
                    ShapeGeometry::Box({0, 0}, {1, 1}), true},
        OverlapCase{"circle inside a box", ShapeGeometry::Circle({0, 0}, 0.1f),
                    ShapeGeometry::Box({0, 0}, {1, 1}), true},
        OverlapCase{"flat box", ShapeGeometry::Box({0, 0}, {1, 0}),
                    ShapeGeometry::Box({0, 0}, {1, 1}), false},
        OverlapCase{"circle of radius 0", ShapeGeometry::Circle({0, 0}, 0),
                    ShapeGeometry::Box({0, 0}, {1, 1}), false}),
    [](const ::testing::TestParamInfo<OverlapCase>& p) {
      std::string n = p.param.name;
      // GoogleTest accepts only letters, digits and underscores in parameterised test names, so
      // the spaces of the readable names have to go. Two cases must not end up with the same name.
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

// --- filters -----------------------------------------------------------------------------

TEST(PhysicsWorld, LayerMatrixFiltersPairsAndAppliesChangesAtTheNextStep) {
  PhysicsWorld w;
  EXPECT_TRUE(w.GetLayerCollision(LayerMask::kMonsters, LayerMask::kPlants));
  Box(w, 0, 0, 1, 1, true, 1, LayerMask::kMonsters);
  Box(w, 0.5f, 0, 0.5f, 0.5f, false, 2, LayerMask::kPlants);
  Box(w, -0.5f, 0, 0.5f, 0.5f, false, 3, LayerMask::kMonsters);
  w.Step();
  // The trigger meets both solid boxes. The solid boxes only share the edge x = 0 and have no
  // trigger between them, so they add no third event.
  ASSERT_EQ(w.BeginEvents().size(), 2u);

  // The layers are passed in the opposite order to the check below, which shows that one call
  // changes both directions. The shapes themselves are untouched, so the next step has to refilter
  // pairs that already exist.
  ASSERT_TRUE(w.SetLayerCollision(LayerMask::kPlants, LayerMask::kMonsters, false));
  EXPECT_FALSE(w.GetLayerCollision(LayerMask::kMonsters, LayerMask::kPlants)) << "symmetric";
  w.Step();
  EXPECT_EQ(Users(w.EndEvents()), (std::vector<Pair>{{1, 2}}));
  EXPECT_TRUE(w.BeginEvents().empty());
  EXPECT_EQ(w.OverlapCount(), 1u) << "monsters still see monsters";

  ASSERT_TRUE(w.SetLayerCollision(LayerMask::kMonsters, LayerMask::kPlants, true));
  w.Step();
  EXPECT_EQ(Users(w.BeginEvents()), (std::vector<Pair>{{1, 2}}));
}

TEST(PhysicsWorld, LayerMatrixIsAppliedToNewPairs) {
  PhysicsWorld w;
  w.SetLayerCollision(LayerMask::kUI, LayerMask::kUI, false);
  Box(w, 0, 0, 1, 1, true, 1, LayerMask::kUI);
  Box(w, 0, 0, 1, 1, true, 2, LayerMask::kUI);
  Box(w, 0, 0, 1, 1, true, 3, LayerMask::kDefault);
  w.Step();
  // All three boxes coincide and are triggers, so only the layer matrix can remove a pair, and it
  // removes UI against UI alone.
  EXPECT_EQ(Users(w.BeginEvents()), (std::vector<Pair>{{1, 3}, {2, 3}}));
}

TEST(PhysicsWorld, PairsOfTwoUnobservedShapesAreNotTracked) {
  PhysicsWorld w;
  // A pair is tracked when at least one of its shapes is observed. The definition is filled in by
  // hand because the Box helper leaves the observed flag at its default.
  ShapeDef quiet;
  quiet.geometry = ShapeGeometry::Box({0, 0}, {1, 1});
  quiet.isTrigger = true;
  quiet.observed = false;
  quiet.userData = 1;
  const ShapeId a = w.CreateShape(quiet);
  quiet.userData = 2;
  w.CreateShape(quiet);
  w.Step();
  EXPECT_TRUE(w.BeginEvents().empty());
  EXPECT_EQ(w.PairCount(), 0u);
  EXPECT_EQ(w.OverlapPoint({0, 0}).size(), 2u) << "queries do not depend on pairs";
  Box(w, 0.5f, 0, 0.5f, 0.5f, false, 3);  // observed by default
  w.Step();
  EXPECT_EQ(Users(w.BeginEvents()), (std::vector<Pair>{{1, 3}, {2, 3}}));

  ASSERT_TRUE(w.SetObserved(a, true));
  w.Step();
  // Turning a into an observed shape makes its existing overlap with the other quiet shape
  // reportable. Its pair with shape 3 was tracked already and must not begin again.
  EXPECT_EQ(Users(w.BeginEvents()), (std::vector<Pair>{{1, 2}}));
  ASSERT_TRUE(w.SetObserved(a, false));
  w.Step();
  EXPECT_EQ(Users(w.EndEvents()), (std::vector<Pair>{{1, 2}}));
  // The pairs {1, 3} and {2, 3} survive because shape 3 is still observed.
  EXPECT_EQ(w.OverlapCount(), 2u);
}

TEST(PhysicsWorld, ObservedAndUnobservedShapesMeetInCastsQueriesAndMoves) {
  PhysicsWorld w;
  ShapeDef quiet;
  quiet.geometry = ShapeGeometry::Box({2, 0}, {0.5f, 0.5f});
  quiet.isTrigger = true;
  quiet.observed = false;
  quiet.userData = 1;
  const ShapeId silent = w.CreateShape(quiet);  // older, unobserved
  Box(w, 2, 0, 0.5f, 0.5f, true, 2);            // newer, observed, same place
  quiet.geometry = ShapeGeometry::Box({6, 0}, {0.5f, 0.5f});
  quiet.userData = 3;
  w.CreateShape(quiet);
  w.Step();
  // Shapes 1 and 2 coincide and one of them is observed, so they pair up. Shape 3 is far from
  // both.
  EXPECT_EQ(Users(w.BeginEvents()), (std::vector<Pair>{{1, 2}}));
  // Equal distances go to the older shape whichever half of the layer it is in.
  const auto first = w.SegmentCast({0, 0}, {10, 0});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->userData, 1u);
  EXPECT_EQ(Users(w.SegmentCastAll({0, 0}, {10, 0})), (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_EQ(Users(w, w.OverlapPoint({2, 0})), (std::vector<uint64_t>{1, 2}));
  // A silent shape walking into an observed one is found by its own query, and leaving the
  // silent one it meets on the way starts nothing.
  Box(w, 4, 0, 0.5f, 0.5f, true, 4);
  w.Step();
  EXPECT_TRUE(w.BeginEvents().empty());
  // Steps of 0.25 are exact in binary, so x reaches exactly 6 and the limit of 6.01 only leaves
  // some slack. On the way the shape leaves 2, crosses 4 and comes to rest on the unobserved shape
  // 3, which is why the overlap count afterwards is 0.
  for (float x = 2; x <= 6.01f; x += 0.25f) {
    ASSERT_TRUE(w.SetPosition(silent, {x, 0}));
    w.Step();
    for (const OverlapEvent& e : w.BeginEvents()) EXPECT_NE(e.userB, 3u) << "two silent shapes";
  }
  EXPECT_EQ(w.OverlapCount(), 0u);
  ASSERT_TRUE(w.SetPosition(silent, {4, 0}));
  w.Step();
  EXPECT_EQ(Users(w.BeginEvents()), (std::vector<Pair>{{1, 4}}));
}

TEST(PhysicsWorld, ChangingLayerOrTriggerRefiltersExistingPairs) {
  PhysicsWorld w;
  w.SetLayerCollision(LayerMask::kMonsters, LayerMask::kUI, false);
  const ShapeId t = Box(w, 0, 0, 1, 1, true, 1, LayerMask::kMonsters);
  const ShapeId other = Box(w, 0.5f, 0, 0.5f, 0.5f, false, 2, LayerMask::kPlants);
  w.Step();
  // Each change below flips exactly one condition of the pair, first the layer and then the
  // trigger flags, and none of them moves a shape. The events can therefore come only from
  // refiltering.
  ASSERT_EQ(w.BeginEvents().size(), 1u);

  w.SetLayer(other, LayerMask::kUI);
  w.Step();
  EXPECT_EQ(w.EndEvents().size(), 1u);
  w.SetLayer(other, LayerMask::kPlants);
  w.Step();
  EXPECT_EQ(w.BeginEvents().size(), 1u);

  w.SetTrigger(t, false);
  w.Step();
  EXPECT_EQ(w.EndEvents().size(), 1u) << "two solid shapes report nothing";
  w.SetTrigger(other, true);
  w.Step();
  EXPECT_EQ(w.BeginEvents().size(), 1u);
}

// --- segment casts -----------------------------------------------------------------------

// A row as a plant sees it: monsters (triggers, "Monsters") and a plant ("Plants") ahead.
class PhysicsWorldCast : public ::testing::Test {
 protected:
  // The shapes are created far, near, plant, other row, so creation order is not distance order
  // and a cast that returned shapes as created would fail. The box in the other row spans y from
  // 0.7 to 1.7, out of reach of casts along y = 0.
  void SetUp() override {
    far_ = Box(w_, 8, 0, 0.5f, 0.5f, true, 3, LayerMask::kMonsters);
    near_ = Box(w_, 4, 0, 0.5f, 0.5f, true, 2, LayerMask::kMonsters);
    plant_ = Box(w_, 2, 0, 0.4f, 0.4f, false, 1, LayerMask::kPlants);
    otherRow_ = Box(w_, 3, 1.2f, 0.5f, 0.5f, true, 4, LayerMask::kMonsters);
  }
  const uint32_t monsters_ = LayerMask::LayerBit(LayerMask::kMonsters);
  PhysicsWorld w_;
  ShapeId far_, near_, plant_, otherRow_;
};

TEST_F(PhysicsWorldCast, FirstHitIsTheNearestOnTheSegment) {
  const std::optional<SegmentHit> hit = w_.SegmentCast({0, 0}, {10, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, plant_);
  EXPECT_EQ(hit->userData, 1u);
  // The plant's left side is at 2 - 0.4 = 1.6, which is 0.16 of a segment of length 10.
  EXPECT_FLOAT_EQ(hit->point.x, 1.6f);
  EXPECT_FLOAT_EQ(hit->point.y, 0);
  EXPECT_FLOAT_EQ(hit->fraction, 0.16f);
  EXPECT_FLOAT_EQ(hit->distance, 1.6f);
}

TEST_F(PhysicsWorldCast, LayerMaskSkipsOtherLayers) {
  const std::optional<SegmentHit> hit = w_.SegmentCast({0, 0}, {10, 0}, monsters_);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, near_) << "the plant in front is not on the mask";
  EXPECT_FLOAT_EQ(hit->distance, 3.5f);
  EXPECT_FALSE(w_.SegmentCast({0, 0}, {10, 0}, LayerMask::LayerBit(LayerMask::kUI)));
  EXPECT_FALSE(w_.SegmentCast({0, 0}, {10, 0}, LayerMask::kNothing));
}

TEST_F(PhysicsWorldCast, AllHitsAreSortedByDistance) {
  // Cast from the right, the segment meets right sides: 8.5, 4.5 and 2.4, at distances 1.5, 5.5
  // and 7.6. Distance is measured from the start of the segment, whatever its direction.
  const std::vector<SegmentHit> hits = w_.SegmentCastAll({10, 0}, {0, 0});
  EXPECT_EQ(Users(hits), (std::vector<uint64_t>{3, 2, 1}));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_FLOAT_EQ(hits[0].distance, 1.5f);
  EXPECT_FLOAT_EQ(hits[1].distance, 5.5f);
  EXPECT_FLOAT_EQ(hits[2].point.x, 2.4f);
  EXPECT_EQ(Users(w_.SegmentCastAll({0, 0}, {10, 0}, monsters_)), (std::vector<uint64_t>{2, 3}));
}

TEST_F(PhysicsWorldCast, SegmentEndsBoundTheCast) {
  // The near monster starts at x = 3.5. Casts treat shapes as closed, so ending exactly there
  // counts, unlike the strict rule for overlap events.
  EXPECT_EQ(Users(w_.SegmentCastAll({0, 0}, {3.5f, 0})), (std::vector<uint64_t>{1, 2}))
      << "reaching an edge exactly is a hit";
  EXPECT_EQ(Users(w_.SegmentCastAll({0, 0}, {3.4f, 0})), (std::vector<uint64_t>{1}));
  EXPECT_FALSE(w_.SegmentCast({0, 0}, {1.5f, 0}));
}

TEST_F(PhysicsWorldCast, DisabledShapesAreNotHit) {
  // No Step() follows, so the cast has to respect the disabled flag straight away.
  w_.SetEnabled(near_, false);
  const std::optional<SegmentHit> hit = w_.SegmentCast({0, 0}, {10, 0}, monsters_);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, far_);
}

TEST_F(PhysicsWorldCast, StartingInsideHitsAtFractionZero) {
  const std::vector<SegmentHit> hits = w_.SegmentCastAll({4.2f, 0}, {10, 0}, monsters_);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].shape, near_);
  // Compared exactly: a start inside a shape reports the start point itself, not the place where
  // the segment leaves the shape.
  EXPECT_EQ(hits[0].fraction, 0);
  EXPECT_EQ(hits[0].point, (Vec2{4.2f, 0}));
  const std::optional<SegmentHit> first = w_.SegmentCast({4.2f, 0}, {10, 0}, monsters_);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->shape, near_);
}

TEST_F(PhysicsWorldCast, SlantedSegmentsCrossRows) {
  // The segment follows y = 2 - x / 2. It enters the other row's box at x = 2.5, where y = 0.75,
  // and the near monster at x = 3.5, where y = 0.25. Both are hits, and the first one wins.
  const std::optional<SegmentHit> hit = w_.SegmentCast({0, 2}, {6, -1}, monsters_);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, otherRow_);
}

TEST(PhysicsWorld, EqualDistancesGoToTheOlderShape) {
  PhysicsWorld w;
  const ShapeId scratch = Box(w, 50, 50, 1, 1, false, 99);
  // The two boxes share the edge y = 0, and the cast runs along it, so both are entered at x =
  // 1.5. Destroying the scratch shape gives the newer box the lower slot, which separates age
  // order from slot order.
  const ShapeId older = Box(w, 2, 0.5f, 0.5f, 0.5f, true, 1);
  w.DestroyShape(scratch);
  const ShapeId newer = Box(w, 2, -0.5f, 0.5f, 0.5f, true, 2);  // takes the lower slot
  ASSERT_LT(newer.index, older.index);
  const std::optional<SegmentHit> hit = w.SegmentCast({0, 0}, {5, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, older);
  EXPECT_EQ(Users(w.SegmentCastAll({0, 0}, {5, 0})), (std::vector<uint64_t>{1, 2}));
  // Both contain the start: fraction 0 for both, still the older first.
  const std::optional<SegmentHit> inside = w.SegmentCast({2, 0}, {5, 0});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->shape, older);
}

TEST(PhysicsWorld, SegmentHitsCirclesOnTheirRim) {
  PhysicsWorld w;
  w.CreateCircle({5, 0}, 1, LayerMask::kDefault, true, 1);
  std::optional<SegmentHit> hit = w.SegmentCast({0, 0}, {10, 0});
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->point.x, 4);
  EXPECT_FLOAT_EQ(hit->fraction, 0.4f);
  hit = w.SegmentCast({0, 0.6f}, {10, 0.6f});
  ASSERT_TRUE(hit);
  // At height 0.6 half the chord is sqrt(1 - 0.36) = 0.8, so the circle is entered at 5 - 0.8 =
  // 4.2.
  EXPECT_FLOAT_EQ(hit->point.x, 4.2f);
  EXPECT_FALSE(w.SegmentCast({0, 1.01f}, {10, 1.01f}));
  EXPECT_FALSE(w.SegmentCast({7, 0}, {10, 0})) << "behind the start";
  EXPECT_FALSE(w.SegmentCast({0, 0}, {3.9f, 0})) << "short of the rim";
  hit = w.SegmentCast({5.5f, 0}, {10, 0});
  ASSERT_TRUE(hit) << "leaving from inside";
  EXPECT_EQ(hit->fraction, 0);
  EXPECT_EQ(hit->point, (Vec2{5.5f, 0}));
}

TEST(PhysicsWorld, ZeroLengthSegmentIsAPointQuery) {
  PhysicsWorld w;
  Box(w, 0, 0, 1, 1, true, 1);
  // Start and end coincide, so there is no direction or length to divide by; a containing shape is
  // still reported, at fraction 0.
  const std::optional<SegmentHit> hit = w.SegmentCast({0.5f, 0.5f}, {0.5f, 0.5f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->userData, 1u);
  EXPECT_EQ(hit->fraction, 0);
  EXPECT_EQ(w.SegmentCastAll({0.5f, 0.5f}, {0.5f, 0.5f}).size(), 1u);
  EXPECT_FALSE(w.SegmentCast({3, 3}, {3, 3}));
}

// --- point queries -----------------------------------------------------------------------

TEST(PhysicsWorld, OverlapPointFindsContainingShapesOldestFirst) {
  PhysicsWorld w;
  const ShapeId scratch = Box(w, 50, 50, 1, 1, false, 99);
  Box(w, 0, 0, 1, 1, false, 1, LayerMask::kPlants);
  w.DestroyShape(scratch);
  w.CreateCircle({0.5f, 0}, 0.5f, LayerMask::kMonsters, true, 2);  // takes the first slot
  Box(w, 2, 0, 1, 1, false, 3, LayerMask::kPlants);
  const ShapeId disabled = Box(w, 0, 0, 3, 3, false, 4);
  w.SetEnabled(disabled, false);

  EXPECT_EQ(Users(w, w.OverlapPoint({0.5f, 0})), (std::vector<uint64_t>{1, 2}));
  // The point (1, 0) lies on the right side of box 1, on the rim of the circle and on the left
  // side of box 3. Point queries include boundaries, while overlap events do not.
  EXPECT_EQ(Users(w, w.OverlapPoint({1, 0})), (std::vector<uint64_t>{1, 2, 3}))
      << "edges and rims count";
  EXPECT_EQ(Users(w, w.OverlapPoint({1, 0}, LayerMask::GetMask({"Plants"}))),
            (std::vector<uint64_t>{1, 3}));
  // The offset from the circle's centre is (0.4, 0.4), a squared distance of 0.32 against a
  // squared radius of 0.25.
  EXPECT_TRUE(w.OverlapPoint({0.9f, 0.4f}, LayerMask::LayerBit(LayerMask::kMonsters)).empty())
      << "inside the circle's bounds but outside the circle";
  EXPECT_TRUE(w.OverlapPoint({-2.5f, 0}).empty());
}

// --- ids and bad input -------------------------------------------------------------------

TEST(PhysicsWorld, StaleIdsAreDetectedAndRefused) {
  PhysicsWorld w;
  EXPECT_FALSE(w.IsValid(ShapeId{}));
  const ShapeId first = Box(w, 0, 0, 1, 1, true, 5);
  ASSERT_TRUE(w.IsValid(first));
  ASSERT_TRUE(w.DestroyShape(first));
  const ShapeId second = Box(w, 0, 0, 1, 1, true, 6);
  // The slot is reused, yet the two ids differ, so an id is more than its index and an old one
  // cannot reach the new shape.
  EXPECT_EQ(second.index, first.index);
  EXPECT_NE(second, first);
  EXPECT_FALSE(w.IsValid(first));
  EXPECT_TRUE(w.IsValid(second));
  EXPECT_EQ(w.GetUserData(first), 0u);
  EXPECT_FALSE(w.GetShape(first));
  // Live shapes have serials from 1 upwards, which leaves 0 free to mean that there is no such
  // shape.
  EXPECT_EQ(w.GetSerial(first), 0u);
  EXPECT_FALSE(w.IsValid(ShapeId{first.index + 100, 1}));

  // Capturing starts after the getters above, so the count of four covers only the four refused
  // changes. Each refusal logs one line and returns false.
  LogCapture log;
  EXPECT_FALSE(w.SetPosition(first, {3, 3}));
  EXPECT_FALSE(w.SetEnabled(first, false));
  EXPECT_FALSE(w.DestroyShape(first));
  EXPECT_FALSE(w.SetUserData(ShapeId{}, 1));
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_TRUE(log.Contains("stale or null shape id"));
  EXPECT_EQ(w.GetShape(second)->geometry.center, (Vec2{0, 0})) << "the new shape is untouched";
  EXPECT_TRUE(w.GetShape(second)->enabled);
  EXPECT_EQ(w.ShapeCount(), 1u);
}

TEST(PhysicsWorld, GettersReportTheCurrentDefinition) {
  PhysicsWorld w;
  const ShapeId id = w.CreateCircle({1, 2}, 0.25f, LayerMask::kPlants, true, 42);
  // Replacing the geometry may also change the kind, here from circle to box, while the id and the
  // serial stay the same.
  w.SetGeometry(id, ShapeGeometry::Box({3, 4}, {0.5f, 0.25f}));
  w.SetLayer(id, LayerMask::kUI);
  w.SetUserData(id, 43);
  const std::optional<ShapeDef> def = w.GetShape(id);
  ASSERT_TRUE(def);
  EXPECT_EQ(def->geometry, ShapeGeometry::Box({3, 4}, {0.5f, 0.25f}));
  EXPECT_EQ(def->layer, LayerMask::kUI);
  EXPECT_TRUE(def->isTrigger);
  EXPECT_EQ(def->userData, 43u);
  EXPECT_EQ(w.GetSerial(id), 1u);
}

TEST(PhysicsWorld, BadInputIsRefusedWithAnError) {
  PhysicsWorld w;
  const float nan = std::nanf("");
  const ShapeId ok = Box(w, 0, 0, 1, 1, true, 1);
  // Each of the 13 calls below must be refused and log exactly one error, so adding a case means
  // raising the expected count. The shape ok is created beforehand and must come through
  // unchanged.
  LogCapture log;
  EXPECT_TRUE(w.CreateBox({0, 0}, {1, 1}, 32, true).IsNull());
  EXPECT_TRUE(w.CreateBox({0, 0}, {1, 1}, -1, true).IsNull());
  EXPECT_TRUE(w.CreateBox({nan, 0}, {1, 1}, 0, true).IsNull());
  EXPECT_TRUE(w.CreateBox({0, 0}, {-1, 1}, 0, true).IsNull());
  EXPECT_TRUE(w.CreateCircle({0, 0}, -0.5f, 0, true).IsNull());
  EXPECT_TRUE(w.CreateCircle({0, 0}, std::numeric_limits<float>::infinity(), 0, true).IsNull());
  EXPECT_FALSE(w.SetPosition(ok, {0, nan}));
  EXPECT_FALSE(w.SetGeometry(ok, ShapeGeometry::Circle({0, 0}, nan)));
  EXPECT_FALSE(w.SetLayer(ok, 40));
  EXPECT_FALSE(w.SetLayerCollision(0, 32, false));
  EXPECT_FALSE(w.SegmentCast({0, 0}, {nan, 0}));
  EXPECT_TRUE(w.SegmentCastAll({nan, 0}, {1, 0}).empty());
  EXPECT_TRUE(w.OverlapPoint({nan, nan}).empty());
  EXPECT_EQ(log.Lines().size(), 13u);
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Error) << line.text;
  EXPECT_EQ(w.ShapeCount(), 1u);
  EXPECT_EQ(w.GetShape(ok)->geometry, ShapeGeometry::Box({0, 0}, {1, 1}));
  // Reading an invalid layer pair gives false. It is checked after the log count and so is not
  // part of the 13.
  EXPECT_FALSE(w.GetLayerCollision(0, 32));
}

// --- randomised scenes -------------------------------------------------------------------

// Portable draws: the standard distributions differ between library vendors.
class SceneRandom {
 public:
  explicit SceneRandom(uint32_t seed) : rng_(seed) {}
  // Dropping 8 of the 32 random bits leaves 24, which a float holds exactly, and the factor scales
  // them to the range from 0 up to but not including 1. A draw of 0x80000000 becomes 8388608 /
  // 16777216 = 0.5, so Uniform(6, 12) gives 9.
  float Uniform(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
  }
  // n must not be 0, because the remainder would be undefined; callers check that the shape list
  // is not empty first.
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }

 private:
  std::mt19937 rng_;
};

// What a scripted scene needs to know about one of its shapes.
struct SceneShape {
  ShapeId id;
  ShapeGeometry geometry;
  // Added to the centre once per frame. Zero marks a shape that never moves, and RunScene skips
  // it.
  Vec2 velocity;
  int32_t layer = 0;
  bool trigger = false;
  bool enabled = true;
  uint64_t user = 0;
};

// An independent statement of the strict overlap rule, kept simple so that it can serve as the
// reference for the world's answers.
bool ReferenceOverlap(const ShapeGeometry& a, const ShapeGeometry& b) {
  auto area = [](const ShapeGeometry& g) {
    return g.kind == ShapeKind::Box ? g.halfExtents.x > 0 && g.halfExtents.y > 0 : g.radius > 0;
  };
  // Handled first because the formulas below would accept a flat box or a circle of radius 0 lying
  // inside another shape.
  if (!area(a) || !area(b)) return false;
  if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) {
    return std::fabs(a.center.x - b.center.x) < a.halfExtents.x + b.halfExtents.x &&
           std::fabs(a.center.y - b.center.y) < a.halfExtents.y + b.halfExtents.y;
  }
  if (a.kind == ShapeKind::Circle && b.kind == ShapeKind::Circle) {
    const Vec2 d = a.center - b.center;
    return d.x * d.x + d.y * d.y < (a.radius + b.radius) * (a.radius + b.radius);
  }
  const ShapeGeometry& box = a.kind == ShapeKind::Box ? a : b;
  const ShapeGeometry& c = a.kind == ShapeKind::Box ? b : a;
  // The distance from the circle's centre to the box on each axis, clamped to 0 when the centre is
  // within the box's extent. With both at 0 the centre is inside, and any positive radius
  // overlaps.
  const float dx = std::max(std::fabs(c.center.x - box.center.x) - box.halfExtents.x, 0.0f);
  const float dy = std::max(std::fabs(c.center.y - box.center.y) - box.halfExtents.y, 0.0f);
  return dx * dx + dy * dy < c.radius * c.radius;
}

// A lane-like scene: five rows of walking trigger boxes, moving shot circles and fixed plant
// boxes, with shapes spawned, destroyed, toggled and re-layered as the script goes. Calls
// `observe` after every step.
template <class Observe>
void RunScene(PhysicsWorld& w, uint32_t seed, int frames, Observe observe) {
  // All randomness comes from this one generator, so a seed fixes the whole script as long as the
  // order and number of draws stay the same, including those made by observe.
  SceneRandom rnd(seed);
  std::vector<SceneShape> shapes;
  uint64_t nextUser = 1;
  auto spawn = [&] {
    SceneShape s;
    const float row = static_cast<float>(rnd.Below(5));
    const uint32_t kind = rnd.Below(3);
    if (kind == 0) {  // monster
      s.geometry = ShapeGeometry::Box({rnd.Uniform(6, 12), row}, {0.3f, 0.45f});
      s.velocity = {-rnd.Uniform(0.02f, 0.12f), 0};
      s.layer = LayerMask::kMonsters;
      s.trigger = true;
    } else if (kind == 1) {  // shot
      s.geometry = ShapeGeometry::Circle({rnd.Uniform(0, 4), row + 0.1f}, 0.1f);
      s.velocity = {rnd.Uniform(0.1f, 0.4f), 0};
      s.trigger = true;
    } else {  // plant
      s.geometry = ShapeGeometry::Box({static_cast<float>(rnd.Below(9)), row}, {0.4f, 0.4f});
      s.layer = LayerMask::kPlants;
    }
    // User values are handed out in creation order and never reused, so sorting by user data is
    // the same as sorting by age. The brute-force test relies on this.
    s.user = nextUser++;
    s.id = w.CreateShape({s.geometry, s.layer, s.trigger, true, s.user});
    shapes.push_back(s);
  };
  for (int i = 0; i < 60; ++i) spawn();
  w.SetLayerCollision(LayerMask::kPlants, LayerMask::kDefault, false);
  for (int frame = 0; frame < frames; ++frame) {
    for (SceneShape& s : shapes) {
      if (s.velocity == Vec2{}) continue;
      s.geometry.center = s.geometry.center + s.velocity;
      // Shapes wrap around the lane. One that walks off the left end is set to exactly 12, which
      // the next line leaves alone because it tests for more than 12. The jump also makes the
      // world deal with teleports.
      if (s.geometry.center.x < -1) s.geometry.center.x = 12;
      if (s.geometry.center.x > 12) s.geometry.center.x = -1;
      w.SetPosition(s.id, s.geometry.center);
    }
    // At most one change per frame. Values 5 to 9 do nothing, so about half of the frames only
    // move shapes.
    const uint32_t action = rnd.Below(10);
    if (action == 0 && !shapes.empty()) {
      const uint32_t i = rnd.Below(static_cast<uint32_t>(shapes.size()));
      w.DestroyShape(shapes[i].id);
      shapes.erase(shapes.begin() + i);
    } else if (action == 1) {
      spawn();
    } else if (action == 2 && !shapes.empty()) {
      SceneShape& s = shapes[rnd.Below(static_cast<uint32_t>(shapes.size()))];
      s.enabled = !s.enabled;
      w.SetEnabled(s.id, s.enabled);
    } else if (action == 3 && !shapes.empty()) {
      SceneShape& s = shapes[rnd.Below(static_cast<uint32_t>(shapes.size()))];
      // Any shape may be picked, so shots and plants also end up on the UI layer and, when picked
      // again, on the monster layer.
      s.layer = s.layer == LayerMask::kUI ? LayerMask::kMonsters : LayerMask::kUI;
      w.SetLayer(s.id, s.layer);
    } else if (action == 4 && frame % 50 == 4) {
      // The current state is read back from the world, so the result depends on the layer matrix
      // the world had before the scene began.
      const bool on = !w.GetLayerCollision(LayerMask::kMonsters, LayerMask::kUI);
      w.SetLayerCollision(LayerMask::kMonsters, LayerMask::kUI, on);
    }
    w.Step();
    // The generator is passed by reference. Two runs replay the same scene only if their callbacks
    // make the same draws.
    observe(frame, shapes, rnd);
  }
}

// The overlap state the events describe must equal the brute-force answer every step, and
// casts must agree with testing every shape.
TEST(PhysicsWorld, RandomSceneAgreesWithBruteForce) {
  PhysicsWorld w;
  std::set<Pair> live;  // overlapping pairs by user data, as the events tell it
  int begins = 0;
  RunScene(w, 1234, 600, [&](int frame, const std::vector<SceneShape>& shapes, SceneRandom& rnd) {
    auto sorted = [&](const std::vector<OverlapEvent>& events) {
      return std::is_sorted(events.begin(), events.end(),
                            [&](const OverlapEvent& x, const OverlapEvent& y) {
                              return Pair{x.userA, x.userB} < Pair{y.userA, y.userB};
                            });
    };
    // User data grows with creation here, so serial order is user order.
    ASSERT_TRUE(sorted(w.EndEvents())) << "frame " << frame;
    ASSERT_TRUE(sorted(w.BeginEvents())) << "frame " << frame;
    // Ends are applied before begins because a pair may appear in both lists of one step. Erasing
    // must remove exactly one entry and inserting must add a new one, which catches ends without a
    // begin and repeated begins.
    for (const OverlapEvent& e : w.EndEvents()) {
      ASSERT_EQ(live.erase({e.userA, e.userB}), 1u) << "frame " << frame;
    }
    for (const OverlapEvent& e : w.BeginEvents()) {
      ASSERT_TRUE(live.insert({e.userA, e.userB}).second) << "frame " << frame;
      ++begins;
    }
    std::set<Pair> expected;
    for (size_t i = 0; i < shapes.size(); ++i) {
      for (size_t j = i + 1; j < shapes.size(); ++j) {
        const SceneShape& a = shapes[i];
        const SceneShape& b = shapes[j];
        // The same conditions the world has to apply: both enabled, at least one trigger, layers
        // allowed to collide and a strict overlap. The observed flag is missing because every
        // shape in this scene is observed by default.
        if (!a.enabled || !b.enabled || (!a.trigger && !b.trigger)) continue;
        if (!w.GetLayerCollision(a.layer, b.layer)) continue;
        if (!ReferenceOverlap(a.geometry, b.geometry)) continue;
        expected.insert({std::min(a.user, b.user), std::max(a.user, b.user)});
      }
    }
    ASSERT_EQ(live, expected) << "frame " << frame;
    ASSERT_EQ(w.OverlapCount(), expected.size());

    // Braced initialisers are evaluated from left to right, so x is drawn before y on every
    // compiler and the scene stays reproducible.
    const Vec2 from{rnd.Uniform(-1, 12), rnd.Uniform(-0.5f, 4.5f)};
    const Vec2 to{rnd.Uniform(-1, 12), rnd.Uniform(-0.5f, 4.5f)};
    const uint32_t mask = LayerMask::LayerBit(LayerMask::kMonsters);
    std::vector<uint64_t> reference;
    for (const SceneShape& s : shapes) {
      if (!s.enabled || s.layer != LayerMask::kMonsters) continue;
      // Sampled along the segment: enough to cross every monster box the segment passes.
      for (int k = 0; k <= 400; ++k) {
        const float t = static_cast<float>(k) / 400.0f;
        const Vec2 p = from + (to - from) * t;
        // The box is shrunk by 0.01, so rounding at its border cannot produce a reference hit that
        // the cast rightly lacks. The longest possible segment is about 13.9, so samples are at
        // most about 0.035 apart.
        if (std::fabs(p.x - s.geometry.center.x) < s.geometry.halfExtents.x - 0.01f &&
            std::fabs(p.y - s.geometry.center.y) < s.geometry.halfExtents.y - 0.01f) {
          reference.push_back(s.user);
          break;
        }
      }
    }
    const std::vector<uint64_t> all = Users(w.SegmentCastAll(from, to, mask));
    // Checked in one direction only: sampling can skip a box that is merely clipped at a corner,
    // so the cast may report more shapes than the reference does.
    for (uint64_t u : reference) {
      ASSERT_NE(std::find(all.begin(), all.end(), u), all.end()) << "frame " << frame;
    }
    const std::vector<SegmentHit> hits = w.SegmentCastAll(from, to, mask);
    for (const SegmentHit& hit : hits) {  // each reported point lies on the shape hit
      const std::optional<ShapeDef> def = w.GetShape(hit.shape);
      ASSERT_TRUE(def);
      const ShapeGeometry& g = def->geometry;
      const Vec2 d = hit.point - g.center;
      if (g.kind == ShapeKind::Box) {
        ASSERT_LE(std::fabs(d.x), g.halfExtents.x + 1e-4f) << "frame " << frame;
        ASSERT_LE(std::fabs(d.y), g.halfExtents.y + 1e-4f) << "frame " << frame;
      } else {
        // Circles do occur among these hits, since the scene can move a shot to the monster layer.
        ASSERT_LE(d.Length(), g.radius + 1e-4f) << "frame " << frame;
      }
    }
    ASSERT_TRUE(std::is_sorted(
        hits.begin(), hits.end(),
        [](const SegmentHit& x, const SegmentHit& y) { return x.fraction < y.fraction; }));
    const std::optional<SegmentHit> first = w.SegmentCast(from, to, mask);
    ASSERT_EQ(first.has_value(), !hits.empty());
    if (first) {
      // The single cast must agree with the front of the sorted list, including when distances are
      // equal.
      ASSERT_EQ(first->shape, hits.front().shape) << "frame " << frame;
    }
  });
  EXPECT_GT(begins, 100) << "the scene should exercise the events";
}

// Mixes in the eight bytes of v starting with the lowest, by shift and not by memory layout, so
// byte order does not affect the result. The multiplication wraps modulo 2^64, which is well
// defined for unsigned integers. Order matters, so the same values in another sequence give
// another hash.
uint64_t Fnv(uint64_t h, uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (8 * i)) & 0xFF;
    h *= 1099511628211ull;
  }
  return h;
}

// Hashes the event stream and cast results of a scripted scene by user data, which is the
// scene's own identity for its shapes.
uint64_t HashScene(PhysicsWorld& w) {
  uint64_t h = 14695981039346656037ull;
  RunScene(w, 99, 400, [&](int, const std::vector<SceneShape>&, SceneRandom& rnd) {
    // The tags 2 and 1 keep ends and begins apart; without them, an end of {3, 5} would hash the
    // same as a begin of {3, 5}.
    for (const OverlapEvent& e : w.EndEvents()) h = Fnv(Fnv(Fnv(h, 2), e.userA), e.userB);
    for (const OverlapEvent& e : w.BeginEvents()) h = Fnv(Fnv(Fnv(h, 1), e.userA), e.userB);
    const float row = static_cast<float>(rnd.Below(5));
    for (const SegmentHit& hit : w.SegmentCastAll({0, row}, {12, row})) {
      // The distance is hashed as a whole number of ten-thousandths, so 1.6 becomes 16000 and
      // differences below that resolution mostly vanish.
      h = Fnv(Fnv(h, hit.userData), static_cast<uint64_t>(std::lround(hit.distance * 1e4f)));
    }
    // User data is hashed, not ids, since slot indices may differ between worlds. The range
    // expression is evaluated once, so each step draws one x, however many shapes the point finds.
    for (ShapeId id : w.OverlapPoint({rnd.Uniform(0, 10), row})) h = Fnv(h, w.GetUserData(id));
  });
  return h;
}

TEST(PhysicsWorld, SameScriptGivesTheSameEventStream) {
  PhysicsWorld first;
  PhysicsWorld second;
  const uint64_t expected = HashScene(first);
  EXPECT_EQ(HashScene(second), expected);

  // A world whose slots, proxies and pair table were churned first hands out different slot
  // indices; the stream must not depend on them.
  PhysicsWorld churned;
  std::vector<ShapeId> junk;
  // The grid has 13 * 5 = 65 places, so shapes from 65 on land on earlier ones, and boxes of half
  // size 0.6 also overlap their neighbours. Even indices are triggers, which fills the pair table.
  for (int i = 0; i < 97; ++i) {
    junk.push_back(churned.CreateBox({static_cast<float>(i % 13), static_cast<float>(i % 5)},
                                     {0.6f, 0.6f}, 0, i % 2 == 0, 0));
  }
  churned.Step();
  // All the triggers go first, which ends the existing overlaps; the solid ones follow. The steps
  // in between matter: ends come out one Step() later, and any still pending would enter the hash
  // of the scene that follows.
  for (size_t i = 0; i < junk.size(); i += 2) churned.DestroyShape(junk[i]);
  churned.Step();
  for (size_t i = 1; i < junk.size(); i += 2) churned.DestroyShape(junk[i]);
  churned.Step();
  EXPECT_EQ(HashScene(churned), expected);
}

}  // namespace
}  // namespace engine
