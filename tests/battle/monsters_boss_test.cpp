// Bosses: the shared run-stand-attack cycle and each class's own attack pattern, and the
// gates one of them opens.

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/body.h"
#include "battle/boss_bo_cap.h"
#include "battle/boss_giao.h"
#include "battle/boss_luoi_hai.h"
#include "battle/boss_mot_mat.h"
#include "battle/boss_phap_su.h"
#include "battle/bullet.h"
#include "battle/bullet_auto_destroy.h"
#include "battle/cell.h"
#include "battle/gate_telepot.h"
#include "battle/monter_attack.h"
#include "battle/movement.h"
#include "battle/weapon.h"
#include "engine/skeleton_animation.h"
#include "monsters_test_support.h"

using battle::Boss;
using battle::BossState;
using monsters_test::LaneY;

namespace {

// One entry of the animation log: which animation began, and the engine time in seconds at that
// moment.
struct Started {
  std::string animation;
  double at;
};

// Builds bosses by hand and logs each animation start, so the tests can judge an attack pattern by
// its order and timing instead of by internal counters alone.
class Bosses : public monsters_test::Field {
 protected:
  // A boss of class B in a lane: health 1000, damage 40, 0.5 s between attacks, speed 2,
  // a one-unit sight line. Set walking unless asked not to.
  template <class B>
  B* MakeBoss(float x, int32_t row, std::vector<std::string> attacks = {"strike", "special"},
              bool walk = true) {
    engine::GameObject* o = world.CreateObject("Boss");
    o->localPosition = {x, LaneY(row), 0};
    o->layer = engine::LayerMask::kMonsters;
    o->tag = "Monsters";
    SetRow(o, row);
    o->AddComponent<battle::MonterHealth>();
    o->AddComponent<battle::Movement>()->velocity = {-1, 0};
    Box(o, {0.8f, 0.9f});
    engine::GameObject* figure = world.CreateObject("Figure", o);
    auto* skeleton = figure->AddComponent<engine::SkeletonAnimation>();
    skeleton->figure = "MonBossFigure";
    // Attached before the boss component is added, so that even the first animation it starts is
    // logged.
    skeleton->animationState().onStart.push_back([this](engine::TrackEntry& e) {
      started.push_back({e.animationName(), engine::Time::time()});
    });
    auto* boss = o->AddComponent<B>();
    boss->skelAnim = figure;
    boss->idleAnim = "stand";
    boss->moveAnims = "run";
    // The order matters: the first name is the plain attack, the second the one played while the
    // skill is on.
    boss->attackAnims = std::move(attacks);
    boss->deadAnim = "fall";
    engine::GameObject* rayStart = world.CreateObject("RayStart", o);
    engine::GameObject* rayEnd = world.CreateObject("RayEnd", o);
    // The offset is relative to the boss, so the sight line points left, the way it walks, and
    // moves along with it.
    rayEnd->localPosition = {-1, 0, 0};
    boss->RayStart = rayStart;
    boss->RayEnd = rayEnd;
    battle::Monter record;
    record.type = battle::MonterType::Boss;
    record.healthBasic = 1000;
    record.damageBasic = 40;
    record.delayAttack = 0.5f;
    record.speedBasic = 2;
    // The record writes into the health and movement components, so both must already be on the
    // object.
    boss->SetData(record);
    if (walk) boss->SetWalk();
    return boss;
  }
  // Names of the animations started, in order, that are among `names`.
  std::vector<std::string> Attacks(const std::vector<std::string>& names = {"strike", "special"}) {
    std::vector<std::string> out;
    for (const auto& s : started)
      if (std::find(names.begin(), names.end(), s.animation) != names.end())
        out.push_back(s.animation);
    return out;
  }
  std::vector<double> StartTimes(const std::string& name) {
    std::vector<double> out;
    for (const auto& s : started)
      if (s.animation == name) out.push_back(s.at);
    return out;
  }

  // Grows through the whole test; a test that wants to count from a certain moment clears it
  // there.
  std::vector<Started> started;
};

TEST_F(Bosses, RecordSetsHealthSpeedPauseAndDamageButNotTheWeapons) {
  // Not set walking, so the values are those left by the record and not changed by a run.
  auto* boss = MakeBoss<battle::BossMotMat>(6, 1, {"strike"}, false);
  // A weapon part on the figure keeps its own authored strength.
  engine::GameObject* claw = world.CreateObject("Claw", boss->skelAnim.Get());
  auto* weapon = claw->AddComponent<battle::Weapon>();
  weapon->SetBaseDamage(35);
  battle::Monter record;
  record.healthBasic = 900;
  record.damageBasic = 55;
  record.delayAttack = 2.5f;
  record.speedBasic = 0.4f;
  // A second record replaces the one MakeBoss applied: health goes from 1000 to 900 and damage
  // from 40 to 55.
  boss->SetData(record);
  EXPECT_EQ(boss->GetComponent<battle::MonterHealth>()->currentHealth, 900);
  EXPECT_EQ(boss->GetComponent<battle::MonterHealth>()->maxHealth, 900);
  EXPECT_FLOAT_EQ(boss->GetComponent<battle::Movement>()->basicSpeed, 0.4f);
  EXPECT_FLOAT_EQ(boss->timeLoadAtk, 2.5f);
  // The running countdown is set along with the pause length, so the first attack waits for a full
  // pause too.
  EXPECT_FLOAT_EQ(boss->timeAtk, 2.5f);
  EXPECT_EQ(boss->damage, 55);
  EXPECT_EQ(boss->damageBasic, 55);
  EXPECT_EQ(weapon->damage, 35);
}

TEST_F(Bosses, StrikerRunsStandsAtAPlantAndStrikesOnItsTiming) {
  Plant("Blocker", 1, LaneY(1), 1);
  auto* boss = MakeBoss<battle::BossMotMat>(5, 1, {"strike"});
  Run(0.05);
  // The walk does not begin at once: the state is still None after 0.05 s and Run by 0.15 s.
  EXPECT_EQ(boss->state, BossState::None);
  Run(0.1);
  EXPECT_EQ(boss->state, BossState::Run);
  ASSERT_TRUE(RunUntil([&] { return boss->state == BossState::Stand; }, 5));
  // The plant stands at x = 1 and is 0.4 wide to each side; with a sight line of one unit the boss
  // stops at 1 + 0.4 + 1 = 2.4.
  EXPECT_NEAR(boss->gameObject()->position().x, 2.4f, 0.05f);
  const double stood = engine::Time::time();
  const float x = boss->gameObject()->position().x;
  Run(5);
  const auto strikes = StartTimes("strike");
  ASSERT_GE(strikes.size(), 3u);
  EXPECT_FLOAT_EQ(boss->timeAtkAnimation, 1.0f);
  // First after the 0.5 s pause, then every 1.0 s attack plus 0.5 s pause.
  EXPECT_NEAR(strikes[0] - stood, 0.5, 0.04);
  EXPECT_NEAR(strikes[1] - strikes[0], 1.5, 0.04);
  EXPECT_NEAR(strikes[2] - strikes[1], 1.5, 0.04);
  EXPECT_FLOAT_EQ(boss->gameObject()->position().x, x);  // stood still throughout
}

TEST_F(Bosses, BossKilledDuringAnAttackStaysDead) {
  battle::GameManager* manager = StandInManager(3);
  Plant("Blocker", 1, LaneY(1), 1);
  auto* boss = MakeBoss<battle::BossMotMat>(3, 1, {"strike"});
  // A handle turns false once its object is destroyed, which a raw pointer could not show.
  engine::Handle<engine::GameObject> body = boss->gameObject();
  // The flag is up while an attack is in progress, so the kill below falls 0.3 s into a strike of
  // 1.0 s.
  ASSERT_TRUE(RunUntil([&] { return boss->checkHit; }, 5));
  Run(0.3);
  boss->GetComponent<battle::MonterHealth>()->TakenDamage(5000);
  EXPECT_EQ(boss->state, BossState::Dead);
  EXPECT_FLOAT_EQ(boss->GetComponent<battle::Movement>()->speed, 0);
  // The strike would have ended 0.7 s after the kill. Its end must not put the boss back into
  // standing or start the next attack.
  Run(1.2);  // past the end of the strike
  EXPECT_EQ(boss->state, BossState::Dead);
  EXPECT_EQ(StartTimes("fall").size(), 1u);
  // Dying and being counted are separate steps: the counter still holds 3 at 1.2 s after the kill,
  // drops by 2.1 s, and the object is gone by 2.15 s.
  EXPECT_EQ(manager->monterCounter, 3);
  Run(0.9);
  EXPECT_EQ(manager->monterCounter, 2);
  Run(0.05);
  EXPECT_FALSE(body);
  // One sound in the whole run, so the death is not announced twice.
  EXPECT_EQ(sounds, (std::vector<int32_t>{4}));
}

template <class T>
class SkillBosses : public Bosses {};
using SkillClasses = ::testing::Types<battle::BossBoCap, battle::BossGiao>;
// Runs each test below once for either class. The fixture depends on the type parameter, so
// inherited members need "this->", and the member template needs the "template" keyword as well.
TYPED_TEST_SUITE(SkillBosses, SkillClasses);

TYPED_TEST(SkillBosses, SpecialAttackAfterThreeStrikesThenAfterFive) {
  engine::GameObject* plant = this->Plant("Blocker", 1, LaneY(1), 1);
  auto* boss = this->template MakeBoss<TypeParam>(3, 1);
  // The variant decides whether the special attack is used at all: 1 has it, 2 does not.
  boss->bossID = 1;
  engine::GameObject* rayEnd2 = this->world.CreateObject("RayEnd2", boss->gameObject());
  rayEnd2->localPosition = {-2, 0, 0};
  boss->RayEnd2 = rayEnd2;
  // Strikes take 1.0 s, specials 2.0 s, each after a 0.5 s pause.
  this->Run(8.5);
  // Counted from the moment it stands, strikes begin at 0.5, 2.0 and 3.5 s and specials at 5.0 and
  // 7.5 s. The next would come at 10.0 s, after the run has ended.
  EXPECT_EQ(this->Attacks(),
            (std::vector<std::string>{"strike", "strike", "strike", "special", "special"}));
  EXPECT_EQ(boss->skill, 1);
  // The plant goes; walking two seconds ends the skill.
  engine::Destroy(plant);
  // The limit of three seconds leaves room for a two-second special that has already begun.
  ASSERT_TRUE(this->RunUntil([&] { return boss->state == BossState::Run; }, 3));
  this->Run(1.9);
  // 1.9 s and then 0.2 s more bracket the two seconds of walking; the skill has to outlast the
  // first part.
  EXPECT_EQ(boss->skill, 1);
  this->Run(0.2);
  EXPECT_EQ(boss->skill, 0);
  EXPECT_EQ(boss->countSkill, 0);
  // The limit of strikes was 3 for the first round and is raised when the skill ends.
  EXPECT_EQ(boss->limitSkill, 5);
  // A new plant ahead: five strikes before the next special.
  const float x = boss->gameObject()->position().x;
  // The plant's near edge is 2.1 units ahead, so the boss walks 1.1 units, about 0.55 s, before it
  // stands. The special then begins 8.0 s later and a second one would need 10.5 s, so 10.5 s of
  // running shows exactly one.
  this->Plant("Second", x - 2.5f, LaneY(1), 1);
  this->started.clear();
  this->Run(10.5);
  EXPECT_EQ(this->Attacks(), (std::vector<std::string>{"strike", "strike", "strike", "strike",
                                                       "strike", "special"}));
}

TYPED_TEST(SkillBosses, OtherVariantsNeverUseTheSpecialAttack) {
  this->Plant("Blocker", 1, LaneY(1), 1);
  auto* boss = this->template MakeBoss<TypeParam>(3, 1);
  boss->bossID = 2;
  this->Run(12);
  const auto attacks = this->Attacks();
  // With 1.5 s per strike, 12 s leave room for about eight; asking for seven allows for the walk
  // up to the plant.
  EXPECT_GE(attacks.size(), 7u);
  EXPECT_EQ(std::count(attacks.begin(), attacks.end(), "special"), 0);
  EXPECT_EQ(boss->skill, 0);
}

TYPED_TEST(SkillBosses, SkillReachesFurther) {
  // A plant 1.5 units ahead: out of the plain sight line, inside the long one.
  auto* boss = this->template MakeBoss<TypeParam>(6, 1, {"strike", "special"}, false);
  engine::GameObject* rayEnd2 = this->world.CreateObject("RayEnd2", boss->gameObject());
  rayEnd2->localPosition = {-2, 0, 0};
  boss->RayEnd2 = rayEnd2;
  // The plant's near edge lies at 4.5. The plain line from 6 ends at 5 and misses it, the long one
  // ends at 4 and reaches it.
  this->Plant("Ahead", 6 - 1.5f - 0.4f, LaneY(1), 1);
  this->Run(0.05);
  EXPECT_FALSE(boss->SightTest());
  // The skill alone switches the sight line to RayEnd2; neither the boss nor the plant has moved.
  boss->skill = 1;
  EXPECT_TRUE(boss->SightTest());
}

// Sets up a mage with both attacks ready: the plain strike throws a fireball, and the skill lets
// fire fall over the manager's cells.
class FireMage : public Bosses {
 protected:
  battle::BossPhapSu* MakeMage(battle::GameManager* manager) {
    // Four cells far from the fight, so the rain hurts nobody here.
    for (int32_t r = 0; r < 4; ++r) {
      engine::GameObject* c = world.CreateObject("Cell");
      c->localPosition = {-6, LaneY(r), 0};
      auto* cell = c->AddComponent<battle::Cell>();
      cell->row = r;
      // The rain takes its places from the manager's grid, so the cells have to be listed there
      // and not merely exist in the world.
      manager->GridCell.push_back(cell);
    }
    Plant("Blocker", 1, LaneY(1), 1);
    auto* mage = MakeBoss<battle::BossPhapSu>(3, 1, {"strike", "rain"});
    mage->FireBallPr = {"MonFireBall"};
    mage->FireMagicPr = {"MonFireRain"};
    // Fraction of the strike after which the fireball leaves: 0.5 of 1.0 s, so it appears 0.5 s
    // into the attack.
    mage->pecentEffect = 0.5f;
    engine::GameObject* point = world.CreateObject("FireBallPoint", mage->gameObject());
    point->localPosition = {-0.5f, 0.8f, 0};
    mage->FireBallPoint = point;
    return mage;
  }
};

TEST_F(FireMage, FirstAttackIsAFireRainOfSevenDropsThenManaRefillsInEightSeconds) {
  battle::GameManager* manager = StandInManager();
  auto* mage = MakeMage(manager);
  EXPECT_TRUE(mage->fullMana);
  ASSERT_TRUE(RunUntil([&] { return mage->checkHit; }, 5));
  // Full mana is what turns the first attack into the skill; the fireball test empties it to get
  // the plain strike.
  EXPECT_EQ(mage->skill, 1);
  EXPECT_FLOAT_EQ(mage->timeAtkAnimation, 3.0f);
  // The first drop falls as the attack begins and six more follow 0.3 s apart, so the seventh
  // comes at 1.8 s, well inside the 3.0 s animation.
  EXPECT_EQ(Count("MonFireRain"), 1);
  for (int drop = 2; drop <= 7; ++drop) {
    Run(0.3);
    EXPECT_EQ(Count("MonFireRain"), drop);
  }
  for (auto* rain : Named("MonFireRain"))
    EXPECT_EQ(rain->GetComponent<battle::MonterAttack>()->damage, 40);
  // The last drop reloads the skill: mana spent, refilled one a second.
  EXPECT_FALSE(mage->fullMana);
  EXPECT_EQ(mage->mana, 0);
  EXPECT_EQ(mage->skill, 0);
  Run(1);
  EXPECT_EQ(Count("MonFireRain"), 7);
  EXPECT_EQ(mage->mana, 1);
  Run(6.9);
  EXPECT_FALSE(mage->fullMana);
  // Mana stops at 7 after seven seconds, but the mage is not full yet: the eighth second raises
  // the flag and leaves the number alone.
  EXPECT_EQ(mage->mana, 7);
  Run(0.2);
  EXPECT_TRUE(mage->fullMana);
  EXPECT_EQ(mage->mana, 7);
}

TEST_F(FireMage, WithoutManaItLobsAFireballThatFallsToItsOwnLane) {
  battle::GameManager* manager = StandInManager();
  auto* mage = MakeMage(manager);
  // Both values have to be cleared: the flag chooses the attack, and the number decides how soon
  // the flag returns.
  mage->fullMana = false;
  mage->mana = 0;
  ASSERT_TRUE(RunUntil([&] { return mage->checkHit; }, 5));
  EXPECT_EQ(mage->skill, 0);
  EXPECT_FLOAT_EQ(mage->timeAtkAnimation, 1.0f);
  Run(0.45);
  // Checked at 0.45 s and again at 0.55 s, on either side of the release halfway through the
  // strike.
  EXPECT_EQ(Count("MonFireBall"), 0);
  Run(0.1);  // half of the strike
  auto balls = Named("MonFireBall");
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_EQ(balls[0]->GetComponent<battle::MonterAttack>()->row, 1);
  EXPECT_EQ(balls[0]->GetComponent<battle::Bullet>()->damage, 40);
  // The ball starts 0.8 above the mage, so its lower limit must be the height of the lane, or it
  // would fall past its targets.
  EXPECT_FLOAT_EQ(balls[0]->GetComponent<battle::Movement>()->minY, LaneY(1));
  EXPECT_EQ(Count("MonFireRain"), 0);
}

TEST_F(FireMage, RegistersWithTheBattleThreeSecondsInAndTakesManaFromIt) {
  battle::GameManager* manager = StandInManager();
  auto* mage = MakeMage(manager);
  Run(2.9);
  // The handle is still empty at 2.9 s and set by 3.1 s. Until then the manager has no mage to
  // give mana to.
  EXPECT_FALSE(manager->phapSu);
  Run(0.2);
  EXPECT_EQ(manager->phapSu.Get(), mage->gameObject());
  mage->fullMana = false;
  // One below the top. No frame passes between the calls that follow, so the mage's own refill
  // cannot add to the count.
  mage->mana = 6;
  manager->UpManaForPhaSu();
  EXPECT_EQ(mage->mana, 7);
  EXPECT_FALSE(mage->fullMana);
  manager->UpManaForPhaSu();
  // Same rule as in the refill: the step after 7 sets the flag and does not raise the number to 8.
  EXPECT_EQ(mage->mana, 7);
  EXPECT_TRUE(mage->fullMana);
  manager->UpManaForPhaSu();  // ignored when full
  EXPECT_EQ(mage->mana, 7);
}

TEST_F(Bosses, GateBossWalksPastPlantsToItsCastLineOpensGatesOnceAndStandsTenSeconds) {
  // A real battle manager opens the gate pair.
  engine::GameObject* host = world.CreateObject("Battle");
  // Adding the component makes it the current instance at once, without a tick, as the assertion
  // below demands.
  host->AddComponent<battle::GameManager>();
  ASSERT_TRUE(battle::GameManager::instance);
  // A plain boss would stop for this plant at 5.5 + 1.4 = 6.9; with the skill on it must walk on.
  Plant("Passed", 5.5f, LaneY(2), 2);
  auto* boss = MakeBoss<battle::BossLuoiHai>(7, 2, {"strike", "cast"}, false);
  engine::GameObject* place = world.CreateObject("TelepotLocal", boss->gameObject());
  place->localPosition = {-1, 0, 0};
  boss->TelepotLocal = place;
  boss->TeleportPr = {"MonGate"};
  boss->SetWalk();
  ASSERT_TRUE(RunUntil([&] { return boss->state == BossState::Stand; }, 5));
  // The cast line is at x = 4. The boss stops on the first step beyond it, and the margin of 0.1
  // covers the length of that step.
  EXPECT_LT(boss->gameObject()->position().x, 4);
  EXPECT_GT(boss->gameObject()->position().x, 3.9f);
  world.Tick(monsters_test::kDt);  // standing with the skill on: the cast begins
  EXPECT_FALSE(boss->fullMana);
  EXPECT_EQ(Attacks({"cast"}).size(), 1u);
  const float x = boss->gameObject()->position().x;
  Run(0.9);
  EXPECT_EQ(Count("MonGate"), 0);
  Run(0.1);  // the cast lasts its 0.9 s plus 0.1 s
  EXPECT_EQ(Count("MonGate"), 1);
  Run(0.4);
  auto gates = Named("MonGate");
  ASSERT_EQ(gates.size(), 2u);
  EXPECT_FLOAT_EQ(gates[0]->position().x, x - 1);
  // The entry gate is placed one unit ahead, at TelepotLocal, and the exit three units further on:
  // x - 1 - 3 = x - 4. It follows the entry within 0.4 s.
  EXPECT_FLOAT_EQ(gates[1]->position().x, x - 4);
  EXPECT_EQ(gates[0]->GetComponent<battle::BulletAutoDestroy>()->row, 2);
  // Ten seconds standing by the gates, whatever is around.
  Run(9.4);
  // The ten seconds count from the end of the cast, not its start: 10.8 s after the cast began it
  // still stands, and at 11.1 s it runs.
  EXPECT_EQ(boss->state, BossState::Stand);
  EXPECT_FLOAT_EQ(boss->gameObject()->position().x, x);
  Run(0.3);
  EXPECT_EQ(boss->skill, 0);
  EXPECT_EQ(boss->state, BossState::Run);
  // Its own entry gate lies ahead in its lane and puts it down on the exit, 3 units on.
  Run(0.6);
  // Walking alone covers at most 1.2 units in 0.6 s, so being more than 3.5 units further proves
  // that the gate moved it.
  EXPECT_LT(boss->gameObject()->position().x, x - 3.5f);
  EXPECT_GT(boss->gameObject()->position().x, x - 5.5f);
  // From now on a plain boss: it stops at the next plant and strikes.
  Plant("Next", boss->gameObject()->position().x - 1.5f, LaneY(2), 2);
  Run(2);
  EXPECT_EQ(boss->state, BossState::Stand);
  EXPECT_GE(Attacks({"strike"}).size(), 1u);
  EXPECT_EQ(Attacks({"cast"}).size(), 1u);
  // Still the first pair: the boss does not cast again after its skill has ended.
  EXPECT_EQ(Count("MonGate"), 2);
}

// Builds gates directly, without a boss or manager, so that the transport is tested apart from the
// cast.
class Gates : public monsters_test::Field {
 protected:
  battle::GateTelepot* Gate(float x, int32_t row, battle::GateType type) {
    engine::GameObject* o = world.CreateObject(type == battle::GateType::In ? "In" : "Out");
    o->localPosition = {x, LaneY(row), 0};
    auto* area = o->AddComponent<battle::BulletAutoDestroy>();
    area->auto_ = false;
    area->hasTakenDame = false;
    // The gate component has no row set here; it is this neighbour's row that tells which monsters
    // belong to the gate.
    area->row = row;
    auto* gate = o->AddComponent<battle::GateTelepot>();
    gate->type = type;
    Box(o, {0.5f, 0.5f}, true);
    return gate;
  }
};

TEST_F(Gates, EntryGateMovesMonstersOfItsRowOntoTheExit) {
  auto* entry = Gate(2, 1, battle::GateType::In);
  auto* exit = Gate(-1, 1, battle::GateType::Out);
  // The link goes one way: the entry knows its exit, and the exit gets no link back.
  entry->gateOut = exit;
  engine::GameObject* own = Target("Own", 2, LaneY(1), 1);
  // Same place as the other target, so both touch the gate and the row alone decides which one is
  // moved.
  engine::GameObject* stranger = Target("Stranger", 2, LaneY(1), 3);
  Run(0.05);
  EXPECT_FLOAT_EQ(own->position().x, -1);
  EXPECT_FLOAT_EQ(own->position().y, LaneY(1));
  EXPECT_FLOAT_EQ(stranger->position().x, 2);
}

TEST_F(Gates, ExitGateAndGateWithoutExitMoveNothing) {
  Gate(-1, 1, battle::GateType::Out);
  Gate(4, 1, battle::GateType::In);  // never linked
  // Both targets stand right on their gates, so there is contact; what is absent is a destination.
  engine::GameObject* a = Target("A", -1, LaneY(1), 1);
  engine::GameObject* b = Target("B", 4, LaneY(1), 1);
  Run(0.05);
  EXPECT_FLOAT_EQ(a->position().x, -1);
  EXPECT_FLOAT_EQ(b->position().x, 4);
}

TEST_F(Gates, BodyPartCarriesItsMonsterThrough) {
  auto* entry = Gate(2, 1, battle::GateType::In);
  entry->gateOut = Gate(-1, 1, battle::GateType::Out);
  engine::GameObject* monster = world.CreateObject("Monster");
  // The torso hangs at -0.3 from its parent, so its box sits at x = 2, right on the gate, while
  // the monster's root is beside it at 2.3.
  monster->localPosition = {2.3f, LaneY(1), 0};
  engine::GameObject* figure = world.CreateObject("Figure", monster);
  engine::GameObject* torso = world.CreateObject("Torso", figure);
  torso->localPosition = {-0.3f, 0, 0};
  torso->layer = engine::LayerMask::kMonsters;
  SetRow(torso, 1);
  // The row, the layer and the collider are on the torso; the root has none of them. The gate
  // therefore has to get from this part up to the monster.
  torso->AddComponent<battle::Body>();
  Box(torso, {0.3f, 0.3f});
  Run(0.05);
  // The root itself is put on the exit, which leaves the torso 0.3 to its left.
  EXPECT_FLOAT_EQ(monster->position().x, -1);
}

}  // namespace
