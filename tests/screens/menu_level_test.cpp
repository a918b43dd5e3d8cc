// The level select: unlocked buttons get their numbers and a click that stores the level
// and loads the battle; locked ones stay as authored.
#include "battle/prefs_keys.h"
#include "engine/button.h"
#include "fixtures/menu/menu_test_world.h"
#include "screens/level_item.h"
#include "screens/level_manager.h"

namespace {

using engine::PlayerPrefs;
namespace keys = battle::prefs;
class LevelManager : public menutest::MenuTest {};
class LevelItem : public menutest::MenuTest {};

// A level select with `buttons` level buttons; the fixture table has five levels.
struct Select {
  engine::World world;
  std::vector<screens::LevelItem*> items;
  std::vector<engine::Text*> numbers;
  screens::LevelManager* manager = nullptr;

  // The manager is adopted after its list is complete, and one tick then lets it set the buttons
  // up. Stored values such as the unlock count must be in place before this runs.
  explicit Select(int buttons) {
    auto tree = std::make_unique<engine::GameObject>("LevelManager");
    manager = tree->AddComponent<screens::LevelManager>();
    for (int i = 0; i < buttons; ++i) {
      engine::GameObject* b = world.CreateObject("Level" + std::to_string(i + 1));
      b->AddComponent<engine::Button>();
      auto* item = b->AddComponent<screens::LevelItem>();
      engine::GameObject* unlock = world.CreateObject("Unlock", b);
      numbers.push_back(menutest::Label(world, "Number", unlock));
      // The "?" and the inactive object stand for the authored state, so a test can tell a button
      // the manager has set up from one it left alone.
      numbers.back()->text = "?";
      unlock->SetActive(false);
      item->unlock = unlock;
      items.push_back(item);
      // The position in this list decides the level: the button at index 0 is level 1.
      manager->levelList.emplace_back(item);
    }
    world.Adopt(std::move(tree));
    world.Tick(menutest::kDt);
  }
  engine::Button* ButtonAt(int i) { return items[i]->GetComponent<engine::Button>(); }
};

TEST_F(LevelManager, OnlyTheFirstLevelIsOpenAtFirst) {
  PlayerPrefs::SetInt(keys::kUnlockLevel, 1);
  Select s(5);
  EXPECT_EQ(s.manager->maxLevel, 5);
  EXPECT_EQ(s.manager->unlockLevel, 1);
  EXPECT_TRUE(s.items[0]->unlock->activeSelf());
  EXPECT_EQ(s.numbers[0]->text, "1");
  for (int i = 1; i < 5; ++i) {
    EXPECT_FALSE(s.items[i]->unlock->activeSelf()) << i;
    EXPECT_EQ(s.numbers[i]->text, "?") << i;
  }
  // A locked button has no click action.
  s.ButtonAt(1)->Click();
  // The tick would carry out a load if the locked button had asked for one. The missing key also
  // shows that the screen itself stores no selection.
  s.world.Tick(menutest::kDt);
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::kSelectedLevel));
  EXPECT_NE(engine::SceneManager::GetActiveSceneName(), "Game");

  s.ButtonAt(0)->Click();
  // The button labelled 1 stores 0: labels count from 1, stored levels from 0.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kSelectedLevel, -1), 0);
  EXPECT_EQ(s.manager->curLevel, 0);
  // The count covers the click on the locked button too, so that one made no press.
  EXPECT_EQ(presses, 1);
  s.world.Tick(menutest::kDt);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Game");
}

TEST_F(LevelManager, UnlockedDefaultsToOneLevel) {
  // The store has no unlock count here, as the home screen that seeds it is not part of this test.
  Select s(3);
  EXPECT_EQ(s.manager->unlockLevel, 1);
  EXPECT_TRUE(s.items[0]->unlock->activeSelf());
  EXPECT_FALSE(s.items[1]->unlock->activeSelf());
}

TEST_F(LevelManager, ClickStoresTheLevelClicked) {
  PlayerPrefs::SetInt(keys::kUnlockLevel, 3);
  // Three unlocked levels open the indexes 0 to 2, so index 2 shows "3" and stores 2, and index 3
  // stays shut.
  Select s(5);
  EXPECT_EQ(s.numbers[2]->text, "3");
  EXPECT_FALSE(s.items[3]->unlock->activeSelf());
  s.ButtonAt(2)->Click();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kSelectedLevel, -1), 2);
  EXPECT_EQ(s.manager->curLevel, 2);
}

TEST_F(LevelManager, MoreUnlockedLevelsThanButtonsIsFine) {
  PlayerPrefs::SetInt(keys::kUnlockLevel, 50);
  // The unlock count of 50 exceeds both the five levels and the two buttons, so the set-up must
  // stop at the end of the list.
  Select s(2);
  EXPECT_EQ(s.numbers[0]->text, "1");
  EXPECT_EQ(s.numbers[1]->text, "2");
  s.ButtonAt(1)->Click();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kSelectedLevel, -1), 1);
}

TEST_F(LevelManager, ButtonsBeyondTheLevelCountStayAsAuthored) {
  PlayerPrefs::SetInt(keys::kUnlockLevel, 50);
  Select s(7);  // five levels in the table
  // The smallest of 50 unlocked, 5 levels and 7 buttons wins: index 4 is the last one opened.
  EXPECT_TRUE(s.items[4]->unlock->activeSelf());
  EXPECT_FALSE(s.items[5]->unlock->activeSelf());
  EXPECT_FALSE(s.items[6]->unlock->activeSelf());
}

TEST_F(LevelManager, SecondInstanceDestroysItself) {
  Select s(2);
  engine::GameObject* second = s.world.CreateObject("SecondLevels");
  auto* other = second->AddComponent<screens::LevelManager>();
  // The duplicate lists the locked second button at position 0. If it did its set-up, one unlocked
  // level would be enough to turn that button's "?" into "1".
  other->levelList.emplace_back(s.items[1]);
  s.world.Tick(menutest::kDt);
  EXPECT_EQ(s.world.Find("SecondLevels"), nullptr);
  EXPECT_EQ(screens::LevelManager::instance.Get(), s.manager);
  EXPECT_EQ(s.numbers[1]->text, "?");  // the duplicate set nothing up
}

TEST_F(LevelManager, BackMenuLoadsTheHomeScreen) {
  Select s(1);
  s.manager->BackMenu();
  s.world.Tick(menutest::kDt);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Menu");
}

TEST_F(LevelItem, InitItemShowsThePositionPlusOne) {
  engine::World world;
  engine::GameObject* b = world.CreateObject("Level");
  auto* item = b->AddComponent<screens::LevelItem>();
  engine::GameObject* unlock = world.CreateObject("Unlock", b);
  engine::Text* number = menutest::Label(world, "Number", unlock);
  unlock->SetActive(false);
  item->unlock = unlock;
  // The label's parent is still off at this point, so the item has to reach a text under an
  // inactive object. Position 11 gives the label 12.
  item->InitItem(11);
  EXPECT_EQ(item->id, 11);
  EXPECT_EQ(number->text, "12");
  item->SetUnlock();
  EXPECT_TRUE(unlock->activeSelf());
}

}  // namespace
