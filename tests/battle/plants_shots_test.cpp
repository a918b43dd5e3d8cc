// What each plant class creates when it fires: places, rows, damage and timings.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "battle/archer_flower.h"
#include "battle/bazoka_sprout.h"
#include "battle/bell_dual_gunner.h"
#include "battle/bell_flower.h"
#include "battle/blade_leaf.h"
#include "battle/blue_rose_gunner.h"
#include "battle/body.h"
#include "battle/bow_gun_flower.h"
#include "battle/bullet_base.h"
#include "battle/cannon_soul.h"
#include "battle/def_flower.h"
#include "battle/game_data.h"
#include "battle/heal_plants.h"
#include "battle/movement.h"
#include "battle/posion_def_flower.h"
#include "battle/rose_gunner.h"
#include "battle/sun.h"
#include "battle/sun_shine.h"
#include "engine/content.h"
#include "engine/instantiate.h"
#include "engine/sprite_renderer.h"
#include "plants_test_support.h"

using battle::BasePlant;
using plantstest::kFrame;
using plantstest::PlantsProbe;

namespace {

// Lets each plant class fire at a placed monster and checks what it created: where, in which row,
// with what damage and when. Every template carries a probe that logs its birth, so a test runs
// frames until a label shows up and then reads the log. A birth keeps the position and time of
// creation, while values read through its probe are current and need the object to be still there.
// The sun plants are checked twice, first with test templates and then with the shipped record and
// template, where suns are counted by object id instead.
constexpr float kEps = 1e-4f;

class PlantShots : public plantstest::PlantsWorld {
 public:
  // Sets the two templates most classes use; extra muzzles, launch points or effects are added by
  // the test before the first frame. The damage goes in as the base value, so a buff could still
  // be undone.
  template <class T>
  T* Shooter(float x, float y, int32_t row, int32_t damage = 33) {
    T* plant = MakePlant<T>(x, y, row);
    plant->BulletPrefab = {"PlantsTestShot"};
    plant->softMuzzle = {"PlantsTestMuzzle"};
    plant->SetDamagePerShootBase(damage);
    return plant;
  }
  // Runs to the start of the first attack; its battle time.
  double UntilAttack(BasePlant* plant) {
    // The check flag rises when an attack begins. Measuring from there leaves out start delays,
    // which differ between classes.
    return RunUntil([&] { return plant->check; });
  }
  // Reads the damage of the projectile itself. The probe's own damage field is a different thing:
  // it holds what a "SetDamage" message brought, and -1 if none came.
  static int32_t ShotDamage(const PlantsProbe::Birth& b) {
    return b.probe->GetComponent<battle::BulletBase>()->damage;
  }
};

// Compares axis by axis, so a failure names the coordinate that is off.
void ExpectAt(engine::Vec3 got, engine::Vec3 want) {
  EXPECT_NEAR(got.x, want.x, kEps);
  EXPECT_NEAR(got.y, want.y, kEps);
  EXPECT_NEAR(got.z, want.z, kEps);
}

// The same place for every class: at (1, 0.5) in row 2, which the monster of the test shares so
// that plants which compare rows see it too.
template <class T>
BasePlant* Standard(PlantShots& t) {
  return t.Shooter<T>(1, 0.5f, 2);
}

struct StandardCase {
  const char* name;
  BasePlant* (*make)(PlantShots&);
};

TEST_F(PlantShots, StandardShotFlashBehindTheStartShotAtItRowAndDamage) {
  const StandardCase cases[] = {
      {"ArcherFlower", &Standard<battle::ArcherFlower>},
      {"BazokaSprout", &Standard<battle::BazokaSprout>},
      {"BellFlower", &Standard<battle::BellFlower>},
      {"BowGunFlower", &Standard<battle::BowGunFlower>},
      {"RoseGunner", &Standard<battle::RoseGunner>},
      {"CannonSoul", &Standard<battle::CannonSoul>},
  };
  for (const StandardCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.ClearScene();
    // The log survives the cleared scene, and the counts below expect exactly one flash and one
    // shot per class.
    PlantsProbe::Births().clear();
    MakeMonster(7, 0.5f, 2);
    BasePlant* plant = c.make(*this);
    const double attack = UntilAttack(plant);
    const double fired = RunUntil([] { return PlantsProbe::Count("shot") > 0; });
    EXPECT_NEAR(fired - attack, plant->timeBullet, 1.01 * kFrame);
    const auto muzzles = PlantsProbe::Of("muzzle");
    const auto shots = PlantsProbe::Of("shot");
    ASSERT_EQ(muzzles.size(), 1u);
    ASSERT_EQ(shots.size(), 1u);
    // The plant stands at x 1 and its start point lies 0.3 ahead, at 1.3. The flash appears 0.2
    // behind that, at 1.1.
    ExpectAt(muzzles[0].position, {1.3f - 0.2f, 0.5f, 0});
    EXPECT_EQ(muzzles[0].probe->row, 2);
    EXPECT_EQ(muzzles[0].probe->damage, -1) << "a flash keeps its own damage";
    ExpectAt(shots[0].position, {1.3f, 0.5f, 0});
    EXPECT_EQ(shots[0].probe->row, 2);
    EXPECT_EQ(ShotDamage(shots[0]), 33);
  }
}

TEST_F(PlantShots, DualGunnerFiresFromBothMuzzles50MsApart) {
  MakeMonster(7, 0, 0);
  auto* plant = Shooter<battle::BellDualGunner>(0, 0, 0);
  // Both muzzles are children of the plant, and with the plant at the origin their local positions
  // are also the expected world positions.
  plant->shoot1 = world.CreateObject("Shoot1", plant->gameObject());
  plant->shoot1->localPosition = {0.4f, 0.15f, 0};
  plant->shoot2 = world.CreateObject("Shoot2", plant->gameObject());
  plant->shoot2->localPosition = {0.4f, -0.15f, 0};
  RunUntil([] { return PlantsProbe::Count("shot") >= 2; });
  const auto muzzles = PlantsProbe::Of("muzzle");
  const auto shots = PlantsProbe::Of("shot");
  ASSERT_EQ(muzzles.size(), 2u);
  ASSERT_EQ(shots.size(), 2u);
  // Unlike the standard shot, the flash sits right on the muzzle with no step back.
  ExpectAt(muzzles[0].position, {0.4f, 0.15f, 0});
  ExpectAt(shots[0].position, {0.4f, 0.15f, 0});
  ExpectAt(muzzles[1].position, {0.4f, -0.15f, 0});
  ExpectAt(shots[1].position, {0.4f, -0.15f, 0});
  EXPECT_NEAR(shots[1].at - shots[0].at, 0.05, 1.01 * kFrame);
  EXPECT_EQ(ShotDamage(shots[1]), 33);
  EXPECT_EQ(shots[1].probe->row, 0);
}

TEST_F(PlantShots, BlueRoseBurstsFourShotsScatteredAroundTheStart) {
  MakeMonster(7, 0, 1);
  Shooter<battle::BlueRoseGunner>(0, 0, 1);
  RunUntil([] { return PlantsProbe::Count("shot") >= 4; });
  // Runs on well past the 0.04 s gap, so a fifth shot of the same burst would show up in the
  // counts.
  Run(0.3f);
  const auto muzzles = PlantsProbe::Of("muzzle");
  const auto shots = PlantsProbe::Of("shot");
  ASSERT_EQ(muzzles.size(), 4u);
  ASSERT_EQ(shots.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    for (const auto* b : {&muzzles[i], &shots[i]}) {
      // The scatter is centred on the start point at x 0.3 and reaches 0.05 along the lane and 0.1
      // across it.
      EXPECT_LE(std::abs(b->position.x - 0.3f), 0.05f + kEps);
      EXPECT_LE(std::abs(b->position.y), 0.1f + kEps);
      EXPECT_EQ(b->probe->row, 1);
    }
    EXPECT_FALSE(muzzles[i].position == shots[i].position) << "separate draws";
    EXPECT_EQ(ShotDamage(shots[i]), 33);
    if (i > 0) {
      // 0.04 s is 2.4 frames, so the measured gaps come out as whole frames around it; the
      // tolerance of one frame covers that.
      EXPECT_NEAR(shots[i].at - shots[i - 1].at, 0.04, 1.01 * kFrame);
    }
  }
}

TEST_F(PlantShots, BladeLeafCutsTwiceOnlyTheFirstSlashHurts) {
  MakeMonster(7, 0, 3);
  auto* plant = MakePlant<battle::BladeLeaf>(0, 0, 3);
  plant->BulletPrefab = {"PlantsTestShot"};
  // The second slash has its own template and label, so the two cuts can be told apart in the log.
  plant->BulletPrefabUp = {"PlantsTestSlashUp"};
  plant->SetDamagePerShootBase(40);
  RunUntil([] { return PlantsProbe::Count("shot") > 0; });
  auto first = PlantsProbe::Of("shot")[0];
  EXPECT_LE(std::abs(first.position.x - 0.3f), 0.1f + kEps);
  // The first cut leans upward, from 0.1 below to 0.15 above the start; the second mirrors this,
  // from 0.15 below to 0.1 above.
  EXPECT_GE(first.position.y, -0.1f - kEps);
  EXPECT_LE(first.position.y, 0.15f + kEps);
  EXPECT_EQ(first.probe->row, 3);
  EXPECT_EQ(ShotDamage(first), 40);
  EXPECT_EQ(first.probe->damage, 40) << "also told \"SetDamage\", for an area-effect slash";
  // Stops a frame before the slash's 0.17 s are over; the two frames that follow carry it past the
  // end. The second slash is checked the same way against 0.2 s.
  Run(0.17f - kFrame);
  EXPECT_TRUE(first.probe) << "the slash lasts 0.17 s";
  Run(2 * kFrame);
  EXPECT_FALSE(first.probe);

  const double second = RunUntil([] { return PlantsProbe::Count("slashUp") > 0; });
  // Measured from the birth of the first slash, not from its end.
  EXPECT_NEAR(second - first.at, 0.5, 1.01 * kFrame);
  auto up = PlantsProbe::Of("slashUp")[0];
  EXPECT_LE(std::abs(up.position.x - 0.3f), 0.15f + kEps);
  EXPECT_GE(up.position.y, -0.15f - kEps);
  EXPECT_LE(up.position.y, 0.1f + kEps);
  EXPECT_EQ(up.probe->row, -1) << "no row for the second slash";
  EXPECT_EQ(up.probe->damage, -1) << "no damage either";
  Run(0.2f - kFrame);
  EXPECT_TRUE(up.probe);
  Run(2 * kFrame);
  EXPECT_FALSE(up.probe);
}

TEST_F(PlantShots, DefFlowerHitsWithItsFlashAlone) {
  MakeMonster(7, 0.2f, 4);
  auto* plant = Shooter<battle::DefFlower>(2, 0.2f, 4, 55);
  RunUntil([] { return PlantsProbe::Count("muzzle") > 0; }, 3);
  // Time for a projectile to appear after the flash, so that counting none means something.
  Run(1);
  EXPECT_EQ(PlantsProbe::Count("shot"), 0u) << "no projectile";
  const auto flash = PlantsProbe::Of("muzzle").at(0);
  // Start point at 2 + 0.3, then 0.2 back, which makes 2.1.
  ExpectAt(flash.position, {2.3f - 0.2f, 0.2f, 0});
  EXPECT_EQ(flash.probe->row, 4);
  // With no projectile to carry it, the damage is sent to the flash itself, where the other
  // classes leave the -1.
  EXPECT_EQ(flash.probe->damage, 55);
  EXPECT_TRUE(plant->timeBullet > 0);
}

class LobbedShot : public PlantShots {
 public:
  battle::PosionDefFlower* Lobber() {
    auto* plant = Shooter<battle::PosionDefFlower>(0, 0, 0);
    // The lobbed shot and its flash both start from this child, not from the usual start point.
    plant->Expo = world.CreateObject("Expo", plant->gameObject());
    plant->Expo->localPosition = {0.2f, 0.5f, 0};
    return plant;
  }
  // Only the reported speed matters for the aim. As the monster does not move, the expected
  // landing place can be worked out from where it was put.
  static void Walks(engine::GameObject* monster, float speed) {
    auto* walk = monster->AddComponent<battle::Movement>();
    walk->basicSpeed = speed;
    walk->speed = speed;  // standing still (isMove off) but reporting its walking speed
  }
};

TEST_F(LobbedShot, RetargetsToWhereTheMonsterWillBe) {
  engine::GameObject* monster = MakeMonster(6, 0.25f, 0);
  Walks(monster, 1.5f);
  Lobber();
  engine::LogCapture log;
  RunUntil([] { return PlantsProbe::Count("shot") > 0; });
  const auto shot = PlantsProbe::Of("shot").at(0);
  const auto flash = PlantsProbe::Of("muzzle").at(0);
  ExpectAt(flash.position, {0.2f, 0.5f, 0});
  ExpectAt(shot.position, {0.2f, 0.5f, 0});
  EXPECT_EQ(ShotDamage(shot), 33);
  // The shot is moved over its target 1.4 s after launch. This stops a frame before, and the two
  // frames below go just past it.
  Run(1.4f - kFrame);
  auto* ball = shot.probe->GetComponent<battle::BulletBase>();
  EXPECT_FALSE(ball->isBack) << "still on its launch path";
  Run(2 * kFrame);
  // The monster is at x 6 and reports 1.5 units per second, so in 1.4 s it would walk 2.1 to the
  // left, to 3.9.
  EXPECT_NEAR(shot.probe->gameObject()->position().x, 6 - 1.5f * 1.4f, kEps);
  EXPECT_NEAR(shot.probe->gameObject()->position().y, 0.5f, kEps) << "keeps its height";
  EXPECT_TRUE(ball->isBack);
  // The monster's own height, which the shot takes over as its lower limit.
  EXPECT_FLOAT_EQ(ball->limitY, 0.25f);
  EXPECT_TRUE(log.Contains("Check :" + monster->name));
  EXPECT_TRUE(log.Contains("Check :" + monster->name + "_0.25"));
}

TEST_F(LobbedShot, BodyPartTargetAimsAtTheMonsterItself) {
  engine::GameObject* beast = world.CreateObject("Beast");
  beast->localPosition = {5, 0.3f, 0};
  Walks(beast, 1);
  engine::GameObject* rig = world.CreateObject("Rig", beast);
  engine::GameObject* part = MakeMonster(1, -0.3f, 0);  // at (6, 0) once under the rig
  // Keeps the local position, so (1, -0.3) under a beast at (5, 0.3) ends up at (6, 0), on the
  // plant's sight line.
  part->SetParent(rig, false);
  // Marks the collider as a part of a larger monster. The speed sits on the beast two levels up,
  // so the aim has to climb there.
  part->AddComponent<battle::Body>();
  Lobber();
  RunUntil([] { return PlantsProbe::Count("shot") > 0; });
  Run(1.4f + kFrame);
  const auto shot = PlantsProbe::Of("shot").at(0);
  // Aimed from the beast's x of 5, giving 3.6. Starting from the part that was seen would give
  // 4.6.
  EXPECT_NEAR(shot.probe->gameObject()->position().x, 5 - 1 * 1.4f, kEps);
  EXPECT_FLOAT_EQ(shot.probe->GetComponent<battle::BulletBase>()->limitY, 0.3f);
}

TEST_F(LobbedShot, TargetGoneInFlightLeavesTheShotAsLaunched) {
  engine::GameObject* monster = MakeMonster(6, 0.25f, 0);
  Walks(monster, 1.5f);
  Lobber();
  RunUntil([] { return PlantsProbe::Count("shot") > 0; });
  // Destroyed after the launch but before the 1.4 s are up. The retarget must then do nothing, so
  // the shot stays at its launch point and isBack stays off.
  engine::Destroy(monster);
  Run(2);
  const auto shot = PlantsProbe::Of("shot").at(0);
  ExpectAt(shot.probe->gameObject()->position(), {0.2f, 0.5f, 0});
  EXPECT_FALSE(shot.probe->GetComponent<battle::BulletBase>()->isBack);
}

TEST_F(PlantShots, CannonFiresOnceUntilReloaded) {
  MakeMonster(7, 0, 2);
  auto* cannon = Shooter<battle::CannonSoul>(-1, 0, 2);
  cannon->reloadEffect = {"PlantsTestEffect"};
  Run(5);
  EXPECT_EQ(PlantsProbe::Count("shot"), 1u);
  // Mind the sense of this flag: it is true while the cannon is spent and goes false once it is
  // ready again. The check flag stays up as well until then.
  EXPECT_TRUE(cannon->reloaded);
  EXPECT_TRUE(cannon->check);
  auto* figure = cannon->anim->GetComponent<engine::SkeletonAnimation>();
  EXPECT_EQ(figure->CurrentAnimationName(), "spent");

  const double asked = engine::Time::time();
  cannon->ReloadCanon();
  const double effectAt = RunUntil([] { return PlantsProbe::Count("effect") > 0; });
  EXPECT_NEAR(effectAt - asked, 0.1, 1.01 * kFrame);
  const auto effect = PlantsProbe::Of("effect").at(0);
  ExpectAt(effect.position, {-1.2f, 0, 0});
  EXPECT_EQ(effect.probe->row, 2);
  // From the request it takes 0.1 s to the effect and 0.3 s until ready. The wider tolerance
  // allows for two waits that each round to a frame.
  const double readyAt = RunUntil([&] { return !cannon->reloaded; });
  EXPECT_NEAR(readyAt - asked, 0.3, 2.01 * kFrame);
  // The timer is set half a second short of a full reload, so the cannon does not fire in the
  // moment it is ready.
  EXPECT_NEAR(cannon->timer, cannon->timeReload - 0.5f, 1e-6);
  EXPECT_FALSE(cannon->check);
  EXPECT_EQ(figure->CurrentAnimationName(), "idle");
  // Half a second of reload left, then the second shot.
  const double again = RunUntil([] { return PlantsProbe::Count("shot") > 1; });
  // 0.5 s of reload and 0.2 s into the attack, about 0.7 s in all.
  EXPECT_NEAR(again - readyAt, 0.5 + cannon->timeBullet, 2.01 * kFrame);
  Run(5);
  // The second shot leaves the cannon spent again, so five more seconds add nothing.
  EXPECT_EQ(PlantsProbe::Count("shot"), 2u);
}

class SunMaker : public plantstest::PlantsWorld {
 public:
  // A sun plant at (2, 1) in row 3 with a reload of 1 s and a hidden glow. The figure's sorting
  // order is set to 37, so the glow is expected one above it.
  battle::SunShine* Maker() {
    auto* plant = MakePlant<battle::SunShine>(2, 1, 3, 1);
    plant->sunPrefab = {"PlantsTestSun"};
    plant->SetDamagePerShootBase(20);
    engine::GameObject* glow = world.CreateObject("Glow", plant->gameObject());
    glow->AddComponent<engine::SpriteRenderer>();
    glow->SetActive(false);
    plant->effect = glow;
    plant->anim->GetComponent<engine::SkeletonAnimation>()->sortingOrder = 37;
    return plant;
  }
};

TEST_F(SunMaker, OneSunPerCycleAtThePlantFirstAReloadAfterWaking) {
  auto* plant = Maker();
  const double first = RunUntil([] { return PlantsProbe::Count("sun") > 0; });
  // Awake 2 s after its first frame, a full reload, then 0.6 of the glow.
  EXPECT_NEAR(first, 2 + 1 + 0.3, 3.01 * kFrame);
  auto sun = PlantsProbe::Of("sun").at(0).probe->GetComponent<battle::Sun>();
  EXPECT_EQ(sun->type, 1);
  EXPECT_EQ(sun->row, 3);
  EXPECT_FLOAT_EQ(sun->moveToX, 2);
  EXPECT_FLOAT_EQ(sun->moveToY, 1);
  // Subtracting how late the first sun was makes the run end at 7.1 s in any case. Suns are due at
  // 3.3, 4.8 and 6.3 s, and the next only at 7.8 s.
  Run(3.8f - static_cast<float>(first - 3.3));  // to 7.1 s: two more cycles of 1.5 s
  EXPECT_EQ(PlantsProbe::Count("sun"), 3u);
  EXPECT_FALSE(plant->effect->activeSelf());
}

TEST_F(SunMaker, GlowShowsOverTheFigureDuringTheCycle) {
  auto* plant = Maker();
  RunUntil([&] { return plant->check; });
  EXPECT_TRUE(plant->effect->activeSelf());
  EXPECT_EQ(plant->effect->GetComponent<engine::SpriteRenderer>()->sortingOrder, 38);
  // The glow lasts as long as the 0.5 s attack, and the flag drops with it.
  Run(0.5f + kFrame);
  EXPECT_FALSE(plant->effect->activeSelf());
  EXPECT_FALSE(plant->check);
}

TEST_F(SunMaker, PowerBuffMakesTwoSunsTheSecondBesideThePlant) {
  auto* plant = Maker();
  plant->BuffDamageValue();
  // Stops on the frame of the first sun. Finding two in the log right after it shows that both are
  // made together.
  RunUntil([] { return PlantsProbe::Count("sun") > 0; });
  const auto suns = PlantsProbe::Of("sun");
  ASSERT_EQ(suns.size(), 2u);
  auto* second = suns[1].probe->GetComponent<battle::Sun>();
  // The second sun lands up to 0.5 to either side of the plant and 0.3 below it.
  EXPECT_LE(std::abs(second->moveToX - 2), 0.5f + kEps);
  EXPECT_NEAR(second->moveToY, 1 - 0.3f, kEps);
  plant->DefaultDamageValue();
  // One cycle is 1.5 s, so this covers exactly one more sun.
  Run(1.6f);
  EXPECT_EQ(PlantsProbe::Count("sun"), 3u) << "one again without the buff";
}

}  // namespace

// The sun plant as it ships: its own record and template, buffed as the power item does.
class ShippedSunMaker : public plantstest::PlantsWorld {
 public:
  // The root is switched after the base set-up, so the shipped content is what gets read. The game
  // data is dropped here and again in TearDown, so records do not pass between this test and
  // others.
  void SetUp() override {
    PlantsWorld::SetUp();
    engine::Content::SetRoot(BW_CONTENT_DIR);
    battle::GameData::Reset();
  }
  void TearDown() override { battle::GameData::Reset(); }

  // Every sun seen so far, by object id.
  size_t SunsMade() {
    // Shipped suns carry no probe, so their ids are gathered on each call. A sun that has since
    // vanished still counts, but one that came and went between two calls is missed, which is why
    // the waits below poll it every frame.
    for (battle::Sun* sun : world.FindObjectsOfType<battle::Sun>())
      seen_.insert(sun->gameObject()->GetInstanceID());
    return seen_.size();
  }

 private:
  std::set<int64_t> seen_;
};

TEST_F(ShippedSunMaker, PowerBuffMakesTwoSunsACycle) {
  battle::SunShine* plant = nullptr;
  for (const battle::Plant& record : battle::GameData::Plants().plants) {
    // The table is searched by component, not by id or name: each record's template is created in
    // turn and removed again unless it holds a SunShine.
    engine::GameObject* o = engine::Instantiate(record.PlantPrefab, {0, 0.3f, 0});
    ASSERT_NE(o, nullptr) << record.PlantPrefab.name;
    if (auto* maker = o->GetComponent<battle::SunShine>()) {
      // Applied before any frame runs, so the plant starts with the reload of its record.
      maker->SetPlantData(record);
      plant = maker;
      break;
    }
    engine::Destroy(o);
  }
  ASSERT_NE(plant, nullptr) << "no sun plant in the shipped plant table";
  auto* life = plant->GetComponent<battle::HealPlants>();
  ASSERT_NE(life, nullptr);
  const float reload = plant->timeReload;
  // The limit leaves room beyond the reload for the 2 s start delay and the part of the glow
  // before the sun.
  RunUntil([&] { return SunsMade() > 0; }, reload + 5);
  ASSERT_EQ(SunsMade(), 1u) << "one sun a cycle without the buff";
  // Buffed while it recharges: the next cycle falls inside the buff.
  Run(2);
  life->BuffPower();
  RunUntil([&] { return SunsMade() > 1; }, reload + 2);
  // One more frame, so a second sun that only becomes visible after the first is counted too. One
  // sun from the plain cycle and two from the buffed one make three.
  world.Tick(kFrame);
  EXPECT_EQ(SunsMade(), 3u) << "the buffed cycle makes two suns";
}
