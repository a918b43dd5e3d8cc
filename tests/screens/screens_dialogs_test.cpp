// The battle's pause, victory and defeat dialogs and their real-time gold count-up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/game_manager.h"
#include "battle/prefs_keys.h"
#include "engine/ui_text.h"
#include "screens/defeated.h"
#include "screens/pause.h"
#include "screens/victory.h"
#include "screens_test_support.h"

namespace {

using engine::GameObject;
using screenstest::Advance;
using screenstest::Shown;

// Gives each test a fresh process state and a world with a battle in it, because the dialogs'
// buttons hand over to the battle.
class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screenstest::FreshProcess();
    GameObject* battleObject = world.CreateObject("GameManager");
    // The object stays inactive while the battle is wired, so that it does not wake before its
    // loadout table is set.
    battleObject->SetActive(false);
    auto* battle = battleObject->AddComponent<battle::GameManager>();
    battle->PlantsAndSkillTables = world.CreateObject("Loadout");
    battleObject->SetActive(true);
    engine::PlayerPrefs::SetString(battle::prefs::kDialogGold, "Gold");
  }
  // Preferences and time scale are global. Several tests set the scale to 0, which would otherwise
  // carry over into the next one.
  void TearDown() override {
    engine::PlayerPrefs::DeleteAll();
    engine::Time::SetTimeScale(1);
  }

  // A dialog object as the battle finds it: the dialog, its animator (already asked to
  // show) and a content with the earned and total lines.
  template <class Dialog>
  Dialog* Make(const std::string& name) {
    // The dialog is given only the content object and must find its two lines there. Each call
    // points earned and total at the newest dialog, so after a second Make the texts of the first
    // are no longer reachable through them.
    GameObject* o = world.CreateObject(name);
    screenstest::PanelAnimator(o)->SetBool("show", true);
    auto* dialog = o->AddComponent<Dialog>();
    GameObject* content = world.CreateObject("Content", o);
    earned = world.CreateObject("Earned", content)->AddComponent<engine::Text>();
    total = world.CreateObject("Total", content)->AddComponent<engine::Text>();
    dialog->Content = content;
    return dialog;
  }
  // Returns -1 as long as no gold was saved, which a real total of 0 could not be mistaken for.
  int32_t SavedGold() { return engine::PlayerPrefs::GetInt(battle::prefs::kPlayerGold, -1); }

  engine::World world;
  engine::Text* earned = nullptr;
  engine::Text* total = nullptr;
};

}  // namespace

TEST_F(DialogsTest, VictoryButtonsAreDeadDuringTheCountUpWhichThenSavesTheTotal) {
  auto* victory = Make<screens::Victory>("GameVictory");
  // With game time stopped, the count can only advance if it runs on real time.
  engine::Time::SetTimeScale(0);  // the battle is paused behind the dialog
  victory->Init(30, 100);
  EXPECT_EQ(earned->text, "30 Gold");
  EXPECT_EQ(total->text, "100 Gold");

  Advance(world, 0.5);
  victory->MenuClick();
  victory->ReplayClick();
  victory->NextClick();
  EXPECT_TRUE(Shown(victory->gameObject())) << "not before the count-up is over";
  EXPECT_EQ(engine::Time::timeScale(), 0);

  // Together with the first half second this completes the one-second wait and leaves ten frames
  // of counting. The checks allow a range instead of an exact number of units.
  Advance(world, 0.5 + 10.0 / 60);  // a few units counted, in real time
  EXPECT_LT(victory->goldDrop, 30);
  EXPECT_GT(victory->goldDrop, 0);
  // Each unit moves from the earned to the total line, so their sum stays at 30 + 100 at every
  // moment.
  EXPECT_EQ(victory->goldDrop + victory->goldTotal, 130);
  EXPECT_EQ(earned->text, std::to_string(victory->goldDrop) + " Gold");
  EXPECT_EQ(total->text, std::to_string(victory->goldTotal) + " Gold");
  EXPECT_FALSE(victory->hasClick);
  EXPECT_EQ(SavedGold(), -1);

  // About 20 units are left. At one per frame they take a third of a second, so the count is over
  // within this half second.
  Advance(world, 0.5);
  EXPECT_TRUE(victory->hasClick);
  EXPECT_EQ(SavedGold(), 130);
  EXPECT_EQ(earned->text, "0 Gold");
  EXPECT_EQ(total->text, "130 Gold");

  victory->MenuClick();
  EXPECT_FALSE(Shown(victory->gameObject()));
  EXPECT_EQ(engine::Time::timeScale(), 1) << "the battle's Menu ran";
}

TEST_F(DialogsTest, AVictoryWithNoGoldEnablesTheButtonsOneSecondAfterInit) {
  auto* victory = Make<screens::Victory>("GameVictory");
  victory->Init(0, 70);
  // 58 frames fall just short of the second and the next 3 bring it to 61, so the switch is caught
  // between the two checks.
  Advance(world, 58.0 / 60);
  EXPECT_FALSE(victory->hasClick);
  Advance(world, 3.0 / 60);
  EXPECT_TRUE(victory->hasClick);
  EXPECT_EQ(SavedGold(), 70);
}

TEST_F(DialogsTest, PauseAndDefeatCountButSaveNothingAndTheirButtonsAlwaysWork) {
  struct Case {
    const char* name;
    std::function<battle::BattleDialog*()> make;
    // The presses cast down to the concrete dialog, which is valid only because each one is handed
    // the dialog made by its own case.
    std::function<void(battle::BattleDialog*)> press;  // continue
  };
  const Case cases[] = {
      {"pause", [&] { return Make<screens::Pause>("GamePause"); },
       [](battle::BattleDialog* d) { static_cast<screens::Pause*>(d)->ContinueClick(); }},
      {"defeat", [&] { return Make<screens::Defeated>("GameDefead"); },
       [](battle::BattleDialog* d) { static_cast<screens::Defeated*>(d)->ContinueClick(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    battle::BattleDialog* dialog = c.make();
    engine::Time::SetTimeScale(0);
    dialog->Init(5, 10);
    // One second of waiting plus 5 units at one per frame fits into 1.5 s, so 5 and 10 have become
    // 0 and 15.
    Advance(world, 1.5);
    EXPECT_EQ(earned->text, "0 Gold");
    EXPECT_EQ(total->text, "15 Gold");
    EXPECT_EQ(SavedGold(), -1);

    // Starts a new count, so the press below falls into its waiting time. In a victory dialog the
    // same press would be ignored.
    dialog->Init(3, 1);
    engine::GameObject* o = dynamic_cast<engine::Component*>(dialog)->gameObject();
    c.press(dialog);  // straight away, during the count
    EXPECT_FALSE(Shown(o));
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the battle's Continue ran";
  }
}

TEST_F(DialogsTest, APauseOpenedWithNothingShowsZeroTwiceAndNeverCounts) {
  engine::PlayerPrefs::SetString(battle::prefs::kDialogGold, "Vang");
  auto* pause = Make<screens::Pause>("GamePause");
  pause->Init(0, 0);
  EXPECT_EQ(earned->text, "0 Vang");
  EXPECT_EQ(total->text, "0 Vang");
  // Five seconds is far beyond the one-second wait, so a count that started by mistake would show.
  Advance(world, 5);
  EXPECT_EQ(earned->text, "0 Vang");
  EXPECT_EQ(total->text, "0 Vang");
  EXPECT_EQ(pause->goldTotal, 0);
}

TEST_F(DialogsTest, TheGoldWordIsEmptyWhenNotStored) {
  engine::PlayerPrefs::DeleteKey(battle::prefs::kDialogGold);
  Make<screens::Defeated>("GameDefead")->Init(0, 12);
  // The space between number and word remains even when the word is empty.
  EXPECT_EQ(earned->text, "0 ");
  EXPECT_EQ(total->text, "12 ");
}

TEST_F(DialogsTest, WithoutTheCountUpTheNumbersStay) {
  auto* defeat = Make<screens::Defeated>("GameDefead");
  // Has to be set before Init, which is where the count begins.
  defeat->hasUp = false;
  defeat->Init(4, 6);
  Advance(world, 2);
  EXPECT_EQ(earned->text, "4 Gold");
  EXPECT_EQ(total->text, "6 Gold");
}

TEST_F(DialogsTest, ReopeningRestartsTheCountFromTheNewNumbers) {
  auto* defeat = Make<screens::Defeated>("GameDefead");
  defeat->Init(40, 0);
  // Past the wait and about 12 units into the first count, so the second Init interrupts one that
  // is running.
  Advance(world, 1.2);
  defeat->Init(40, 0);  // a second monster reached the lane end
  EXPECT_EQ(earned->text, "40 Gold");
  Advance(world, 1.0 + 20.0 / 60);
  EXPECT_EQ(defeat->goldDrop + defeat->goldTotal, 40);
  // 20 frames take about 20 of the 40 units, and the limit of 18 allows for two frames of slack.
  // If the first count were still running beside the second, about 40 would be gone.
  EXPECT_GE(defeat->goldDrop, 18) << "one unit per frame, not two";
}

TEST_F(DialogsTest, VictoryAndDefeatButtonsReachTheBattle) {
  auto* victory = Make<screens::Victory>("GameVictory");
  victory->Init(0, 0);
  // Even an empty victory waits one second before its buttons work; 1.1 s gets past that.
  Advance(world, 1.1);
  engine::Time::SetTimeScale(0);
  victory->ReplayClick();
  EXPECT_EQ(engine::Time::timeScale(), 1);

  auto* defeat = Make<screens::Defeated>("GameDefead");
  engine::Time::SetTimeScale(0);
  // Pressed without any Init before it: the defeat buttons do not depend on a count.
  defeat->MenuClick();
  EXPECT_FALSE(Shown(defeat->gameObject()));
  EXPECT_EQ(engine::Time::timeScale(), 1);
}
