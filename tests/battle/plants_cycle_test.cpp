// The plants' shared firing cycle: timing, start delays and the two sight tests.
#include <gtest/gtest.h>

#include "battle/archer_flower.h"
#include "battle/bazoka_sprout.h"
#include "battle/bell_dual_gunner.h"
#include "battle/bell_flower.h"
#include "battle/blade_leaf.h"
#include "battle/blue_rose_gunner.h"
#include "battle/bow_gun_flower.h"
#include "battle/cannon_soul.h"
#include "battle/def_flower.h"
#include "battle/posion_def_flower.h"
#include "battle/rose_gunner.h"
#include "battle/sun_shine.h"
#include "plants_test_support.h"

using battle::BasePlant;
using plantstest::kFrame;
using plantstest::PlantsProbe;

namespace {

// Runs real plants against placed monsters and reads the firing cycle from the times at which
// probe shots were born. A plant sleeps, turns Active, attacks when its sight test finds a
// monster, releases the shot a fixed fraction into the attack, then reloads. The birth log is
// shared and outlives a cleared scene, so a test that reuses the world has to empty it too.
// Tolerances are given in frames because each step can only happen on a frame boundary.
class PlantCycle : public plantstest::PlantsWorld {
 protected:
  // Both templates are set before any frame runs, so they are in place by the first shot. The
  // plant class must have both fields.
  template <class T>
  T* Shooter(float x, float y, int32_t row, float reload = 1) {
    T* plant = MakePlant<T>(x, y, row, reload);
    plant->BulletPrefab = {"PlantsTestShot"};
    plant->softMuzzle = {"PlantsTestMuzzle"};
    return plant;
  }
  // Times come in order of birth, so the difference of two neighbours is the length of one cycle.
  std::vector<double> ShotTimes() {
    std::vector<double> times;
    for (auto& b : PlantsProbe::Of("shot")) times.push_back(b.at);
    return times;
  }
};

TEST_F(PlantCycle, FirstAttackAtOnceThenEveryAttackPlusReload) {
  MakeMonster(6, 0, 0);
  auto* plant = Shooter<battle::BellFlower>(0, 0, 0, 1);
  // Shots are due near 0.25, 1.75, 3.25, 4.75 and 6.25 s. The last is so close to the end that
  // frame rounding may push it out, hence only four are required.
  Run(6.3f);
  const std::vector<double> times = ShotTimes();
  ASSERT_GE(times.size(), 4u);
  EXPECT_FLOAT_EQ(plant->timeAttack, 0.5f);
  EXPECT_FLOAT_EQ(plant->timeBullet, 0.2f);
  // Active on the frame after the first, attacking on the next: the shot 0.2 s into it.
  EXPECT_NEAR(times[0], 0.2 + 3 * kFrame, 1.5 * kFrame);
  for (size_t i = 1; i < times.size(); ++i)
    EXPECT_NEAR(times[i] - times[i - 1], 0.5 + 1.0, 2.5 * kFrame) << "gap " << i;
}

TEST_F(PlantCycle, NothingInSightNothingFired) {
  Shooter<battle::BellFlower>(0, 0, 0);
  Run(3);
  EXPECT_EQ(PlantsProbe::Count("shot"), 0u);
}

TEST_F(PlantCycle, SpeedBuffOnAOneSecondReloadFiresBackToBack) {
  MakeMonster(6, 0, 0);
  auto* plant = Shooter<battle::BellFlower>(0, 0, 0, 1);
  plant->BuffSpeedValue();
  // Half of 1 is 0.5, which rounds to the even 0, so no reload is left and the 0.5 s attack alone
  // sets the pace.
  ASSERT_FLOAT_EQ(plant->timeReload, 0);
  Run(3.05f);
  const std::vector<double> times = ShotTimes();
  ASSERT_GE(times.size(), 5u);
  for (size_t i = 1; i < times.size(); ++i)
    EXPECT_NEAR(times[i] - times[i - 1], 0.5, 2.5 * kFrame) << "gap " << i;
}

// Gives each plant class a plain function whose address fits the case table. No shot templates are
// set, since only the state and timing are read.
template <class T>
BasePlant* Make(PlantCycle& t) {
  return t.MakePlant<T>(0, 0, 0);
}

// Class, shot fraction of the attack and the delay before the plant turns Active.
struct ClassCase {
  const char* name;
  BasePlant* (*make)(PlantCycle&);
  float fraction;
  float startDelay;  // 0: the frame after its first
};

TEST_F(PlantCycle, FractionsAndStartDelaysPerClass) {
  const ClassCase cases[] = {
      {"ArcherFlower", &Make<battle::ArcherFlower>, 0.7f, 0},
      {"BazokaSprout", &Make<battle::BazokaSprout>, 0.4f, 2},
      {"BellDualGunner", &Make<battle::BellDualGunner>, 0.4f, 0},
      {"BellFlower", &Make<battle::BellFlower>, 0.4f, 0},
      {"BladeLeaf", &Make<battle::BladeLeaf>, 0.2f, 0},
      {"BlueRoseGunner", &Make<battle::BlueRoseGunner>, 0.2f, 0},
      {"BowGunFlower", &Make<battle::BowGunFlower>, 0.7f, 0},
      {"DefFlower", &Make<battle::DefFlower>, 0.7f, 0},
      {"RoseGunner", &Make<battle::RoseGunner>, 0.1f, 0},
      {"PosionDefFlower", &Make<battle::PosionDefFlower>, 0.5f, 0},
      {"CannonSoul", &Make<battle::CannonSoul>, 0.4f, 0},
      {"SunShine", &Make<battle::SunShine>, 0.6f, 2},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clock and scene are both reset, so every case counts its start delay from zero with one
    // plant in the world.
    engine::Time::Reset();
    world.ClearScene();
    BasePlant* plant = c.make(*this);
    Run(kFrame);
    // The attack lasts 0.5 s, so a fraction of 0.7 puts the shot 0.35 s into it.
    EXPECT_FLOAT_EQ(plant->timeBullet, 0.5f * c.fraction);
    EXPECT_EQ(plant->state, BasePlant::State::None) << "asleep at its first frame";
    if (c.startDelay > 0) {
      // With the first frame already run, this stops one frame short of the delay, and the two
      // frames after it end one frame past it: for a delay of 2 s, 1.983 and then 2.017 s.
      Run(c.startDelay - 2 * kFrame);
      EXPECT_EQ(plant->state, BasePlant::State::None) << "still asleep just before its delay";
      Run(2 * kFrame);
    } else {
      Run(kFrame);
    }
    EXPECT_EQ(plant->state, BasePlant::State::Active);
  }
}

TEST_F(PlantCycle, FirstHitPlantsSeeAcrossLanesTheArcherNever) {
  // A monster of row 1 whose collider lies on the row-0 plants' sight lines.
  MakeMonster(6, 0, 1);
  Shooter<battle::BellFlower>(0, 0, 0);
  // The first shot comes at about 0.25 s and the next would follow at 1.75 s, so one second holds
  // exactly one.
  Run(1);
  EXPECT_EQ(PlantsProbe::Count("shot"), 1u) << "first hit compares no rows";

  world.ClearScene();
  // Clearing the scene does not empty the birth log; without this the bell's shot would count
  // against the archer.
  PlantsProbe::Births().clear();
  MakeMonster(6, 0, 1);
  Shooter<battle::ArcherFlower>(0, 0, 0);
  Run(3);
  EXPECT_EQ(PlantsProbe::Count("shot"), 0u) << "the archer sees only its own row";

  // Its own row's monster behind the stranger is seen.
  MakeMonster(8, 0, 0);
  // The archer is awake with no reload pending, so it attacks at once and shoots 0.35 s later. Its
  // second shot is more than a second further on.
  Run(1);
  EXPECT_EQ(PlantsProbe::Count("shot"), 1u);
}

TEST_F(PlantCycle, UntaggedColliderInFrontBlocksFirstHitOnly) {
  // Same row as the plants but without the monster tag, and nearer than the real target at x 7.
  MakeMonster(4, 0, 0, "Untagged");
  MakeMonster(7, 0, 0);
  auto* bell = Shooter<battle::BellFlower>(0, 0, 0);
  auto* archer = Shooter<battle::ArcherFlower>(0, 0, 0);
  archer->BulletPrefab = {"PlantsTestSlashUp"};  // tell the two plants' shots apart
  Run(2);
  // An attack would have raised this flag, so the bell never even began one.
  EXPECT_FALSE(bell->check);
  EXPECT_EQ(PlantsProbe::Count("shot"), 0u) << "blocked by the untagged collider";
  EXPECT_GE(PlantsProbe::Count("slashUp"), 1u) << "all hits looks past it";
}

TEST_F(PlantCycle, DeathStopsAttacksAndHidesTheFigureReviveResumes) {
  MakeMonster(6, 0, 0);
  auto* plant = Shooter<battle::BellFlower>(0, 0, 0);
  Run(2);
  const size_t before = PlantsProbe::Count("shot");
  // Sent by name, the way the plant's life reports a death, so the receiving method must keep this
  // exact name.
  plant->gameObject()->SendMessage("DeadthState");
  EXPECT_EQ(plant->state, BasePlant::State::Death);
  EXPECT_FALSE(plant->anim->activeSelf());
  Run(1);  // a shot already on its way may still leave
  const size_t dead = PlantsProbe::Count("shot");
  Run(3);
  EXPECT_LE(dead, before + 1);
  EXPECT_EQ(PlantsProbe::Count("shot"), dead) << "no attack while dead";
  plant->gameObject()->SendMessage("RebonState");
  EXPECT_EQ(plant->state, BasePlant::State::Active);
  EXPECT_TRUE(plant->anim->activeSelf());
  // Longer than a full 1 s reload plus the 0.2 s to the shot, so one must appear whatever was left
  // on the timer.
  Run(2);
  EXPECT_GT(PlantsProbe::Count("shot"), dead);
}

}  // namespace
