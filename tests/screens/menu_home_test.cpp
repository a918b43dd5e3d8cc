// The home screen: seeding at wake, the gold display, the panels it opens, the gift and the
// falling picture.
#include <cstdlib>

#include "battle/prefs_keys.h"
#include "engine/collider.h"
#include "engine/input.h"
#include "fixtures/menu/menu_test_world.h"
#include "screens/exit_dialog.h"
#include "screens/home_manager.h"
#include "screens/play_button.h"
#include "screens/popup.h"
#include "screens/setting.h"
#include "screens/shop.h"

namespace {

using engine::PlayerPrefs;
using menutest::MenuTest;
// The fixtures take the names of the classes they test, so in this namespace the bare name
// HomeManager means the fixture. The screen classes have to be written with screens:: in front.
class HomeManager : public MenuTest {};
class PlayButton : public MenuTest {};
class ExitDialog : public MenuTest {};
namespace keys = battle::prefs;

// The home screen in miniature: the manager over its panels and gold bar.
struct Home {
  // The world owns the objects, and the pointers below only look into it. One of them can go stale
  // while the world lives: the falling picture is destroyed some seconds after the start.
  engine::World world;
  engine::GameObject* quit = nullptr;
  engine::GameObject* gift = nullptr;
  engine::GameObject* shopPanel = nullptr;
  engine::GameObject* settingPanel = nullptr;
  engine::GameObject* drop = nullptr;
  engine::Text* gold = nullptr;
  screens::HomeManager* home = nullptr;

  // The manager is built outside the world and adopted last, so its panels, gold bar and switches
  // are in place when it wakes. Tests read the seeded store straight after construction, without a
  // tick, so a field set after Adopt would come too late.
  explicit Home(bool cleanData = false, bool testUnlock = false) {
    quit = menutest::Panel(world, "Quit");
    quit->AddComponent<screens::ExitDialog>();
    gift = menutest::Panel(world, "Gift");
    gift->AddComponent<screens::Popup>();
    shopPanel = menutest::Panel(world, "ShopPanel");
    settingPanel = menutest::Panel(world, "Setting");
    drop = menutest::Panel(world, "ImageDrop");
    gold = menutest::GoldDisplay(world, "GoldBar");
    auto tree = std::make_unique<engine::GameObject>("HomeManager");
    auto* h = tree->AddComponent<screens::HomeManager>();
    h->Quit = quit;
    h->OKGiftBox = gift;
    h->Shop = shopPanel;
    h->Setting = settingPanel;
    // The manager is given the bar object, while the tests keep the text below it to read what was
    // drawn.
    h->GoldBar = gold->gameObject()->parent();
    h->ImageDrop = drop;
    h->cleanData = cleanData;
    h->testUnlock = testUnlock;
    home = h;
    world.Adopt(std::move(tree));
  }
};

TEST_F(HomeManager, FirstStartSeedsTheStore) {
  Home h;
  EXPECT_EQ(screens::HomeManager::instance.Get(), h.home);
  // The default of -1 tells a missing key from a stored 0, which matters for the item counts and
  // the selected level below.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold, -1), 1000);
  // A fresh store has none of the three items in the player's hands and 20 of each in the shop.
  for (int id = 0; id < 3; ++id) {
    EXPECT_EQ(PlayerPrefs::GetInt(keys::PlayerItemKey(id), -1), 0) << id;
    EXPECT_EQ(PlayerPrefs::GetInt(keys::ShopItemKey(id), -1), 20) << id;
  }
  // The selected level is a position counted from 0, while the unlock value is a count, so the
  // first level is 0 here and 1 on the next line.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kSelectedLevel, -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kUnlockLevel, -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kSound, -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kMusic, -1), 1);
  EXPECT_EQ(PlayerPrefs::GetString("item_0_info"), "Blocks bites");
  // The shop table is sorted by id for everyone who reads it after.
  ASSERT_NE(h.home->_shopData, nullptr);
  EXPECT_EQ(h.home->_shopData->itemsShop[0].id, 0);
  EXPECT_EQ(h.home->_shopData->itemsShop[2].id, 2);
  EXPECT_EQ(h.gold->text, "1000");
}

TEST_F(HomeManager, KeepsSavedProgress) {
  // The values must be stored before Home is built, because the manager looks at the store as it
  // wakes.
  PlayerPrefs::SetInt(keys::kPlayerGold, 55);
  PlayerPrefs::SetInt(keys::kUnlockLevel, 4);
  PlayerPrefs::SetInt(keys::kSound, 0);
  Home h;
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 55);
  // Item keys come only with the gold key.
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::PlayerItemKey(0)));
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kUnlockLevel), 4);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kSound), 0);
  EXPECT_EQ(h.gold->text, "55");
}

TEST_F(HomeManager, DevelopmentSwitches) {
  PlayerPrefs::SetInt(keys::kPlayerGold, 55);
  PlayerPrefs::SetString("stale", "x");
  Home h(/*cleanData=*/true, /*testUnlock=*/true);
  // The wipe comes before the seeding: the saved 55 is gone and the starting 1000 is in its place,
  // as on a first start.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 1000);
  EXPECT_FALSE(PlayerPrefs::HasKey("stale"));
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kUnlockLevel), 50);
}

TEST_F(HomeManager, CopiesTextsInTheDeviceLanguage) {
  const char* saved = std::getenv("LC_ALL");
  // The text is copied because a later setenv may invalidate the pointer from getenv. After that
  // the pointer serves only to tell whether the variable was set at all.
  const std::string keep = saved ? saved : "";
  setenv("LC_ALL", "vi_VN.UTF-8", 1);
  EXPECT_TRUE(screens::SystemLanguageIsVietnamese());
  {
    // The block ends this home before the next one is built; with two alive, the second manager
    // would destroy itself as a duplicate.
    Home h;
    EXPECT_EQ(PlayerPrefs::GetString("Off"), "Tắt");
  }
  setenv("LC_ALL", "en_GB.UTF-8", 1);
  EXPECT_FALSE(screens::SystemLanguageIsVietnamese());
  {
    Home h;
    // Nothing clears the store between the two homes, so this also shows that the texts are
    // written again at a start, unlike the gold, which is kept once stored.
    EXPECT_EQ(PlayerPrefs::GetString("Off"), "Off");
  }
  // The environment belongs to the whole process, so later tests would run in the wrong language
  // without this.
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

TEST_F(HomeManager, SecondInstanceDestroysItself) {
  Home h;
  auto* second = h.world.CreateObject("SecondHome");
  second->AddComponent<screens::HomeManager>();
  // The duplicate is gone after one tick, and the first manager must still be the shared instance
  // and still work its panels.
  h.world.Tick(menutest::kDt);
  EXPECT_EQ(h.world.Find("SecondHome"), nullptr);
  EXPECT_EQ(screens::HomeManager::instance.Get(), h.home);
  h.home->ExitClick();
  EXPECT_TRUE(menutest::Shown(h.quit));
}

TEST_F(HomeManager, GiftAddsHundredAndShowsOnConfirm) {
  Home h;
  h.home->IncreateRuby();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 1100);
  EXPECT_TRUE(menutest::Shown(h.gift));
  EXPECT_EQ(h.gold->text, "1000");  // redrawn only when the popup is confirmed
  // The confirm both hides the popup and makes the manager redraw the bar from the store, 1000
  // plus the gift of 100.
  h.gift->GetComponent<screens::Popup>()->OkClick();
  EXPECT_FALSE(menutest::Shown(h.gift));
  EXPECT_EQ(h.gold->text, "1100");
}

TEST_F(HomeManager, OpensAndClosesPanels) {
  Home h;
  h.home->ShopClick();
  EXPECT_TRUE(menutest::Shown(h.shopPanel));
  // The gold is changed behind the manager's back, so the bar can show 7 only if closing the shop
  // reads the store again.
  PlayerPrefs::SetInt(keys::kPlayerGold, 7);
  h.home->HidenShop();
  EXPECT_FALSE(menutest::Shown(h.shopPanel));
  EXPECT_EQ(h.gold->text, "7");
  h.home->GoldAddClick();
  EXPECT_TRUE(menutest::Shown(h.shopPanel));
  h.home->SettingClick();
  EXPECT_TRUE(menutest::Shown(h.settingPanel));
  EXPECT_EQ(presses, 3);  // shop, hide, settings; the gold button plays no hook
}

TEST_F(HomeManager, PlayLoadsLevelSelect) {
  Home h;
  h.home->PlayClick();
  // The scene change is requested by the click and has taken effect after the next tick.
  h.world.Tick(menutest::kDt);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Level");
}

TEST_F(PlayButton, SendsPlayClickOnRelease) {
  Home h;
  engine::GameObject* play = h.world.CreateObject("PlayButton");
  // The 2 by 2 box takes in the points (0, 0) and (0.2, 0) used below but not (30, 30), so a small
  // slip of the finger still counts as a click.
  play->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
  play->AddComponent<screens::PlayButton>()->MainUI = h.home->gameObject();
  h.world.Tick(menutest::kDt);
  // A press that leaves the button before the release does nothing.
  engine::Input::PointerDown(h.world, {0, 0});
  engine::Input::PointerUp(h.world, {30, 30});
  // The tick gives a wrongly requested load time to take effect; without it the next check would
  // prove nothing.
  h.world.Tick(menutest::kDt);
  EXPECT_NE(engine::SceneManager::GetActiveSceneName(), "Level");
  engine::Input::PointerDown(h.world, {0, 0});
  engine::Input::PointerUp(h.world, {0.2f, 0});
  h.world.Tick(menutest::kDt);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Level");
}

TEST_F(ExitDialog, ClosesAndLoadsFinish) {
  Home h;
  h.home->ExitClick();
  // The component is fetched once and used through both openings, since closing hides the panel
  // without destroying it.
  auto* exit = h.quit->GetComponent<screens::ExitDialog>();
  exit->CancelClick();
  EXPECT_FALSE(menutest::Shown(h.quit));
  h.home->ExitClick();
  exit->OkClick();
  EXPECT_FALSE(menutest::Shown(h.quit));
  h.world.Tick(menutest::kDt);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Finish");
}

TEST_F(HomeManager, DropsThePictureOnSchedule) {
  Home h;
  auto* animator = h.drop->GetComponent<engine::Animator>();
  // This is just short of the shortest wait of 0.6 s, so the picture must still be idle.
  Run(h.world, 0.55);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  Run(h.world, 0.7);  // 1.25 s: the random wait (0.6 to 1.2 s) is over
  EXPECT_EQ(animator->GetCurrentStateName(), "Play");
  // The clock is now at 6.95 s. The earliest drop is at 0.6 + 7 = 7.6 s, so the state is still
  // "Play" whatever the wait was.
  Run(h.world, 5.7);
  EXPECT_EQ(animator->GetCurrentStateName(), "Play");
  // "drop" comes 7 s after "play" and the picture goes 0.5 s later; with the random wait no
  // one moment is inside that half second for every wait, so watch each frame while it lives.
  const engine::Handle<engine::GameObject> picture = h.drop;
  bool dropped = false;
  // The handle turns false once the picture is destroyed, which ends the loop before the raw
  // animator pointer is used again. The state is read ahead of the tick for the same reason, as
  // the tick may destroy the picture.
  for (int frame = 0; frame < 180 && picture; ++frame) {
    dropped = dropped || animator->GetCurrentStateName() == "Drop";
    h.world.Tick(menutest::kDt);
  }
  EXPECT_TRUE(dropped);
  EXPECT_EQ(h.world.Find("ImageDrop"), nullptr);
}

}  // namespace
