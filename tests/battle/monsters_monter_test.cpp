// Ordinary monsters and their parts: walking, stopping at plants of their own lane, biting,
// dying once, shields, weapons and motion.

#include <gtest/gtest.h>

#include "battle/monter_attack.h"
#include "battle/monter_base.h"
#include "battle/movement.h"
#include "battle/seld.h"
#include "battle/weapon.h"
#include "engine/input.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/skeleton_animation.h"
#include "monsters_test_support.h"

using battle::MonterBase;
using battle::MonterState;
using monsters_test::LaneY;

namespace {

// Takes monsters through walking, stopping, biting and dying in a ticked world and compares state,
// animation, speed and plant health at chosen moments. Spawn builds a monster from the template,
// gives it a row and a record and starts its walk; UntilIdle then ticks until it stops at a plant,
// and the timed checks count from there. Health reaching zero starts the death, which the battle
// manager hears of two seconds later. A second fixture covers shields on a hand-built monster, and
// the last tests use weapons and movement without a monster.
class Monsters : public monsters_test::Field {
 protected:
  // A monster of the fixture template in a lane, given its record and set walking.
  MonterBase* Spawn(float x, int32_t row, int32_t damage = 25, float delay = 1, float speed = 2) {
    engine::GameObject* o =
        engine::Instantiate(engine::TemplateRef{"MonMonter"}, engine::Vec3{x, LaneY(row), 0});
    SetRow(o, row);
    auto* monter = o->GetComponent<MonterBase>();
    battle::Monter record;
    record.healthBasic = 200;
    record.damageBasic = damage;
    record.delayAttack = delay;
    record.speedBasic = speed;
    // The record comes before the walk because it supplies the speed, the damage and the pause
    // between bites that walking and biting rely on.
    monter->SetData(record);
    monter->SetWalk();
    return monter;
  }
  static std::string Playing(MonterBase* m) {
    return m->anim->GetComponent<engine::SkeletonAnimation>()->CurrentAnimationName();
  }
  static bool Looping(MonterBase* m) {
    auto entry = m->anim->GetComponent<engine::SkeletonAnimation>()->animationState().GetCurrent(0);
    // With nothing playing on track 0 there is no entry, and the answer is false instead of a null
    // access.
    return entry && entry->loop;
  }
  // Frames until the monster stands at a plant; the time it took.
  double UntilIdle(MonterBase* m, double limit = 10) {
    double t = 0;
    // The loop also ends at the limit, so returning does not prove that the monster stopped; a
    // test that depends on it has to check the state. A monster that is already idle gives 0
    // without a tick.
    while (m->state != MonterState::Idle && t < limit) {
      world.Tick(monsters_test::kDt);
      t += monsters_test::kDt;
    }
    return t;
  }
};

TEST_F(Monsters, RecordSetsSpeedHealthPauseAndDamage) {
  // All three values differ from Spawn's defaults, so a field that ignored the record would be
  // noticed. They are read without a tick, as the record takes effect at once.
  MonterBase* m = Spawn(8, 1, 30, 1.5f, 0.7f);
  auto* movement = m->GetComponent<battle::Movement>();
  EXPECT_FLOAT_EQ(movement->basicSpeed, 0.7f);
  EXPECT_EQ(m->GetComponent<battle::MonterHealth>()->maxHealth, 200);
  EXPECT_FLOAT_EQ(m->timeLoad, 1.5f);
  EXPECT_FLOAT_EQ(m->timeLoadBase, 1.5f);
  EXPECT_EQ(m->damage, 30);
  EXPECT_EQ(m->damageBase, 30);
  // Lengths come from the figure: attack 0.6 s, bite at half of it, death 1 s.
  EXPECT_FLOAT_EQ(m->timeAttackAnimation, 0.6f);
  EXPECT_FLOAT_EQ(m->timeHitEffect, 0.3f);
  EXPECT_FLOAT_EQ(m->timeDead, 1.0f);
}

TEST_F(Monsters, CollisionBoxIsOffUntilATenthOfASecondAfterSetWalk) {
  MonterBase* m = Spawn(8, 1);
  auto* box = m->GetComponent<engine::Collider2D>();
  // With this frame the checks fall at about 0.02, 0.07 and 0.14 s, on both sides of the tenth of
  // a second.
  world.Tick(monsters_test::kDt);
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(m->state, MonterState::None);
  Run(0.05);
  EXPECT_FALSE(box->enabled());
  Run(0.07);
  EXPECT_TRUE(box->enabled());
  EXPECT_EQ(m->state, MonterState::Walk);
  EXPECT_EQ(Playing(m), "walk");
  EXPECT_TRUE(Looping(m));
  // The pause timer is already full when walking begins, which is why the first bite needs no
  // wait.
  EXPECT_FLOAT_EQ(m->timer, m->timeLoad);
  const float x = m->gameObject()->position().x;
  Run(0.5);
  // Speed 2 for half a second is one unit to the left. The tolerance allows for about one frame of
  // 2 / 60 = 0.033.
  EXPECT_NEAR(m->gameObject()->position().x, x - 1.0f, 0.05f);
}

TEST_F(Monsters, StopsOnlyAtAPlantOfItsOwnRow) {
  // A row-0 plant drawn on row 1's line, then a row-1 plant further left.
  Plant("Neighbour", 5, LaneY(1), 0);
  Plant("Blocker", 1, LaneY(1), 1);
  MonterBase* m = Spawn(8, 1);
  // The walk from 8 to 2.4 takes about 3 s, well inside the 10 s limit, and leads straight through
  // the neighbour at 5.
  UntilIdle(m);
  ASSERT_EQ(m->state, MonterState::Idle);
  // The sight line is one unit long; the blocker's box starts at x 1.4.
  EXPECT_NEAR(m->gameObject()->position().x, 2.4f, 0.05f);
  EXPECT_FLOAT_EQ(m->GetComponent<battle::Movement>()->speed, 0);
  const float x = m->gameObject()->position().x;
  Run(0.5);
  EXPECT_FLOAT_EQ(m->gameObject()->position().x, x);
}

TEST_F(Monsters, BitesAtTheHitFractionOfTheAttackAndThenWaitsItsPause) {
  engine::GameObject* plant = Plant("Blocker", 1, LaneY(2), 2, 100);
  MonterBase* m = Spawn(4, 2, 25, 1);
  UntilIdle(m);
  // The first bite starts at once: the pause was already counted while walking.
  world.Tick(monsters_test::kDt);
  EXPECT_TRUE(m->checkHit);
  EXPECT_EQ(Playing(m), "attack");
  EXPECT_FALSE(Looping(m));
  // Counted from the start of the bite, the checks fall at about 0.27, 0.37, 0.67, 1.82 and 1.97
  // s. They enclose the hit at 0.3, the end at 0.6 and the second hit at 0.6 + 1 + 0.3 = 1.9.
  Run(0.25);
  EXPECT_EQ(PlantHealth(plant), 100);
  Run(0.1);  // the bite lands at 0.3 s
  EXPECT_EQ(PlantHealth(plant), 75);
  Run(0.3);  // the attack ends at 0.6 s
  EXPECT_FALSE(m->checkHit);
  EXPECT_EQ(m->state, MonterState::Idle);
  EXPECT_EQ(Playing(m), "idle");
  // Next bite after the 1 s pause, landing 0.3 s into it: 1.9 s after the first started.
  Run(1.15);
  EXPECT_EQ(PlantHealth(plant), 75);
  Run(0.15);
  EXPECT_EQ(PlantHealth(plant), 50);
}

TEST_F(Monsters, PlantGoneMidBiteFinishesTheBiteThenWalksOn) {
  engine::GameObject* plant = Plant("Blocker", 1, LaneY(2), 2, 100);
  MonterBase* m = Spawn(4, 2);
  UntilIdle(m);
  Run(0.1);
  ASSERT_TRUE(m->checkHit);
  // The plant goes 0.1 s into the bite, before the hit at 0.3 s, so the hit comes due with no
  // plant left. The monster still waits out the full 0.6 s before it walks.
  engine::Destroy(plant);
  Run(0.4);  // 0.5 s into the bite
  EXPECT_EQ(m->state, MonterState::Idle);
  EXPECT_TRUE(m->checkHit);
  Run(0.15);
  EXPECT_EQ(m->state, MonterState::Walk);
  EXPECT_EQ(Playing(m), "walk");
  EXPECT_GT(m->GetComponent<battle::Movement>()->speed, 0);
}

TEST_F(Monsters, KilledMidBiteStaysDeadAndIsReportedTwoSecondsLater) {
  battle::GameManager* manager = StandInManager(5);
  Plant("Blocker", 1, LaneY(2), 2, 100);
  MonterBase* m = Spawn(4, 2);
  engine::Handle<engine::GameObject> body = m->gameObject();
  manager->montersList.push_back(body);
  UntilIdle(m);
  Run(0.1);
  ASSERT_TRUE(m->checkHit);
  // The bite still has about half a second to run. Its end would normally set the monster idle or
  // walking, and that must not replace the dead state or the death animation.
  m->GetComponent<battle::MonterHealth>()->TakenDamage(500);
  EXPECT_EQ(m->state, MonterState::Dead);
  EXPECT_EQ(Playing(m), "death");
  EXPECT_FALSE(m->GetComponent<engine::Collider2D>()->enabled());
  Run(1.0);  // the bite has ended meanwhile
  EXPECT_EQ(m->state, MonterState::Dead);
  EXPECT_EQ(Playing(m), "death");
  EXPECT_EQ(manager->monterCounter, 5);
  // Together with the second above this makes 1.95 s after death, just short of the report. The
  // next 0.1 s passes the two seconds and the counter drops from 5 to 4.
  Run(0.95);
  EXPECT_EQ(manager->monterCounter, 5);
  Run(0.1);
  EXPECT_EQ(manager->monterCounter, 4);
  Run(0.05);
  EXPECT_FALSE(body);
  EXPECT_EQ(sounds, (std::vector<int32_t>{4}));
}

TEST_F(Monsters, OverkillKillsOnceAndLaterHitsAreIgnored) {
  battle::GameManager* manager = StandInManager(5);
  MonterBase* m = Spawn(8, 0);
  Run(0.2);
  auto* health = m->GetComponent<battle::MonterHealth>();
  health->TakenDamage(250);
  // 250 against 200 stops at 0 and does not go to -50.
  EXPECT_EQ(health->currentHealth, 0);
  EXPECT_TRUE(health->isDead);
  EXPECT_EQ(m->state, MonterState::Dead);
  EXPECT_FLOAT_EQ(m->GetComponent<battle::Movement>()->speed, 0);
  Run(1);
  // The body stays in the world for two seconds, so it can still be hit after one. This hit must
  // not start a second death, hence one count less and one sound at the end.
  health->TakenDamage(50);
  EXPECT_EQ(health->currentHealth, 0);
  Run(1.5);
  // By now 2.5 s have passed and the body is gone, so only the manager and the sounds are read, no
  // longer the monster or its health.
  EXPECT_EQ(manager->monterCounter, 4);
  EXPECT_EQ(sounds, (std::vector<int32_t>{4}));
}

TEST_F(Monsters, DeathWithoutABattleManagerIsLoggedNotFatal) {
  engine::LogCapture log;
  MonterBase* m = Spawn(8, 0);
  Run(0.2);
  m->GetComponent<battle::MonterHealth>()->TakenDamage(200);
  // The report is due two seconds after death, so the missing manager is noticed only then and a
  // shorter run would find no message.
  Run(2.1);
  EXPECT_TRUE(log.Contains("without a battle manager"));
}

// Builds monster, figure and shield by hand, so a test touches only the shield, the skeleton that
// shows it and the monster's health. The shield sits below the figure, as a part does on a full
// monster.
class Shields : public monsters_test::Field {
 protected:
  void SetUp() override {
    Field::SetUp();
    engine::GameObject* monster = world.CreateObject("Monster");
    monster->AddComponent<battle::MonterHealth>();
    engine::GameObject* figure = world.CreateObject("Figure", monster);
    auto* skeleton = figure->AddComponent<engine::SkeletonAnimation>();
    skeleton->figure = "MonFigure";
    engine::GameObject* part = world.CreateObject("Shield", figure);
    shield = part->AddComponent<battle::Seld>();
    shield->seldSlot = "shield";
    // The order matters: the pictures are used from first to last as the shield's value falls.
    shield->seldCraftAttackment = {"shield_0", "shield_1", "shield_2", "shield_3"};
    shield->anim = figure;
    health = monster->GetComponent<battle::MonterHealth>();
  }
  std::string Shown() {
    // One frame lets the skeleton take up the change before the slot is read.
    world.Tick(monsters_test::kDt);
    auto* skeleton = shield->anim->GetComponent<engine::SkeletonAnimation>();
    return std::string(skeleton->skeleton().FindSlot("shield")->attachmentName());
  }
  battle::Seld* shield = nullptr;
  battle::MonterHealth* health = nullptr;
};

TEST_F(Shields, PictureFollowsWhatIsLeftOfTheShield) {
  struct Case {
    int32_t hit;
    const char* picture;
  };
  // Cumulative hits on a 200 shield.
  for (const Case c : {Case{0, "monster_0014_Layer-5"}, Case{50, "shield_0"}, Case{50, "shield_1"},
                       Case{50, "shield_2"}, Case{40, "shield_3"}}) {
    shield->TakenDamage(c.hit);
    EXPECT_EQ(Shown(), c.picture) << shield->value;
  }
  EXPECT_EQ(health->currentHealth, 200);  // the shield passes nothing on
}

TEST_F(Shields, EmptiedAtZeroAndHiddenByTheNextHit) {
  // Emptying the shield and hiding it are two steps: this hit brings the value to 0 and sets
  // isDestroy but leaves the object active, and only a further hit switches it off.
  shield->TakenDamage(200);
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(shield->isDestroy);
  EXPECT_TRUE(shield->gameObject()->activeSelf());
  shield->TakenDamage(10);
  EXPECT_FALSE(shield->gameObject()->activeSelf());
}

TEST_F(Shields, PressingTheShieldDealsTen) {
  engine::PointerEventData press;
  shield->OnPointerDown(press);
  EXPECT_EQ(shield->value, 190);
  // The share left is 190 / 200 = 0.95.
  EXPECT_FLOAT_EQ(shield->pecentSeld, 0.95f);
}

TEST_F(Monsters, WeaponLogsEveryContactAndHitsPlantsOfItsRow) {
  engine::LogCapture log;
  engine::GameObject* o = world.CreateObject("Claw");
  SetRow(o, 1);
  auto* weapon = o->AddComponent<battle::Weapon>();
  weapon->EffectHit = {"MonPlantHit"};
  weapon->SetBaseDamage(15);
  EXPECT_EQ(weapon->damage, 15);
  Box(o, {0.3f, 0.3f}, true);
  // Contacts are added one at a time, so each log line and each effect can be traced to its cause.
  // The plant of row 2 and the rock are logged but bring no effect.
  Plant("Other", 0, 0, 2);
  Run(0.05);
  EXPECT_TRUE(log.Contains("check Hit To Other"));
  EXPECT_EQ(Count("MonPlantHit"), 0);
  engine::GameObject* rock = world.CreateObject("Rock");
  rock->localPosition = {0.1f, 0, 0};
  Box(rock, {0.3f, 0.3f});
  Run(0.05);
  EXPECT_TRUE(log.Contains("check Hit To Rock"));
  EXPECT_EQ(Count("MonPlantHit"), 0);
  Plant("Mine", 0, 0, 1);
  Run(0.05);
  EXPECT_TRUE(log.Contains("check Hit To Mine"));
  auto hits = Named("MonPlantHit");
  // The other plant and the rock still overlap the claw, so a single effect shows that only the
  // plant of row 1 caused one. It carries the claw's row and its damage of 15.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->GetComponent<battle::MonterAttack>()->row, 1);
  EXPECT_EQ(hits[0]->GetComponent<battle::MonterAttack>()->damage, 15);
}

TEST_F(Monsters, ProjectileMovementBendsByGravityEachFrameAndDropsBelowItsFloor) {
  engine::GameObject* o = world.CreateObject("Ball");
  o->localPosition = {0, 0, 0};
  auto* movement = o->AddComponent<battle::Movement>();
  movement->style = battle::MovementStyle::Bullet;
  movement->velocity = {1, 0};
  movement->gravity = 0.01f;
  movement->SetBasicSpeed(2);
  movement->SetIsMove(true);
  movement->SetMinY(-0.5f);
  // Each frame takes 0.01 from the vertical velocity, so ten frames give -0.1. The sideways part
  // stays 1, and x grows by speed times frame time, 10 * 2 / 60 = 0.33.
  for (int i = 0; i < 10; ++i) world.Tick(monsters_test::kDt);
  // Per frame, not per second: ten frames take a tenth off whatever the frame length.
  EXPECT_NEAR(movement->velocity.y, -0.1f, 1e-5);
  EXPECT_NEAR(o->position().x, 10 * 2 * monsters_test::kDt, 1e-4);
  engine::Handle<engine::GameObject> ball = o;
  // The fall speeds up with every frame, so the ball passes -0.5 and is removed within about a
  // second, well before the limit.
  ASSERT_TRUE(RunUntil([&] { return !ball; }, 5));
}

TEST_F(Monsters, MovementSwitchesBetweenBasicSpeedAndStandingStill) {
  engine::GameObject* o = world.CreateObject("Walker");
  auto* movement = o->AddComponent<battle::Movement>();
  movement->velocity = {-1, 0};
  movement->SetBasicSpeed(3);
  // Standing still sets only the current speed to 0. The basic speed of 3 is kept, so moving again
  // restores it without being told the value.
  movement->SetIsMove(false);
  EXPECT_FLOAT_EQ(movement->speed, 0);
  movement->SetIsMove(true);
  EXPECT_FLOAT_EQ(movement->speed, 3);
  Run(0.5);
  // Speed 3 to the left for half a second gives -1.5.
  EXPECT_NEAR(o->position().x, -1.5f, 1e-3);
}

}  // namespace
