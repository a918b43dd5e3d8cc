// The battle manager: creation, the schedule, victory, defeat and the ways out.
#include <algorithm>
#include <set>

#include "battle/base_oder.h"
#include "battle/boss.h"
#include "battle/bullet_auto_destroy.h"
#include "battle/end_game.h"
#include "battle/gate_telepot.h"
#include "battle/gold_drop.h"
#include "battle/monter_attack.h"
#include "battle/sun.h"
#include "engine/sprite_renderer.h"
#include "manager_test_world.h"

namespace {

using battle::BattlePhase;
using manager_test::Field;
using manager_test::FieldOptions;

// Adds nothing to the shared manager fixture itself. It gives these tests a suite name of their
// own, and LaneTest, UnlockTest and ExitTest derive from it to add their case tables.
class GameManagerTest : public manager_test::ManagerTest {};

// The object must carry a BaseOder, because the result of GetComponent is used without a check.
// Monsters, bosses and cannons are passed here.
int32_t RowOf(engine::GameObject* object) {
  return object->GetComponent<battle::BaseOder>()->row;
}

// ---- creation -------------------------------------------------------------------------

TEST_F(GameManagerTest, CreationReadsTheSavedValuesAndNumbersTheCells) {
  int logins = 0;
  // The hook is static and has to be in place before the Field is built, since the single login
  // counted below happens while the manager is being created.
  battle::GameManager::quietLogin = [&] { ++logins; };
  Field f({.level = 3, .unlock = 4, .gold = 777});
  EXPECT_EQ(battle::GameManager::instance.Get(), f.gm);
  EXPECT_EQ(f.gm->level, 3);
  EXPECT_EQ(f.gm->LevelUnlock, 4);
  EXPECT_EQ(f.gm->totalGold, 777);
  EXPECT_EQ(f.gm->sunNumber, 300);
  EXPECT_EQ(f.gm->gold, 0);
  EXPECT_EQ(logins, 1);
  for (size_t i = 0; i < f.cells.size(); ++i) EXPECT_EQ(f.cells[i]->id, static_cast<int32_t>(i));
  EXPECT_TRUE(f.loadout->activeSelf());
  EXPECT_EQ(f.gm->Phase(), BattlePhase::Loadout);
}

// Values are read by name through the type information instead of through the members, so renaming
// a reflected field or changing the phase text breaks this test even when the battle itself still
// works.
TEST_F(GameManagerTest, TheDriverSeesThePhaseAndTheMonsterCount) {
  Field f({.level = 3, .unlock = 4});
  const engine::TypeInfo& info = f.gm->GetTypeInfo();
  auto read = [&](const char* name) { return info.FindField(name)->get(f.gm); };
  EXPECT_EQ(read("phase"), "loadout");
  f.gm->StartWaves();
  f.Run(1.05f);
  EXPECT_EQ(read("phase"), "waves");
  EXPECT_EQ(read("montersListSize"), 1);
  EXPECT_EQ(read("sunNumber"), 300);
  // One monster has spawned, yet this stays at 3: it counts the removals still needed for the
  // victory, while curMontSwamp counts the schedule entries already handled.
  EXPECT_EQ(read("monterCounter"), 3);
  EXPECT_EQ(read("curMontSwamp"), 1);
}

TEST_F(GameManagerTest, InstanceReadsEmptyOnceTheBattleIsGone) {
  {
    // The inner scope ends the Field while the test goes on, so the second check shows that the
    // static instance reads empty instead of keeping the address of a manager that is gone.
    Field f;
    EXPECT_TRUE(battle::GameManager::instance);
  }
  EXPECT_FALSE(battle::GameManager::instance);
}

// One lane layout. Row 2 has no cover because it is open in each layout, so coversShown[2] belongs
// to row 3 and coversShown[3] to row 4.
struct LaneCase {
  int32_t level;
  int32_t lanes;
  std::vector<bool> coversShown;  // covers of rows 0, 1, 3, 4
  std::set<int32_t> openRows;     // rows whose cells keep their boxes, and that get monsters
};

class LaneTest : public GameManagerTest, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(LaneTest, ClosedLanesHaveCoversAndNoCellBoxesAndNoMonsters) {
  const LaneCase& c = GetParam();
  Field f({.level = c.level});
  EXPECT_EQ(f.gm->NumberRow, c.lanes);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(f.covers[i]->activeSelf(), c.coversShown[i]) << i;
  for (battle::Cell* cell : f.cells)
    EXPECT_EQ(cell->GetComponent<engine::Collider2D>()->enabled(), c.openRows.count(cell->row) == 1)
        << "row " << cell->row;

  f.gm->StartWaves();
  // The last of the 30 spawns is due at 3.0 s, so 3.5 s leaves a margin before the exact count is
  // asserted.
  f.Run(3.5f);  // 30 spawns, 0.1 s apart
  const auto monsters = f.Monsters();
  ASSERT_EQ(monsters.size(), 30u);
  std::set<int32_t> used;
  for (engine::GameObject* m : monsters) {
    const int32_t row = RowOf(m);
    used.insert(row);
    EXPECT_FLOAT_EQ(m->position().y, f.spawns[static_cast<size_t>(row)]->position().y);
  }
  // Set equality fails both ways, for a monster in a closed lane and for an open lane left empty.
  // With five lanes, 30 independent uniform draws miss a given lane with probability 0.8^30, about
  // 0.0012, which makes about 0.6 percent over the five.
  EXPECT_EQ(used, c.openRows);  // 30 uniform draws reach every open lane
}

// With three lanes rows 0 and 4 are closed, which lights the first and last cover; with one lane
// only row 2 is left and the four covers show. The test names are built from the lane count, so
// two cases with the same count would collide.
INSTANTIATE_TEST_SUITE_P(
    Lanes, LaneTest,
    ::testing::Values(LaneCase{0, 5, {false, false, false, false}, {0, 1, 2, 3, 4}},
                      LaneCase{1, 3, {true, false, false, true}, {1, 2, 3}},
                      LaneCase{2, 1, {true, true, true, true}, {2}}),
    [](const auto& tp) { return std::to_string(tp.param.lanes) + "Lanes"; });

// NumberRow keeps the odd value 7 as it is. Only its effect falls back to five lanes: no cover is
// shown and each cell keeps its box.
TEST_F(GameManagerTest, AnUnusualLaneCountPlaysAsFiveLanes) {
  Field f({.level = 5, .unlock = 6});
  EXPECT_EQ(f.gm->NumberRow, 7);
  for (auto* cover : f.covers) EXPECT_FALSE(cover->activeSelf());
  for (auto* cell : f.cells) EXPECT_TRUE(cell->GetComponent<engine::Collider2D>()->enabled());
}

TEST_F(GameManagerTest, MissingSceneReferencesAreLoggedNotFatal) {
  // The capture has to exist before the manager is adopted into the world, because the missing
  // references are expected in the log before StartGame is called.
  engine::LogCapture log;
  engine::World world;
  auto tree = std::make_unique<engine::GameObject>("GameManager");
  auto* gm = tree->AddComponent<battle::GameManager>();
  gm->GridCell.resize(2);
  world.Adopt(std::move(tree));
  EXPECT_TRUE(log.Contains("GridCell[1] is not set"));
  EXPECT_TRUE(log.Contains("PlantsAndSkillTables is not set"));
  gm->StartGame({0, 1}, {});
  // StartGame runs the opening first, unlike StartWaves, so the loop must outlast the opening of
  // about 22 s, then the schedule, then the 6 s wait before the victory dialog is looked up.
  for (int i = 0; i < 60 * 40; ++i) world.Tick(manager_test::kManagerFrame);
  EXPECT_TRUE(log.Contains("spawn point swampPosition["));
  EXPECT_TRUE(log.Contains("No more monster"));
  // Three skipped entries count as removed: the battle still ends.
  EXPECT_EQ(gm->Phase(), BattlePhase::Victory);
  EXPECT_TRUE(log.Contains("GameVictory is not set"));
}

// ---- start and opening ----------------------------------------------------------------

TEST_F(GameManagerTest, StartGameShowsOneCardPerChosenPlant) {
  Field f;
  f.gm->StartGame({4, 2, 0}, {1});
  EXPECT_EQ(f.gm->listPlantSelected, (std::vector<int32_t>{4, 2, 0}));
  EXPECT_EQ(f.gm->listMagicSeleted, (std::vector<int32_t>{1}));
  // Cards fill from the front by position, not by plant id: the choice {4, 2, 0} lights cards 0, 1
  // and 2 and leaves the others hidden.
  for (size_t i = 0; i < f.cards.size(); ++i)
    EXPECT_EQ(f.cards[i]->gameObject()->activeSelf(), i < 3) << i;
  EXPECT_EQ(f.gm->Phase(), BattlePhase::Opening);
}

// Each check sits shortly before or after an event on the timeline. The times in the comments are
// sums of the Run calls without the 10 s spent paused, so changing one step shifts each check
// after it.
TEST_F(GameManagerTest, OpeningFollowsItsTimelineAndStopsWhilePaused) {
  engine::PlayerPrefs::SetString(battle::prefs::kLevelText, "Level ");
  Field f({.level = 3, .unlock = 4});
  f.gm->StartGame({0, 1, 2, 3, 4}, {});
  auto cameraState = [&] {
    return f.camera->GetComponent<engine::Animator>()->GetCurrentStateName();
  };
  f.Run(1.9f);
  EXPECT_EQ(cameraState(), "Idle");
  f.Run(0.2f);  // 2 s: pan left, preview monsters
  EXPECT_EQ(cameraState(), "Left");
  // Sprite renderers stand in for the preview monsters here. That works only while the Field's own
  // scene has no sprite renderer, which the later count of 0 relies on too.
  EXPECT_EQ(f.world.FindObjectsOfType<engine::SpriteRenderer>().size(), 2u);

  // A pause in the middle holds the whole timeline.
  engine::Time::SetTimeScale(0);
  // Ten seconds would carry the camera past its move to the right at 5 s if the opening ran on
  // unscaled time.
  f.Run(10);
  EXPECT_EQ(cameraState(), "Left");
  engine::Time::SetTimeScale(1);

  f.Run(3);  // 5 s
  EXPECT_EQ(cameraState(), "Right");
  f.Run(2);  // 7 s: countdown
  EXPECT_EQ(f.cooldown->GetComponent<engine::Animator>()->GetCurrentStateName(), "Shown");
  f.Run(5.5f);  // 12.6 s: the previews went 8 s after they came
  EXPECT_EQ(f.world.FindObjectsOfType<engine::SpriteRenderer>().size(), 0u);
  f.Run(2.2f);  // 14.8 s: reveal began at 14.5 s with cannon 0
  EXPECT_TRUE(f.cannons[0]->gameObject()->activeSelf());
  // Cannons appear one after another, so 0.3 s into the reveal the first is visible and the last
  // is not.
  EXPECT_FALSE(f.cannons[4]->gameObject()->activeSelf());
  f.Run(1);  // 15.8 s: every cannon shown, each in its own row
  for (int row = 0; row < 5; ++row) {
    EXPECT_TRUE(f.cannons[row]->gameObject()->activeSelf());
    EXPECT_EQ(RowOf(f.cannons[row]->gameObject()), row);
  }
  EXPECT_EQ(f.sunLabel->text, "");
  f.Run(0.4f);  // 16.2 s: HUD
  EXPECT_TRUE(Field::ShowFlag(f.gm->GameHub->gameObject()));
  EXPECT_EQ(f.sunLabel->text, "300");
  f.Run(1);  // 17.2 s: level label
  // The label is the saved prefix followed by the level index plus one: level 3 gives "Level " and
  // 4.
  EXPECT_EQ(f.levelText->text, "Level 4");
  EXPECT_EQ(f.gm->Phase(), BattlePhase::Opening);
  f.Run(4.7f);  // 21.9 s
  EXPECT_EQ(f.gm->Phase(), BattlePhase::Opening);
  f.Run(0.2f);  // 22.1 s: waves
  EXPECT_EQ(f.gm->Phase(), BattlePhase::Waves);
  EXPECT_EQ(f.gm->monterCounter, 3);
  EXPECT_FLOAT_EQ(f.gm->maxTime, 6);
  // The whole opening plays one sound, number 2, and it belongs to the start of the waves: a test
  // that calls StartWaves directly records it too.
  EXPECT_EQ(sounds, (std::vector<int32_t>{2}));
}

TEST_F(GameManagerTest, ASecondStartIsIgnored) {
  Field f;
  f.gm->StartGame({0}, {});
  // The capture starts after the first StartGame, so the message can only come from the second
  // call. The plant list must still hold the first choice.
  engine::LogCapture log;
  f.gm->StartGame({1}, {});
  EXPECT_TRUE(log.Contains("StartGame ignored"));
  EXPECT_EQ(f.gm->listPlantSelected, (std::vector<int32_t>{0}));
}

// ---- the schedule ---------------------------------------------------------------------

TEST_F(GameManagerTest, SpawnChainWaitsEachDelayAndShortensTheWaveBarExceptAfterTheLast) {
  engine::LogCapture log;
  Field f({.level = 3, .unlock = 4});
  f.gm->StartWaves();
  // The bar's length is the sum of the delays, 1 + 2 + 3 = 6. The first two spawns take off their
  // own delay, 6 - 1 = 5 and 5 - 2 = 3. The last one takes nothing off, so the bar stops at 3 / 6
  // = 0.5 and does not run empty.
  EXPECT_FLOAT_EQ(f.waveBar->maxTime, 6);
  f.Run(0.95f);
  EXPECT_EQ(f.Monsters().size(), 0u);
  f.Run(0.1f);  // 1 s
  EXPECT_EQ(f.Monsters().size(), 1u);
  EXPECT_EQ(f.gm->curMontSwamp, 1);
  EXPECT_FLOAT_EQ(f.waveBar->curTime, 5);
  f.Run(2);  // 3 s
  EXPECT_EQ(f.Monsters().size(), 2u);
  EXPECT_FLOAT_EQ(f.waveBar->curTime, 3);
  EXPECT_FALSE(log.Contains("No more monster"));
  f.Run(3);  // 6 s: the last spawn leaves the bar as it was
  EXPECT_EQ(f.Monsters().size(), 3u);
  EXPECT_FLOAT_EQ(f.waveBar->curTime, 3);
  EXPECT_FLOAT_EQ(f.waveBar->Bar->fillAmount, 0.5f);
  EXPECT_TRUE(log.Contains("No more monster"));
  EXPECT_EQ(f.gm->LiveMonsterCount(), 3);
}

TEST_F(GameManagerTest, AMonsterMissingFromTheTableIsNamedAndSkipped) {
  engine::LogCapture log;
  Field f({.level = 4, .unlock = 5});
  f.gm->StartWaves();
  f.Run(3.1f);
  EXPECT_TRUE(
      log.Contains("tables/DataLevel.json: levels: [4]: listSwamp: [1]: monterId 9 is not in "
                   "tables/DataMonter.json (2 monsters); entry skipped"));
  EXPECT_EQ(f.Monsters().size(), 2u);
  // The skipped entry still moves the schedule on, so the position reaches 3 with two monsters on
  // the field. The removals needed drop from 3 to 2, and removing those two brings the victory.
  EXPECT_EQ(f.gm->curMontSwamp, 3);
  // The skipped entry no longer stands between the player and the victory.
  EXPECT_EQ(f.gm->monterCounter, 2);
  for (auto* m : f.Monsters()) f.gm->UpdateListMonter(m);
  EXPECT_EQ(f.gm->Phase(), BattlePhase::Victory);
}

// This level's lane count is the unusual 7, which plays as five lanes, so the row drawn for the
// boss has to lie between 0 and 4.
TEST_F(GameManagerTest, ABossEntryGetsItsRecordAndARow) {
  Field f({.level = 5, .unlock = 6});
  f.gm->StartWaves();
  f.Run(0.6f);
  ASSERT_EQ(f.Monsters().size(), 1u);
  auto* boss = f.Monsters()[0]->GetComponent<battle::Boss>();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->data.name, "Brute");
  EXPECT_GE(RowOf(boss->gameObject()), 0);
  EXPECT_LE(RowOf(boss->gameObject()), 4);
}

TEST_F(GameManagerTest, FallingSunLandsInTheBandOfItsRowEveryFiveSeconds) {
  Field f;
  f.gm->StartWaves();
  // With a sun every 5 s, checks at 7.5 s, 12.5 s and so on fall halfway between two spawns, and
  // each window holds exactly one new sun.
  f.Run(2.5f);  // checks fall between two suns
  // Landing bands indexed by row. Rows 2 and 3 overlap between -0.63 and -0.6, so a height alone
  // does not tell the row; the band is looked up with the sun's own row.
  const float low[5] = {0.7f, 0.0f, -0.63f, -1.52f, -1.89f};
  const float high[5] = {1.07f, 0.6f, -0.06f, -0.6f, -1.52f};
  std::set<int32_t> rows;
  std::set<float> xs;
  int suns = 0;
  for (int n = 1; n <= 40; ++n) {
    f.Run(5);
    auto all = f.world.FindObjectsOfType<battle::Sun>();
    ASSERT_EQ(all.size(), 1u) << "period " << n;
    battle::Sun* sun = all[0];
    ++suns;
    rows.insert(sun->row);
    xs.insert(sun->moveToX);
    EXPECT_GE(sun->moveToY, low[sun->row]);
    EXPECT_LE(sun->moveToY, high[sun->row]);
    EXPECT_EQ(sun->type, 0);
    // Cleared so the next period's sun is the one checked.
    engine::Destroy(sun->gameObject());
    f.world.FlushDestroyed();
  }
  EXPECT_EQ(suns, 40);
  EXPECT_EQ(rows, (std::set<int32_t>{0, 1, 2, 3, 4}));  // closed lanes or not, all rows
  // The set compares floats exactly, which works because the landing columns are whole numbers.
  // Forty independent uniform draws miss one of five columns with a chance of about 0.07 percent.
  EXPECT_EQ(xs, (std::set<float>{-1, 0, 1, 2, 3}));
}

// ---- victory --------------------------------------------------------------------------

TEST_F(GameManagerTest, VictoryNeedsExactlyOneRemovalPerScheduledMonster) {
  Field f({.level = 3, .unlock = 4});
  f.gm->StartWaves();
  f.Run(6.1f);
  auto monsters = f.Monsters();
  ASSERT_EQ(monsters.size(), 3u);
  // The phase is read straight after each call with no tick between, so the victory is decided
  // inside the removal that brings the counter from 1 to 0.
  f.gm->UpdateListMonter(monsters[0]);
  f.gm->UpdateListMonter(monsters[1]);
  EXPECT_EQ(f.gm->monterCounter, 1);
  EXPECT_EQ(f.gm->Phase(), BattlePhase::Waves);
  f.world.Tick(manager_test::kManagerFrame);
  EXPECT_EQ(f.gm->LiveMonsterCount(), 1);
  f.gm->UpdateListMonter(monsters[2]);
  EXPECT_EQ(f.gm->monterCounter, 0);
  EXPECT_EQ(f.gm->Phase(), BattlePhase::Victory);
  EXPECT_EQ(sounds.back(), 0);
}

TEST_F(GameManagerTest, ARemovalAfterTheVictoryIsIgnored) {
  Field f({.level = 3, .unlock = 4});
  f.gm->StartWaves();
  f.Run(6.1f);
  for (auto* m : f.Monsters()) f.gm->UpdateListMonter(m);
  f.world.Tick(manager_test::kManagerFrame);
  auto* late = f.world.CreateObject("Late");
  f.gm->UpdateListMonter(late);
  // The tick gives a requested destruction time to happen, so finding the object afterwards shows
  // that none was requested. The counter must stay at 0 and not fall to -1, where a test for zero
  // would no longer match.
  f.world.Tick(manager_test::kManagerFrame);
  EXPECT_EQ(f.gm->monterCounter, 0);
  EXPECT_NE(f.world.Find("Late"), nullptr);  // not destroyed by the manager
}

struct UnlockCase {
  const char* name;
  int32_t level;
  int32_t unlockBefore;
  int32_t unlockAfter;
};

class UnlockTest : public GameManagerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, VictoryRaisesTheUnlockOnlyFromTheHighestLevel) {
  const UnlockCase& c = GetParam();
  Field f({.level = c.level, .unlock = c.unlockBefore, .gold = 250});
  f.gm->StartWaves();
  f.Run(6.1f);
  for (auto* m : f.Monsters()) f.gm->UpdateListMonter(m);
  ASSERT_EQ(f.gm->Phase(), BattlePhase::Victory);
  // The victory phase starts at once, but the save and the dialog follow 6 s after the last
  // removal. The checks at 5.9 s and 6.1 s bracket that moment, so the old unlock value must still
  // be stored at the first.
  f.Run(5.9f);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(battle::prefs::kUnlockLevel), c.unlockBefore);
  EXPECT_TRUE(f.victory->calls.empty());
  f.Run(0.2f);  // 6 s after the last removal
  EXPECT_EQ(engine::PlayerPrefs::GetInt(battle::prefs::kUnlockLevel), c.unlockAfter);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(Field::ShowFlag(f.victory->gameObject()));
  ASSERT_EQ(f.victory->calls.size(), 1u);
  EXPECT_EQ(f.victory->calls[0].drop, 50);  // five unfired cannons
  // The total is the gold saved before the battle; the 50 earned now is passed separately and not
  // added in.
  EXPECT_EQ(f.victory->calls[0].total, 250);
}

// The unlock value is compared with the level index plus one. Level 3 with unlock 4 is the highest
// open level and raises it to 5; with unlock 6 it is an old level and changes nothing. Level 5
// with unlock 6 is the highest as well, but no level follows, so 6 stays.
INSTANTIATE_TEST_SUITE_P(Unlock, UnlockTest,
                         ::testing::Values(UnlockCase{"BelowTheHighest", 3, 6, 6},
                                           UnlockCase{"TheHighest", 3, 4, 5},
                                           UnlockCase{"TheLastLevel", 5, 6, 6}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(GameManagerTest, EveryUnfiredCannonPaysOneTenGoldDrop) {
  Field f({.level = 3, .unlock = 4});
  f.cannons[1]->reloaded = true;  // spent
  f.cannons[3]->reloaded = true;
  f.gm->StartWaves();
  f.Run(6.1f);
  for (auto* m : f.Monsters()) f.gm->UpdateListMonter(m);
  f.Run(0.95f);
  EXPECT_TRUE(f.world.FindObjectsOfType<battle::GoldDrop>().empty());
  f.Run(0.1f);  // 1 s: the first drop, at cannon 0
  auto drops = f.world.FindObjectsOfType<battle::GoldDrop>();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0]->row, 0);
  EXPECT_EQ(drops[0]->type, 1);
  EXPECT_FLOAT_EQ(drops[0]->moveToX, -4);
  // Drops come 0.2 s apart and a spent cannon takes no slot: cannon 2 pays at about 1.2 s and
  // cannon 4 at about 1.4 s. If cannon 1 kept its slot, cannon 2 would pay only at about 1.4 s and
  // this count would still be 1.
  f.Run(0.2f);
  EXPECT_EQ(f.world.FindObjectsOfType<battle::GoldDrop>().size(), 2u);
  f.Run(0.2f);
  drops = f.world.FindObjectsOfType<battle::GoldDrop>();
  ASSERT_EQ(drops.size(), 3u);
  EXPECT_EQ(drops[1]->row, 2);
  EXPECT_EQ(drops[2]->row, 4);
  // The last drop appears at 1.4 s and adds its gold 1.5 s later, at about 2.9 s. Even with five
  // unfired cannons the gold is in by about 3.3 s, ahead of the dialog at 6 s that reports it.
  f.Run(5);  // each lands in 0.5 s and lies 1 s
  EXPECT_EQ(f.gm->gold, 30);
  ASSERT_EQ(f.victory->calls.size(), 1u);
  EXPECT_EQ(f.victory->calls[0].drop, 30);
}

TEST_F(GameManagerTest, ABattleWhereEveryCannonFiredEarnsNothing) {
  Field f({.level = 3, .unlock = 4});
  for (auto* c : f.cannons) c->reloaded = true;
  f.gm->StartWaves();
  f.Run(6.1f);
  for (auto* m : f.Monsters()) f.gm->UpdateListMonter(m);
  f.Run(6.1f);
  EXPECT_TRUE(f.world.FindObjectsOfType<battle::GoldDrop>().empty());
  // With nothing to pay out, the dialog must still open, and with a drop of 0.
  ASSERT_EQ(f.victory->calls.size(), 1u);
  EXPECT_EQ(f.victory->calls[0].drop, 0);
}

// ---- defeat ---------------------------------------------------------------------------

TEST_F(GameManagerTest, DefeatOpensTheDialogOneSecondLaterAndSavesNothing) {
  Field f({.level = 3, .unlock = 4, .gold = 90});
  f.gm->StartWaves();
  f.Run(1.1f);
  f.gm->gold = 20;
  // The saved gold was 90 when the manager was created. Changing it to 95 now tells a fresh read
  // from the value kept in totalGold. The 20 earned is shown in the dialog, but the saved value
  // stays 95 and does not become 115.
  engine::PlayerPrefs::SetInt(battle::prefs::kPlayerGold, 95);  // read again at the dialog
  f.gm->DefeadtedGame();
  EXPECT_EQ(f.gm->Phase(), BattlePhase::Defeat);
  EXPECT_EQ(sounds.back(), 1);
  f.Run(0.95f);
  EXPECT_TRUE(f.defeat->calls.empty());
  f.Run(0.1f);
  ASSERT_EQ(f.defeat->calls.size(), 1u);
  EXPECT_EQ(f.defeat->calls[0].drop, 20);
  EXPECT_EQ(f.defeat->calls[0].total, 95);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(Field::ShowFlag(f.defeat->gameObject()));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(battle::prefs::kPlayerGold), 95);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(battle::prefs::kUnlockLevel), 4);
}

// A second defeat is not filtered out: each call plays sound 1 and opens the dialog once more a
// second later. This is harmless to the figures only because both calls pass the same ones.
TEST_F(GameManagerTest, TwoMonstersAtTheLaneEndInitialiseTheDialogTwice) {
  Field f({.level = 3, .unlock = 4, .gold = 40});
  f.gm->StartWaves();
  f.gm->DefeadtedGame();
  f.gm->DefeadtedGame();
  f.Run(1.05f);
  ASSERT_EQ(f.defeat->calls.size(), 2u);
  EXPECT_EQ(f.defeat->calls[0].drop, f.defeat->calls[1].drop);
  EXPECT_EQ(f.defeat->calls[0].total, 40);
  EXPECT_EQ(f.defeat->calls[1].total, 40);
  EXPECT_EQ(sounds, (std::vector<int32_t>{2, 1, 1}));
}

TEST_F(GameManagerTest, ContinueAfterADefeatResumesTheWavesButTheBattleCanNoLongerBeWon) {
  Field f({.level = 3, .unlock = 4});
  auto* end = f.world.CreateObject("LaneEnd");
  end->localPosition = {-6, 0, 0};
  auto* area = end->AddComponent<engine::BoxCollider2D>();
  area->isTrigger = true;
  area->size = {1, 10};
  end->AddComponent<battle::EndGame>();

  f.gm->StartWaves();
  f.Run(1.05f);
  ASSERT_EQ(f.Monsters().size(), 1u);
  engine::GameObject* first = f.Monsters()[0];
  // Only x changes, so the monster stays in whichever lane was drawn; the trigger is 10 units tall
  // to cover them.
  first->SetPosition({-6, first->position().y, 0});  // at the lane end
  f.Run(0.1f);
  EXPECT_TRUE(f.Monsters().empty());  // destroyed by the lane end, not counted
  EXPECT_EQ(f.gm->monterCounter, 3);
  f.Run(1);
  ASSERT_EQ(f.defeat->calls.size(), 1u);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  f.Run(10);  // nothing moves while the dialog is open
  EXPECT_EQ(f.gm->curMontSwamp, 1);

  f.gm->Continue();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(f.gm->Phase(), BattlePhase::Waves);
  f.Run(6);
  ASSERT_EQ(f.Monsters().size(), 2u);
  // The lane end took one monster without reporting it through UpdateListMonter, so only two of
  // the three removals can still arrive: 3 - 2 = 1, and the counter cannot reach the 0 that a
  // victory needs.
  for (auto* m : f.Monsters()) f.gm->UpdateListMonter(m);
  EXPECT_EQ(f.gm->monterCounter, 1);
  EXPECT_EQ(f.gm->Phase(), BattlePhase::Waves);
}

// ---- pause, buttons and the ways out --------------------------------------------------

TEST_F(GameManagerTest, PauseFreezesTheScheduleUntilContinue) {
  Field f({.level = 3, .unlock = 4, .gold = 500});
  f.gm->StartWaves();
  f.gm->PauseClick();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(Field::ShowFlag(f.pause->gameObject()));
  ASSERT_EQ(f.pause->calls.size(), 1u);
  // The 500 saved gold makes these zeros meaningful: the pause dialog is given 0 for both figures,
  // not the player's gold.
  EXPECT_EQ(f.pause->calls[0].drop, 0);
  EXPECT_EQ(f.pause->calls[0].total, 0);
  f.Run(30);
  EXPECT_TRUE(f.Monsters().empty());
  f.gm->Continue();
  // The first spawn still needs its full second after 30 s of pause, so paused time is not
  // credited to the delay.
  f.Run(1.05f);
  EXPECT_EQ(f.Monsters().size(), 1u);
}

TEST_F(GameManagerTest, SunIsSpentOnlyWhenThereIsEnough) {
  Field f;
  f.gm->SubSun(125);
  EXPECT_EQ(f.gm->SunNumber(), 175);
  EXPECT_EQ(f.sunLabel->text, "175");
  // 200 is more than the 175 left, so the whole purchase is refused: the number is neither lowered
  // nor cut to 0.
  f.gm->SubSun(200);
  EXPECT_EQ(f.gm->SunNumber(), 175);
  f.gm->UpdateSun(nullptr);
  EXPECT_EQ(f.gm->SunNumber(), 175);
  // An object is needed for the sun to count: with one, 175 + 50 = 225, while null above changed
  // nothing. UpdateGold differs and adds its 10 even for null.
  f.gm->UpdateSun(f.managerObject);
  EXPECT_EQ(f.gm->SunNumber(), 225);
  EXPECT_EQ(f.sunLabel->text, "225");
  f.gm->UpdateGold(nullptr);
  EXPECT_EQ(f.gm->gold, 10);
}

// One way out of the battle. The member pointer lets a single test body press each button, so an
// action must take no arguments and return nothing.
struct ExitCase {
  const char* name;
  void (battle::GameManager::*action)();
  int32_t level;
  const char* scene;
  int32_t selectedAfter;
};

class ExitTest : public GameManagerTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, LeavesThroughASceneLoadWithTheClockRunning) {
  const ExitCase& c = GetParam();
  Field f({.level = c.level, .unlock = 6});
  // The clock is stopped first, as an open dialog leaves it. Each exit has to start it again, or
  // the next scene would begin frozen.
  engine::Time::SetTimeScale(0);
  (f.gm->*c.action)();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // The scene change is checked after a tick. The old battle goes with it, so f.gm must not be
  // used from here on.
  f.world.Tick(manager_test::kManagerFrame);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), c.scene);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(battle::prefs::kSelectedLevel), c.selectedAfter);
  EXPECT_FALSE(battle::GameManager::instance);
}

// Next from level 2 selects 3 and loads the battle scene again. From level 5 there is no next
// level, so the selection stays 5 and the level scene opens instead.
INSTANTIATE_TEST_SUITE_P(
    Exits, ExitTest,
    ::testing::Values(ExitCase{"Replay", &battle::GameManager::Replay, 2, "Game", 2},
                      ExitCase{"Menu", &battle::GameManager::Menu, 2, "Menu", 2},
                      ExitCase{"BackToLevel", &battle::GameManager::BackToLevel, 2, "Menu", 2},
                      ExitCase{"Next", &battle::GameManager::Next, 2, "Game", 3},
                      ExitCase{"NextAfterTheLastLevel", &battle::GameManager::Next, 5, "Level", 5}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(GameManagerTest, TheGiftAddsAHundredGoldAndShowsItsPanel) {
  Field f;
  auto* panel = f.world.CreateObject("OKGiftBox");
  panel->AddComponent<engine::Animator>()->controller = manager_test::ShowController();
  f.gm->OKGiftBox = panel;
  int refreshed = 0;
  battle::GameManager::refreshShopGold = [&] { ++refreshed; };
  // With the key removed the gift ends at 1100, so missing gold counts as 1000 before the 100 is
  // added.
  engine::PlayerPrefs::DeleteKey(battle::prefs::kPlayerGold);
  f.gm->IncreateRuby();
  EXPECT_EQ(engine::PlayerPrefs::GetInt(battle::prefs::kPlayerGold), 1100);
  EXPECT_TRUE(Field::ShowFlag(panel));
  f.gm->HaveGiftOK();
  EXPECT_FALSE(Field::ShowFlag(panel));
  EXPECT_EQ(refreshed, 1);
  // The hook captures a local variable by reference and is static, so it has to be cleared before
  // the variable goes out of scope.
  battle::GameManager::refreshShopGold = nullptr;
}

// ---- boss requests --------------------------------------------------------------------

TEST_F(GameManagerTest, FireRainLandsOnACellInThatCellsRow) {
  Field f;
  f.gm->CreateEffectAll({"FireMagic"}, 33);
  auto effects = f.world.FindObjectsOfType<battle::MonterAttack>();
  ASSERT_EQ(effects.size(), 1u);
  const engine::Vec3 at = effects[0]->gameObject()->position();
  // The cell is found by exact position, so the effect must sit precisely on a cell, not merely
  // near one, before its row can be compared with that cell's.
  auto cell = std::find_if(f.cells.begin(), f.cells.end(),
                           [&](battle::Cell* c) { return c->gameObject()->position() == at; });
  ASSERT_NE(cell, f.cells.end());
  EXPECT_EQ(effects[0]->row, (*cell)->row);
  EXPECT_EQ(effects[0]->damage, 33);
}

TEST_F(GameManagerTest, AGatePairOpensAtThePlaceAndThreeUnitsLeft) {
  Field f;
  auto* boss = f.world.CreateObject("Boss");
  // Only the boss carries a row; the place has none. Row 3 on both gates therefore has to come
  // from the boss.
  boss->AddComponent<battle::BaseOder>()->row = 3;
  auto* place = f.world.CreateObject("TelepotLocal");
  place->localPosition = {2, -1, 0.5f};
  f.gm->CreateTelepotGate({"Gate"}, place, boss);
  auto gates = f.world.FindObjectsOfType<battle::GateTelepot>();
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_EQ(gates[0]->type, battle::GateType::In);
  EXPECT_TRUE(gates[0]->GetComponent<engine::Collider2D>()->enabled());
  EXPECT_EQ(gates[0]->GetComponent<battle::BulletAutoDestroy>()->row, 3);
  f.Run(0.25f);
  EXPECT_EQ(f.world.FindObjectsOfType<battle::GateTelepot>().size(), 1u);
  f.Run(0.1f);
  gates = f.world.FindObjectsOfType<battle::GateTelepot>();
  ASSERT_EQ(gates.size(), 2u);
  EXPECT_EQ(gates[1]->type, battle::GateType::Out);
  // The exit opens about 0.3 s after the entrance, at the place moved 3 units left: x is 2 - 3 =
  // -1, with y and z unchanged. Only then can the entrance's gateOut point to it.
  EXPECT_EQ(gates[1]->gameObject()->position(), (engine::Vec3{-1, -1, 0.5f}));
  EXPECT_EQ(gates[1]->GetComponent<battle::BulletAutoDestroy>()->row, 3);
  EXPECT_EQ(gates[0]->gateOut.Get(), gates[1]);
}

TEST_F(GameManagerTest, OnlyTheFirstMageIsRemembered) {
  Field f;
  auto* first = f.world.CreateObject("Mage1");
  auto* second = f.world.CreateObject("Mage2");
  f.gm->SaveBossPhapSu(first);
  f.gm->SaveBossPhapSu(second);
  EXPECT_EQ(f.gm->phapSu.Get(), first);
  f.gm->UpManaForPhaSu();  // a remembered object without a mage component is left alone
}

}  // namespace
