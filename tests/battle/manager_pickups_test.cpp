// Sun and gold pickups, the HUD's sun counter, the wave bar and the lane end.
#include <algorithm>

#include "battle/base_oder.h"
#include "battle/end_game.h"
#include "battle/gold_drop.h"
#include "battle/sun.h"
#include "engine/input.h"
#include "engine/instantiate.h"
#include "engine/sprite_renderer.h"
#include "manager_test_world.h"

namespace {

using manager_test::Field;
using manager_test::FieldOptions;

// Instantiate is given no world here, so each test builds its Field before using the helpers. The
// x and y passed on to Init are the landing point, not the place where the pickup starts.
class PickupTest : public manager_test::ManagerTest {
 protected:
  battle::Sun* MakeSun(int32_t type, int32_t row, float x, float y) {
    auto* object = engine::Instantiate(engine::TemplateRef{"SunPickup"});
    auto* sun = object->GetComponent<battle::Sun>();
    sun->Init(type, row, x, y);
    return sun;
  }
  battle::GoldDrop* MakeDrop(int32_t type, int32_t row, float x, float y) {
    auto* object = engine::Instantiate(engine::TemplateRef{"GoldPickup"});
    auto* drop = object->GetComponent<battle::GoldDrop>();
    drop->Init(type, row, x, y);
    return drop;
  }
  // The sorting order is read from the first sprite renderer found on the object or its children,
  // so a pickup template needs at least one.
  static int32_t Order(engine::Component* c) {
    return c->gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true)->sortingOrder;
  }
};

// One kind of pickup: gold chooses between the two classes, type goes to Init, and rise is the
// height above the landing point at which it starts.
struct StartCase {
  const char* name;
  bool gold;
  int32_t type;
  float rise;
  float speed;
};

class PickupStartTest : public PickupTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PickupStartTest, StartsAboveItsLandingPointSortedIntoItsRow) {
  const StartCase& c = GetParam();
  Field f;
  engine::Component* pickup;
  float speed;
  int32_t state;
  if (c.gold) {
    auto* drop = MakeDrop(c.type, 3, 1.5f, -1);
    pickup = drop;
    speed = drop->speed;
    state = drop->state;
  } else {
    auto* sun = MakeSun(c.type, 3, 1.5f, -1);
    pickup = sun;
    speed = sun->speed;
    state = sun->state;
  }
  EXPECT_EQ(pickup->gameObject()->position(), (engine::Vec3{1.5f, -1 + c.rise, -8}));
  EXPECT_FLOAT_EQ(speed, c.speed);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(Order(pickup), 35 + 2);
}

// Rise divided by speed gives the fall time that other tests count on: 5 / 2 = 2.5 s for a falling
// sun, 1 / 2 = 0.5 s for cannon gold. With the landing point at -1, a falling sun starts at y = -1
// + 5 = 4.
INSTANTIATE_TEST_SUITE_P(Kinds, PickupStartTest,
                         ::testing::Values(StartCase{"FallingSun", false, 0, 5, 2},
                                           StartCase{"PlantSun", false, 1, 1.7f, 1},
                                           StartCase{"FallingGold", true, 0, 5, 2},
                                           StartCase{"CannonGold", true, 1, 1, 2}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PickupTest, AnUncollectedSunVanishesItsDelayAfterLanding) {
  Field f;
  battle::Sun* sun = MakeSun(0, 2, 0, 0);  // lands after 2.5 s, lies 4 s
  // The handle reads empty once the object is destroyed. The plain sun pointer does not, so it may
  // be used only while the handle still holds.
  engine::Handle<engine::GameObject> object = sun->gameObject();
  f.Run(2.45f);
  EXPECT_EQ(sun->state, 1);
  f.Run(0.1f);
  EXPECT_EQ(sun->state, 2);
  EXPECT_NEAR(object->position().y, 0, 0.001);
  f.Run(3.85f);
  ASSERT_TRUE(object);
  EXPECT_EQ(sun->state, 2);
  f.Run(0.1f);
  EXPECT_FALSE(object);
  EXPECT_EQ(f.gm->sunNumber, 300);
}

TEST_F(PickupTest, ASunIsAmongTheLivingUntilItIsGone) {
  Field f;
  // Only addresses are compared, so a sun that is already destroyed can be looked up without being
  // dereferenced.
  const auto living = [](const battle::Sun* s) {
    return std::count(battle::Sun::Living().begin(), battle::Sun::Living().end(), s);
  };
  battle::Sun* sun = MakeSun(0, 2, 0, 0);
  battle::Sun* other = MakeSun(0, 1, 1, 0);
  engine::Handle<engine::GameObject> object = sun->gameObject();
  EXPECT_EQ(living(sun), 1);
  EXPECT_EQ(living(other), 1);
  f.world.Destroy(other->gameObject());
  f.Run(0.05f);
  EXPECT_EQ(living(other), 0);
  EXPECT_EQ(living(sun), 1);
  f.Run(7.0f);  // lands and vanishes
  EXPECT_FALSE(object);
  EXPECT_EQ(living(sun), 0);
}

TEST_F(PickupTest, TouchingASunCountsFiftyOnceEvenWhileItFalls) {
  Field f;
  battle::Sun* sun = MakeSun(0, 1, 2, 0.5f);
  f.Run(1);  // still falling
  // After 1 s the sun has fallen 2 of its 5 units, so the touch goes to y = 0.5 + 5 - 2 = 3.5,
  // well above the landing point.
  const engine::Vec2 at = sun->gameObject()->position().xy();
  engine::Input::PointerDown(f.world, at);
  EXPECT_EQ(f.gm->sunNumber, 350);
  EXPECT_EQ(f.sunLabel->text, "350");
  // Collecting takes effect inside the touch itself. The collider goes off so that later touches
  // miss, and BaseOder goes off as the order changes to 80, which no longer depends on the row.
  EXPECT_EQ(sun->state, 3);
  EXPECT_FLOAT_EQ(sun->speed, 3);
  EXPECT_FALSE(sun->GetComponent<engine::CircleCollider2D>()->enabled());
  EXPECT_FALSE(sun->GetComponent<battle::BaseOder>()->enabled());
  EXPECT_EQ(Order(sun), 80);
  // More touches on the way to the counter find nothing to collect.
  engine::Input::PointerUp(f.world, at);
  f.world.Tick(manager_test::kManagerFrame);
  engine::Input::PointerDown(f.world, sun->gameObject()->position().xy());
  // A direct call goes round the disabled collider, so the sun must also remember for itself that
  // it was collected; otherwise this would add another 50.
  sun->Collect();
  EXPECT_EQ(f.gm->sunNumber, 350);
}

// The mouse rests over the lawn; a sun that falls into it is collected without the mouse
// moving, and one that lands beside it is not.
TEST_F(PickupTest, ASunFallingUnderAStillPointerIsCollected) {
  Field f;
  // The pointer moves once, before either sun exists, so the later collection cannot come from a
  // move event. Both suns need 2.5 s to land; at 2.6 s the one at x = 2 has met the pointer and
  // the one at x = 0 just lies there.
  engine::Input::PointerMove(f.world, {2, 0.5f});
  battle::Sun* beside = MakeSun(0, 2, 0, 0.5f);
  battle::Sun* sun = MakeSun(0, 1, 2, 0.5f);
  f.Run(1);
  EXPECT_EQ(sun->state, 1) << "still high above the pointer";
  EXPECT_EQ(f.gm->sunNumber, 300);
  f.Run(1.6f);
  EXPECT_EQ(sun->state, 3);
  EXPECT_EQ(f.gm->sunNumber, 350);
  EXPECT_EQ(beside->state, 2);
}

TEST_F(PickupTest, ACollectedSunFliesToTheCounterAndGoes) {
  Field f;
  battle::Sun* sun = MakeSun(1, 0, 0, 0);
  // The target is placed straight above so the flight time is known: a type 1 sun starts at y =
  // 1.7, and 3 - 1.7 = 1.3 units at speed 3 take about 0.43 s, between the two checks.
  sun->sunBar = {0, 3, -8};
  engine::Handle<engine::GameObject> object = sun->gameObject();
  sun->Collect();
  f.Run(0.4f);  // 1.3 units at speed 3
  EXPECT_TRUE(object);
  f.Run(0.1f);
  EXPECT_FALSE(object);
}

// Unlike a sun, a gold drop needs no touch: after 0.5 s of falling and 1 s on the ground it goes
// to state 3 by itself. The gold counts at that moment, and reaching the counter must not add it a
// second time.
TEST_F(PickupTest, AGoldDropAddsTenWhenItLeavesNotWhenItArrives) {
  Field f;
  battle::GoldDrop* drop = MakeDrop(1, 4, -4, -2);  // lands after 0.5 s, lies 1 s
  drop->sunBar = {-4, 1, -8};
  engine::Handle<engine::GameObject> object = drop->gameObject();
  f.Run(1.45f);
  EXPECT_EQ(drop->state, 2);
  EXPECT_EQ(f.gm->gold, 0);
  f.Run(0.1f);
  EXPECT_EQ(drop->state, 3);
  EXPECT_EQ(f.gm->gold, 10);
  EXPECT_FLOAT_EQ(drop->speed, 3);
  EXPECT_FALSE(drop->GetComponent<battle::BaseOder>()->enabled());
  EXPECT_EQ(Order(drop), 60);
  f.Run(0.9f);  // 3 units at speed 3
  EXPECT_TRUE(object);
  EXPECT_EQ(f.gm->gold, 10);
  f.Run(0.2f);
  EXPECT_FALSE(object);
  EXPECT_EQ(f.gm->gold, 10);
}

TEST_F(PickupTest, PickupsStandStillWhileTheBattleIsPaused) {
  Field f;
  battle::Sun* sun = MakeSun(0, 2, 0, 0);
  f.Run(1);
  const engine::Vec3 at = sun->gameObject()->position();
  engine::Time::SetTimeScale(0);
  // Unpaused, a sun would land and vanish within 6.5 s, so 20 s is ample to show any movement.
  f.Run(20);
  EXPECT_EQ(sun->gameObject()->position(), at);
  EXPECT_EQ(sun->state, 1);
}

// ---- HUD and wave bar -----------------------------------------------------------------

TEST_F(PickupTest, TheSunCounterShowsTheValueWithItsAnimation) {
  Field f;
  auto* counter = f.gm->GameHub->EnegyBar.Get();
  auto state = [&] { return counter->GetComponent<engine::Animator>()->GetCurrentStateName(); };
  f.gm->GameHub->UpdateEnegyBar(425);
  f.world.Tick(manager_test::kManagerFrame);
  EXPECT_EQ(f.sunLabel->text, "425");
  EXPECT_EQ(state(), "Added");
  // The argument is the new value to show, not an amount to take away: the label reads 75, not 425
  // - 75 = 350. The two calls differ in the animation they start.
  f.gm->GameHub->SubEnegy(75);
  f.world.Tick(manager_test::kManagerFrame);
  EXPECT_EQ(f.sunLabel->text, "75");
  EXPECT_EQ(state(), "Removed");
}

TEST_F(PickupTest, AHudWithoutItsLabelIsLoggedNotFatal) {
  engine::World world;
  auto* hub = world.CreateObject("Hub")->AddComponent<battle::HubManager>();
  engine::LogCapture log;
  hub->UpdateEnegyBar(5);
  EXPECT_TRUE(log.Contains("EnegyBar is not set"));
  // The second case is a step deeper: the bar object is now set but has no label, and that must be
  // logged as well instead of crashing.
  hub->EnegyBar = world.CreateObject("Bar");
  hub->SubEnegy(5);
  EXPECT_TRUE(log.Contains("no number label"));
}

struct BarCase {
  float length;
  std::vector<float> reductions;
  float fill;
  float dotX;
};

class WaveBarTest : public PickupTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(WaveBarTest, ShowsTheTimeLeftAsAFractionAndMovesItsMarker) {
  const BarCase& c = GetParam();
  Field f;
  // Odd values for y and z show that the marker moves along x only.
  f.waveBar->Dot->localPosition = {0, 7, 1};
  f.waveBar->Init(c.length);
  EXPECT_TRUE(f.waveBar->start);
  EXPECT_FLOAT_EQ(f.waveBar->maxTime, c.length);
  for (float r : c.reductions) f.waveBar->updateTime(r);
  EXPECT_NEAR(f.waveBar->Bar->fillAmount, c.fill, 1e-6);
  EXPECT_NEAR(f.waveBar->Dot->localPosition.x, c.dotX, 1e-4);
  EXPECT_FLOAT_EQ(f.waveBar->Dot->localPosition.y, 7);
  EXPECT_FLOAT_EQ(f.waveBar->Dot->localPosition.z, 1);
}

// The fill is the time left over the length, and the marker sits at 320 * fill - 160: a fill of
// 0.7 gives 64 and 0.5 gives 0. Taking 4 and 8 from 10 would leave -2, which is held at 0, and a
// length of 0 also shows an empty bar instead of dividing by zero.
INSTANTIATE_TEST_SUITE_P(Bars, WaveBarTest,
                         ::testing::Values(BarCase{100, {30}, 0.7f, 64},
                                           BarCase{100, {30, 20}, 0.5f, 0},
                                           BarCase{10, {4, 8}, 0, -160}, BarCase{0, {1}, 0, -160}));

TEST_F(PickupTest, TheWaveBarDrawsItselfFullAtItsFirstFrame) {
  Field f;
  // A stale fill is set and Init is not called, so the full bar can only come from the first
  // frame.
  f.waveBar->Bar->fillAmount = 0.2f;
  f.world.Tick(manager_test::kManagerFrame);
  EXPECT_FLOAT_EQ(f.waveBar->Bar->fillAmount, 1);
  EXPECT_FLOAT_EQ(f.waveBar->Dot->localPosition.x, 160);
}

// ---- lane end -------------------------------------------------------------------------

TEST_F(PickupTest, TheLaneEndDestroysWhatEntersOnTheMonsterLayerAndReportsADefeat) {
  Field f;
  auto* end = f.world.CreateObject("LaneEnd");
  auto* area = end->AddComponent<engine::BoxCollider2D>();
  area->isTrigger = true;
  area->size = {1, 10};
  end->AddComponent<battle::EndGame>();

  // The two objects differ only in name and layer, so the layer decides which one is destroyed.
  // They start at x = 5, outside the area, and get one tick there, so that moving them to 0 counts
  // as entering.
  auto make = [&](const char* name, const char* layer) {
    auto* o = f.world.CreateObject(name);
    o->localPosition = {5, 0, 0};
    o->layer = engine::LayerMask::NameToLayer(layer);
    o->AddComponent<engine::BoxCollider2D>()->isTrigger = true;
    return engine::Handle<engine::GameObject>(o);
  };
  auto monster = make("Monster", "Monsters");
  auto shot = make("Shot", "Default");
  f.world.Tick(manager_test::kManagerFrame);
  monster->localPosition = {0, 0, 0};
  shot->localPosition = {0, 0, 0};
  f.world.Tick(manager_test::kManagerFrame);
  EXPECT_FALSE(monster);
  EXPECT_TRUE(shot);
  EXPECT_EQ(f.gm->Phase(), battle::BattlePhase::Defeat);
  // Exactly one defeat sound shows that the shot, which entered in the same tick, reported
  // nothing.
  EXPECT_EQ(sounds, (std::vector<int32_t>{1}));
}

}  // namespace
