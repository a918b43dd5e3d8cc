// Plant life: health, shield, the revive ring, death and the two buffs.
#include <gtest/gtest.h>

#include "battle/bell_flower.h"
#include "battle/cell.h"
#include "battle/game_sound.h"
#include "plants_test_support.h"

using battle::BasePlant;
using battle::HealPlants;
using plantstest::kFrame;
using plantstest::PlantsProbe;

namespace {

// Checks the buff arithmetic on bare plants, then a plant's whole life in a world: hits, shield,
// death, revival and timed buffs. HealPlants takes the damage and passes death and revival on to
// the plant, which changes state and hides or shows its figure, while the cell stays taken until a
// final death is over. The fixture gives the plant, its cell and its visuals to one HealPlants and
// records sounds and probe births. Times are measured from the hit that kills, so the order of
// hits and frames in each test matters.
TEST(PlantBuffs, RoundingHalvesToEven) {
  struct ReloadCase {
    float base;
    float buffed;
  };
  // The buffed reload is half the base, rounded to a whole number with ties going to the even one:
  // 3 gives 1.5 and so 2, 5 gives 2.5 and also 2, 7 gives 3.5 and so 4.
  const ReloadCase reloads[] = {{1, 0}, {3, 2}, {1.5f, 1}, {2, 1}, {5, 2}, {7, 4}, {0.5f, 0}};
  for (const ReloadCase& c : reloads) {
    SCOPED_TRACE(c.base);
    battle::BellFlower plant;
    plant.SetTimeReloadBase(c.base);
    plant.BuffSpeedValue();
    EXPECT_FLOAT_EQ(plant.timeReload, c.buffed);
    plant.DefaultSpeedValue();
    EXPECT_FLOAT_EQ(plant.timeReload, c.base);
  }
  struct DamageCase {
    int32_t base;
    int32_t buffed;
  };
  // The buffed damage is one and a half times the base with the same tie rule: 15 gives 22.5 and
  // so 22, while 25 gives 37.5 and so 38.
  const DamageCase damages[] = {{20, 30}, {1, 2}, {3, 4}, {5, 8}, {15, 22}, {25, 38}, {0, 0}};
  for (const DamageCase& c : damages) {
    SCOPED_TRACE(c.base);
    battle::BellFlower plant;
    plant.SetDamagePerShootBase(c.base);
    plant.BuffDamageValue();
    EXPECT_EQ(plant.damagePerShoot, c.buffed);
    plant.DefaultDamageValue();
    EXPECT_EQ(plant.damagePerShoot, c.base);
  }
}

class PlantLife : public plantstest::PlantsWorld {
 public:
  void SetUp() override {
    PlantsWorld::SetUp();
    // The callback captures this fixture, so TearDown has to remove it before the fixture is gone.
    battle::GameSoundPlayer::SetPlayer([this](int32_t s) { sounds.push_back(s); }, {});
    cellObject = world.CreateObject("Cell");
    cell = cellObject->AddComponent<battle::Cell>();
    cell->hasPlant = true;
    plant = MakePlant<battle::BellFlower>(1, 2, 3);
    plant->cell = cell;
    life = plant->GetComponent<HealPlants>();
    battle::Plant record;
    record.health = 100;
    record.damage = 20;
    record.delay = 1;
    plant->SetPlantData(record);
    // Makes a hidden child of the plant with a probe on it. Being hidden at first, it shows by its
    // active flag when the life component raises it, and the probe notes the row it was sorted
    // into.
    auto visual = [&](const char* name) {
      engine::GameObject* v = world.CreateObject(name, plant->gameObject());
      v->AddComponent<PlantsProbe>()->label = name;
      v->SetActive(false);
      return v;
    };
    life->shell = visual("shell");
    life->ring = visual("ring");
    life->powerEffect = visual("power");
    life->speedEffect = visual("speed");
    // Two templates with different probe labels, so the death burst is counted as "effect" and the
    // revive burst as "slashUp".
    life->deadEffect = {"PlantsTestEffect"};
    life->rebonEffect = {"PlantsTestSlashUp"};
    // One frame, so the plant and its life have started before a test deals damage.
    Run(kFrame);
  }
  void TearDown() override { battle::GameSoundPlayer::SetPlayer({}, {}); }

  std::vector<int32_t> sounds;
  engine::GameObject* cellObject = nullptr;
  battle::Cell* cell = nullptr;
  battle::BellFlower* plant = nullptr;
  HealPlants* life = nullptr;
};

TEST_F(PlantLife, RecordGivesHealthAndAShieldAsStrong) {
  EXPECT_EQ(life->basicHealth, 100);
  EXPECT_EQ(life->CurrentHealth(), 100);
  EXPECT_EQ(life->basicSeld, 100);
  EXPECT_EQ(life->currentSeld, 100);
  EXPECT_FALSE(life->hasSeld) << "the shield is only raised by its magic item";
  life->TakenDamage(30);
  EXPECT_EQ(life->CurrentHealth(), 70);
}

TEST_F(PlantLife, ShieldTakesTheWholeHitAndBreaks) {
  life->ReloadSeld();
  EXPECT_TRUE(life->hasSeld);
  EXPECT_TRUE(life->shell->activeSelf());
  EXPECT_EQ(life->shell->GetComponent<PlantsProbe>()->row, 3) << "sorted into the plant's row";
  life->TakenDamage(40);
  EXPECT_EQ(life->currentSeld, 60);
  // Only 60 of shield is left against 250. The other 190 is dropped and does not carry over to
  // health, which stays at 100.
  life->TakenDamage(250);
  EXPECT_EQ(life->CurrentHealth(), 100) << "what the shield cannot hold is lost";
  EXPECT_FALSE(life->hasSeld);
  EXPECT_EQ(life->currentSeld, 0);
  EXPECT_FALSE(life->shell->activeSelf());
  EXPECT_FALSE(life->isDead);
  life->TakenDamage(30);
  EXPECT_EQ(life->CurrentHealth(), 70);
}

TEST_F(PlantLife, DeathWithoutRingFreesTheCellAfterAboutASecond) {
  // Raised and taken away again, so the hit that follows must reach health directly.
  life->ReloadSeld();
  life->RemoveSeld();
  // More than the 100 health there is; the result stops at 0 and does not go negative.
  life->TakenDamage(150);
  EXPECT_EQ(life->CurrentHealth(), 0);
  EXPECT_TRUE(life->isDead);
  EXPECT_EQ(sounds, (std::vector<int32_t>{3}));
  EXPECT_EQ(plant->state, BasePlant::State::Death) << "told \"DeadthState\"";
  EXPECT_FALSE(plant->anim->activeSelf());
  life->TakenDamage(10);
  EXPECT_EQ(life->CurrentHealth(), 0) << "damage while dying is ignored";

  // A handle, so it can be seen to go empty when the plant is destroyed.
  engine::Handle<engine::GameObject> body = plant->gameObject();
  // The burst is due 0.1 s after the hit; the extra frame allows for rounding.
  Run(0.1f + kFrame);
  ASSERT_EQ(PlantsProbe::Count("effect"), 1u);
  const auto burst = PlantsProbe::Of("effect")[0];
  EXPECT_NEAR(burst.position.x, 1, 1e-5);
  EXPECT_NEAR(burst.position.y, 2, 1e-5);
  EXPECT_EQ(burst.probe->row, 3);
  Run(0.95f);
  EXPECT_TRUE(cell->hasPlant) << "still taken 1.05 s after the hit";
  EXPECT_TRUE(body);
  Run(0.1f);
  EXPECT_FALSE(cell->hasPlant) << "free about 1.1 s after the hit";
  EXPECT_FALSE(body);
  EXPECT_EQ(PlantsProbe::Count("slashUp"), 0u) << "no revive burst";
}

TEST_F(PlantLife, RingRevivesOnceAfterTheTimeline) {
  life->CreateRingRebon();
  life->CreateRingRebon();  // a second ring changes nothing
  EXPECT_TRUE(life->hasRebon);
  EXPECT_TRUE(life->ring->activeSelf());
  EXPECT_EQ(life->ring->GetComponent<PlantsProbe>()->row, 3);
  life->ReloadSeld();
  // Exactly as much as the shield holds: it breaks with nothing left over and health is still
  // full, so a second hit is needed to kill.
  life->TakenDamage(100);  // breaks the shield
  life->TakenDamage(100);  // kills
  ASSERT_TRUE(life->isDead);
  EXPECT_FALSE(life->ring->activeSelf());
  EXPECT_FALSE(life->shell->activeSelf());
  const double died = engine::Time::time();

  // After the death come the burst at 1.1 s, the standing figure at 1.2 s and the end of the
  // revival at 2.4 s. Each wait starts where the last one stopped, but every time is compared with
  // the moment of death.
  const double revivedBurst = RunUntil([] { return PlantsProbe::Count("slashUp") > 0; });
  EXPECT_NEAR(revivedBurst - died, 1.1, 1.01 * kFrame);
  EXPECT_EQ(PlantsProbe::Of("slashUp")[0].probe->row, 3);
  const double standing = RunUntil([&] { return plant->state == BasePlant::State::Active; });
  EXPECT_NEAR(standing - died, 1.2, 1.01 * kFrame);
  EXPECT_TRUE(plant->anim->activeSelf());
  EXPECT_EQ(plant->anim->GetComponent<engine::SkeletonAnimation>()->CurrentAnimationName(), "idle");
  // Falls between standing up at 1.2 s and settling at 2.4 s. The plant is already Active here, so
  // isDead and not the state decides whether damage counts.
  life->TakenDamage(50);
  EXPECT_EQ(life->CurrentHealth(), 0) << "still ignoring damage until the revive settles";
  const double settled = RunUntil([&] { return !life->isDead; });
  EXPECT_NEAR(settled - died, 2.4, 1.01 * kFrame);
  EXPECT_EQ(life->CurrentHealth(), 100);
  EXPECT_FALSE(life->hasRebon);
  EXPECT_FALSE(life->hasSeld);
  EXPECT_TRUE(cell->hasPlant);

  // The ring is spent: the next death is final.
  life->TakenDamage(100);
  // Past the 1.1 s at which a plant without a ring frees its cell.
  Run(1.2f);
  EXPECT_FALSE(cell->hasPlant);
  // The one counted is the burst of the first revival; the log was not cleared.
  EXPECT_EQ(PlantsProbe::Count("slashUp"), 1u);
}

TEST_F(PlantLife, BuffUsedAgainLastsItsFullTimeFromTheLatestUse) {
  life->BuffPower();
  EXPECT_EQ(plant->damagePerShoot, 30);
  EXPECT_TRUE(life->powerEffect->activeSelf());
  EXPECT_EQ(life->powerEffect->GetComponent<PlantsProbe>()->row, 3);
  Run(5);
  // Starts the 10 s anew. The end set by the first use would have come at 10 s and must not cut
  // the buff short; it now ends at 15 s, between the checks at 14.9 and 15.1 s.
  life->BuffPower();
  Run(9.9f);
  EXPECT_EQ(plant->damagePerShoot, 30) << "14.9 s after the first use, 9.9 s after the second";
  EXPECT_TRUE(life->powerEffect->activeSelf());
  Run(0.2f);
  EXPECT_EQ(plant->damagePerShoot, 20);
  EXPECT_FALSE(life->powerEffect->activeSelf());
}

TEST_F(PlantLife, SpeedBuffHalvesTheReloadForItsTime) {
  // Replaces the record's 1 s, which the buff would take down to 0. Half of 3 is 1.5, which rounds
  // to 2.
  plant->SetTimeReloadBase(3);
  life->BuffSpeed();
  EXPECT_FLOAT_EQ(plant->timeReload, 2);
  EXPECT_TRUE(life->speedEffect->activeSelf());
  life->BuffPower();  // the two buffs run independently
  // Just past the 10 s both buffs last, so each must have put back its own base value.
  Run(10.1f);
  EXPECT_FLOAT_EQ(plant->timeReload, 3);
  EXPECT_EQ(plant->damagePerShoot, 20);
  EXPECT_FALSE(life->speedEffect->activeSelf());
}

}  // namespace
