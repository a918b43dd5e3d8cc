// The authored menu scenes ("Menu", "Level", "Finish") load from the game's content with
// every component type registered, as the driver loads them.
#include <memory>
#include <string>
#include <vector>

#include "battle/prefs_keys.h"
#include "engine/audio.h"
#include "engine/button.h"
#include "engine/draw_list.h"
#include "engine/skeleton_animation.h"
#include "fixtures/menu/menu_test_world.h"
#include "screens/home_manager.h"
#include "screens/level_item.h"
#include "screens/level_manager.h"
#include "screens/plant_and_skill.h"
#include "screens/setting.h"
#include "screens/shop.h"
#include "screens/sound_manager.h"
#include "screens/stored_text.h"

namespace {

using engine::PlayerPrefs;
namespace keys = battle::prefs;

// Runs against the real content instead of hand-built objects, so the object paths in the tests
// must match the authored scenes. The log position kept here lets a test end by checking that it
// logged no errors.
class MenuScenes : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    engine::Content::SetRoot(BW_CONTENT_DIR);
    // The mark is taken last, so lines logged during the set-up don't count against the test.
    from = engine::Debug::NextLine();
  }
  void TearDown() override {
    // The flag is shared by the whole process; left set by the exit test, it would carry over into
    // the next one.
    engine::Application::quitRequested = false;
    MenuTest::TearDown();
  }
  // Errors logged since the test began, one per line.
  std::string Errors() const {
    std::string out;
    for (const auto& line : engine::Debug::Since(from))
      if (line.level == engine::LogLevel::Error) out += line.text + "\n";
    return out;
  }
  // Calls the button directly, without a pointer or a hit test, so it works on a covered button
  // too. A failed ASSERT leaves only this helper, and the calling test goes on. Toggles are a
  // different component and are clicked by the tests themselves.
  void Click(engine::World& world, const std::string& path) {
    engine::GameObject* o = world.Find(path);
    ASSERT_NE(o, nullptr) << path;
    auto* button = o->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    button->Click();
  }
  int64_t from = 0;
};

TEST_F(MenuScenes, MenuSeedsAFreshStore) {
  engine::World world;
  // This loads at once, so the scene name and the seeded store can be checked before the first
  // tick.
  engine::SceneManager::LoadSceneNow(world, "Menu");
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Menu");
  EXPECT_EQ(PlayerPrefs::Type(keys::kPlayerGold), engine::PrefType::Int);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 1000);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kUnlockLevel), 1);
  ASSERT_NE(screens::HomeManager::instance.Get(), nullptr);
  world.Tick(menutest::kDt);
  EXPECT_EQ(world.Find("Canvas/GoldBar/Amount")->GetComponent<engine::Text>()->text, "1000");
  // Comparing the text with an empty string, instead of testing a flag, makes a failure print the
  // logged errors.
  EXPECT_EQ(Errors(), "");
}

TEST_F(MenuScenes, MenuShopSellsTheTableItems) {
  engine::World world;
  engine::SceneManager::LoadSceneNow(world, "Menu");
  world.Tick(menutest::kDt);
  screens::Shop* shop = screens::Shop::instance.Get();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->ListShopItem.size(), battle::GameData::Shop().itemsShop.size());
  // Item 0 is selected from the start, which is why the purchase below needs no click on an item
  // first.
  EXPECT_EQ(shop->curId, 0);
  Click(world, "Canvas/Shop");
  EXPECT_TRUE(menutest::Shown(world.Find("Canvas/ShopPanel")));
  // The outer ShopPanel counts as shown right at the click. The inner Panel is checked only after
  // half a second of frames, both here and after closing.
  menutest::MenuTest::Run(world, 0.5);
  EXPECT_TRUE(world.Find("Canvas/ShopPanel/Panel")->activeInHierarchy());
  // The price is read from the table, so new prices in the content don't break the test.
  const int32_t price = battle::GameData::Shop().itemsShop[0].gia;
  Click(world, "Canvas/ShopPanel/Panel/ItemPage/Info/Buy");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 1000 - price);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::PlayerItemKey(0)), 1);
  // There are two gold bars. The shop's own must be right straight after the purchase, while the
  // home screen's is checked once the shop has closed.
  EXPECT_EQ(world.Find("Canvas/ShopPanel/Panel/GoldBar/Amount")->GetComponent<engine::Text>()->text,
            std::to_string(1000 - price));
  // The gold tab shows its page; the item tab comes back when clicked again.
  world.Find("Canvas/ShopPanel/Panel/GoldTab")->GetComponent<engine::Toggle>()->Click();
  EXPECT_TRUE(world.Find("Canvas/ShopPanel/Panel/GoldPage")->activeSelf());
  EXPECT_FALSE(world.Find("Canvas/ShopPanel/Panel/ItemPage")->activeSelf());
  // A second click on the open tab must not switch it off, or the shop would be left without a
  // page.
  world.Find("Canvas/ShopPanel/Panel/GoldTab")->GetComponent<engine::Toggle>()->Click();
  EXPECT_TRUE(world.Find("Canvas/ShopPanel/Panel/GoldPage")->activeSelf());
  world.Find("Canvas/ShopPanel/Panel/ItemTab")->GetComponent<engine::Toggle>()->Click();
  EXPECT_TRUE(world.Find("Canvas/ShopPanel/Panel/ItemPage")->activeSelf());
  Click(world, "Canvas/ShopPanel/Panel/Close");
  menutest::MenuTest::Run(world, 0.5);
  EXPECT_FALSE(world.Find("Canvas/ShopPanel/Panel")->activeInHierarchy());
  EXPECT_EQ(world.Find("Canvas/GoldBar/Amount")->GetComponent<engine::Text>()->text,
            std::to_string(1000 - price));
  EXPECT_EQ(Errors(), "");
}

// Both count labels read the same stored text ("Amount: "); the captions beside them say
// which count is the shop's stock and which the player's own, in the player's language.
TEST_F(MenuScenes, MenuShopCaptionsTellTheStockFromTheOwnedCount) {
  engine::World world;
  engine::SceneManager::LoadSceneNow(world, "Menu");
  world.Tick(menutest::kDt);
  // This has to come after the load, because the home manager writes the texts for the device
  // language as it wakes and would replace it. The caption can then show it only by reading the
  // store when the shop opens.
  PlayerPrefs::SetString("Shops Owned", "Bạn có");  // as a Vietnamese first start stores it
  Click(world, "Canvas/Shop");
  menutest::MenuTest::Run(world, 0.5);
  const std::string info = "Canvas/ShopPanel/Panel/ItemPage/Info/";
  // EXPECT is used because ASSERT can't stand in a function that returns a value. A missing object
  // is reported by name and gives an empty string, so the remaining captions are still checked.
  auto text = [&](const std::string& name) {
    engine::GameObject* o = world.Find(info + name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->GetComponent<engine::Text>()->text : std::string();
  };
  // A fresh store has 20 in stock and 0 owned, so the two counts can't be mistaken for each other.
  EXPECT_EQ(text("ItemSll"), "Amount: 20");
  EXPECT_EQ(text("sll"), "Amount: 0");
  EXPECT_EQ(text("StockCaption"), "In shop");
  EXPECT_EQ(text("OwnedCaption"), "Bạn có");
  // The tab that is off is dimmed, so the open page's tab stands out.
  EXPECT_FALSE(world.Find("Canvas/ShopPanel/Panel/ItemTab/Off")->activeSelf());
  EXPECT_TRUE(world.Find("Canvas/ShopPanel/Panel/GoldTab/Off")->activeSelf());
  EXPECT_EQ(Errors(), "");
}

TEST_F(MenuScenes, StoredTextFallsBackWhenTheStoreHasNoText) {
  engine::World world;
  engine::GameObject* o = world.CreateObject("Caption");
  auto* label = o->AddComponent<engine::Text>();
  auto* caption = o->AddComponent<screens::StoredText>();
  // Key and fallback are set before the first tick, in which the label gets its text. A later
  // change in the store is picked up here through Refresh.
  caption->key = "No Such Text";
  caption->fallback = "Fallback";
  world.Tick(menutest::kDt);
  EXPECT_EQ(label->text, "Fallback");
  PlayerPrefs::SetString("No Such Text", "Stored");
  caption->Refresh();
  EXPECT_EQ(label->text, "Stored");
}

TEST_F(MenuScenes, MenuSettingsSwitchMusic) {
  engine::World world;
  engine::SceneManager::LoadSceneNow(world, "Menu");
  world.Tick(menutest::kDt);
  Click(world, "Canvas/Settings");
  menutest::MenuTest::Run(world, 0.5);
  auto* toggle = world.Find("Canvas/SettingDialog/Panel/Musics")->GetComponent<engine::Toggle>();
  ASSERT_NE(toggle, nullptr);
  // The seeded value is 1, so the first click switches the music off. The store, the source's mute
  // and the label must all have followed when the click returns, as no tick comes between.
  toggle->Click();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kMusic, -1), 0);
  ASSERT_NE(screens::SoundManager::instance.Get(), nullptr);
  EXPECT_TRUE(screens::SoundManager::instance->BgMusic->mute);
  // The label is compared with the stored text, so the check holds in whatever language the device
  // runs.
  EXPECT_EQ(world.Find("Canvas/SettingDialog/Panel/Musics/Switch/Label")
                ->GetComponent<engine::Text>()
                ->text,
            PlayerPrefs::GetString(keys::kOff, "Off"));
  toggle->Click();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kMusic, -1), 1);
  EXPECT_FALSE(screens::SoundManager::instance->BgMusic->mute);
  EXPECT_EQ(Errors(), "");
}

// With the switches stored off, the music is silent from its first note in every scene,
// before any settings click, and the dialog agrees with it.
TEST_F(MenuScenes, StoredSwitchesHoldFromTheFirstFrameOfEveryScene) {
  auto backend = std::make_unique<engine::NullAudioBackend>();
  // The raw pointer is taken before the backend is handed over. It is good for reading the history
  // only until the backend is replaced at the end of the test.
  engine::NullAudioBackend* audio = backend.get();
  engine::Audio::SetBackend(std::move(backend));
  // Both switches are stored before the first scene loads, since the point is what the very first
  // play of the music sounds like.
  PlayerPrefs::SetInt(keys::kMusic, 0);
  PlayerPrefs::SetInt(keys::kSound, 0);
  // Gathers the volume of each play of a clip. Comparing the result with a single 0 then checks
  // two things at once: that the tune was started exactly once, and that it was silent from that
  // start.
  auto musicPlays = [&](const std::string& clip) {
    std::vector<float> volumes;
    for (const auto& played : audio->history())
      if (played.clip == clip) volumes.push_back(played.volume);
    return volumes;
  };
  {
    // The world lives in a block of its own, so its sources are gone before the backend is taken
    // away.
    engine::World world;
    engine::SceneManager::LoadSceneNow(world, "Menu");
    world.Tick(menutest::kDt);
    // This pointer is used again after the battle scene has loaded, which works only because the
    // menu's manager outlives its scene.
    screens::SoundManager* sound = screens::SoundManager::instance.Get();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(musicPlays("music_menu"), std::vector<float>{0.0f});
    EXPECT_TRUE(sound->BgMusic->mute);
    EXPECT_TRUE(sound->SoundGame->mute);
    Click(world, "Canvas/Settings");
    menutest::MenuTest::Run(world, 0.5);
    EXPECT_EQ(world.Find("Canvas/SettingDialog/Panel/Musics/Switch/Label")
                  ->GetComponent<engine::Text>()
                  ->text,
              PlayerPrefs::GetString(keys::kOff, "Off"));
    // The battle's manager hands its tune over to the one that lives on: still silent.
    engine::SceneManager::LoadSceneNow(world, "Game");
    world.Tick(menutest::kDt);
    // The battle's tune is a new play, so it would be heard if the stored switch were applied only
    // to the menu's music.
    EXPECT_EQ(musicPlays("music_battle"), std::vector<float>{0.0f});
    EXPECT_TRUE(sound->BgMusic->mute);
  }
  engine::Audio::SetBackend(nullptr);
  EXPECT_EQ(Errors(), "");
}

// The battle's loadout reaches the item shop through its button: a unit bought there is
// on the loadout's item bar when the shop closes, and the play button comes back with five
// plants chosen.
TEST_F(MenuScenes, LoadoutOpensTheItemShopAndComesBackWithFreshCounts) {
  engine::World world;
  engine::SceneManager::LoadSceneNow(world, "Game");
  world.Tick(menutest::kDt);
  auto* loadout = world.Find("Canvas/Loadout")->GetComponent<screens::PlantAndSkill>();
  ASSERT_NE(loadout, nullptr);
  ASSERT_TRUE(loadout->shops) << "the loadout's shop panel is not in the scene";
  // Picks the five plants with ids 0 to 4, after which the play button must be showing.
  for (int32_t id = 0; id < 5; ++id) loadout->ItemTableClick(id);
  engine::GameObject* play = world.Find("Canvas/Loadout/Panel/PlayButton");
  ASSERT_TRUE(play->activeSelf());
  Click(world, "Canvas/Loadout/Panel/ShopButton");
  // Opening the shop puts the loadout's own panel and the play button away; closing it has to
  // bring both back.
  EXPECT_TRUE(menutest::Shown(loadout->shops.Get()));
  EXPECT_FALSE(menutest::Shown(world.Find("Canvas/Loadout/Panel/ScareCrow")));
  EXPECT_FALSE(play->activeSelf());
  menutest::MenuTest::Run(world, 0.5);
  ASSERT_TRUE(world.Find("Canvas/LoadoutShop/Panel")->activeInHierarchy());
  ASSERT_NE(screens::Shop::instance.Get(), nullptr);
  // The shared shop instance must be the loadout's panel in this scene, as the buy button below
  // acts through the shop that is open here.
  EXPECT_EQ(screens::Shop::instance->gameObject(), loadout->shops.Get());
  const int32_t price = battle::GameData::Shop().itemsShop[0].gia;
  // This is enough for one unit with 1 gold left over, so the purchase doesn't depend on the
  // starting gold.
  PlayerPrefs::SetInt(keys::kPlayerGold, price + 1);
  Click(world, "Canvas/LoadoutShop/Panel/ItemPage/Info/Buy");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::PlayerItemKey(0)), 1);
  Click(world, "Canvas/LoadoutShop/Panel/Close");
  EXPECT_FALSE(menutest::Shown(loadout->shops.Get()));
  EXPECT_TRUE(menutest::Shown(world.Find("Canvas/Loadout/Panel/ScareCrow")));
  EXPECT_TRUE(play->activeSelf());
  ASSERT_FALSE(loadout->items.empty());
  // The bar must show the new count as soon as the shop is closed, before another frame runs.
  EXPECT_EQ(loadout->items[0]->number, 1);
  menutest::MenuTest::Run(world, 0.5);
  EXPECT_FALSE(world.Find("Canvas/LoadoutShop/Panel")->activeInHierarchy());
  EXPECT_EQ(Errors(), "");
}

// Each settings switch carries a character of its own, drawn in the dialog: a click plays
// its "shoot" (something shows that rests hidden), then its resting animation again.
TEST_F(MenuScenes, SettingsCharactersShootOnAClickThenRest) {
  engine::World world;
  engine::SceneManager::LoadSceneNow(world, "Menu");
  world.Tick(menutest::kDt);
  Click(world, "Canvas/Settings");
  menutest::MenuTest::Run(world, 0.5);
  auto* setting = world.Find("Canvas/SettingDialog")->GetComponent<screens::Setting>();
  ASSERT_NE(setting, nullptr);
  struct Case {
    const char* toggle;
    const char* rest;
    const char* shows;  // a slot that has an attachment only while shooting
    // Points into the Setting component, so the waits below follow the shot length it really uses
    // instead of a copied number.
    float* shotTime;
  };
  // The two characters differ in the name of their resting animation and in the slot that marks a
  // shot, so both are given for each.
  for (const Case& c : {Case{"Musics", "stand", "note", &setting->musicShotTime},
                        Case{"Sounds", "animation", "waves", &setting->soundShotTime}}) {
    SCOPED_TRACE(c.toggle);
    const std::string path = std::string("Canvas/SettingDialog/Panel/") + c.toggle;
    engine::GameObject* holder = world.Find(path)->GetChild(0);
    auto* character = holder->GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(character, nullptr) << "child 0 has no animated character";
    ASSERT_TRUE(character->valid());
    // The waits below are fractions of this time, so a length near zero would leave no frame in
    // which to see the shot.
    EXPECT_GT(*c.shotTime, 0.2f);
    EXPECT_EQ(character->CurrentAnimationName(), c.rest);
    // It draws in the dialog's canvas, not in the world.
    engine::DrawList list = engine::BuildDrawList(world);
    size_t inCanvas = 0;
    // The comparison adds 1 for an item drawn by this character and 0 for others. A skeleton is
    // drawn in several pieces, hence the check for more than three.
    for (const auto& item : list.canvasItems()) inCanvas += item.source.Get() == holder;
    size_t inWorld = 0;
    for (const auto& item : list.worldItems()) inWorld += item.source.Get() == holder;
    EXPECT_GT(inCanvas, 3u);
    EXPECT_EQ(inWorld, 0u);
    // The slot must exist before its attachment is looked at; at rest it is there but empty.
    ASSERT_NE(character->skeleton().FindSlot(c.shows), nullptr);
    EXPECT_EQ(character->skeleton().FindSlot(c.shows)->GetAttachment(), nullptr);
    world.Find(path)->GetComponent<engine::Toggle>()->Click();
    EXPECT_EQ(character->CurrentAnimationName(), "shoot");
    // With a shot of 1 s, this looks at 0.6 s, still inside it. The second wait of 0.45 s ends at
    // 1.05 s, just past it, when the character must be at rest again.
    menutest::MenuTest::Run(world, *c.shotTime * 0.6f);
    EXPECT_EQ(character->CurrentAnimationName(), "shoot");
    EXPECT_NE(character->skeleton().FindSlot(c.shows)->GetAttachment(), nullptr);
    menutest::MenuTest::Run(world, *c.shotTime * 0.4f + 0.05f);
    EXPECT_EQ(character->CurrentAnimationName(), c.rest);
  }
  EXPECT_EQ(Errors(), "");
}

TEST_F(MenuScenes, MenuPlayGoesToLevelSelect) {
  engine::World world;
  engine::SceneManager::LoadSceneNow(world, "Menu");
  world.Tick(menutest::kDt);
  Click(world, "Canvas/Play");
  world.Tick(menutest::kDt);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Level");
  // The first tick made the switch to the new scene; this one lets the level select run a frame
  // before its buttons are read.
  world.Tick(menutest::kDt);
  screens::LevelManager* levels = screens::LevelManager::instance.Get();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->maxLevel, static_cast<int32_t>(battle::GameData::Levels().levels.size()));
  // The scene has 30 authored buttons, a number apart from the table's level count in maxLevel, so
  // a change to the table alone doesn't touch this check.
  ASSERT_EQ(levels->levelList.size(), 30u);
  // The menu seeded one unlocked level on the way here, so only the first button is open.
  EXPECT_TRUE(world.Find("Canvas/Levels/Level1/Unlock")->activeSelf());
  EXPECT_EQ(world.Find("Canvas/Levels/Level1/Unlock/Number")->GetComponent<engine::Text>()->text,
            "1");
  EXPECT_FALSE(world.Find("Canvas/Levels/Level2/Unlock")->activeSelf());
  Click(world, "Canvas/Back");
  world.Tick(menutest::kDt);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Menu");
  EXPECT_EQ(Errors(), "");
}

TEST_F(MenuScenes, LevelShowsEveryUnlockedLevel) {
  // The scene is loaded directly, without the menu, so the count has to be stored by hand. With 4
  // unlocked, Level4 is the last one open, and Level3 at index 2 stores 2.
  PlayerPrefs::SetInt(keys::kUnlockLevel, 4);
  engine::World world;
  engine::SceneManager::LoadSceneNow(world, "Level");
  world.Tick(menutest::kDt);
  EXPECT_EQ(world.Find("Canvas/Levels/Level4/Unlock/Number")->GetComponent<engine::Text>()->text,
            "4");
  EXPECT_FALSE(world.Find("Canvas/Levels/Level5/Unlock")->activeSelf());
  Click(world, "Canvas/Levels/Level3");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kSelectedLevel, -1), 2);
  EXPECT_EQ(Errors(), "");
}

TEST_F(MenuScenes, ExitEndsTheAppTwoSecondsAfterFinish) {
  engine::World world;
  engine::SceneManager::LoadSceneNow(world, "Menu");
  world.Tick(menutest::kDt);
  Click(world, "Canvas/Exit");
  menutest::MenuTest::Run(world, 0.5);
  Click(world, "Canvas/ExitDialog/Panel/Yes");
  // The dialog only asks for the change of scene; after this tick "Finish" is active and its two
  // seconds are running.
  world.Tick(menutest::kDt);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Finish");
  // The two waits bracket the two seconds: at 1.9 s nothing may have happened, and at 2.1 s the
  // request must be there. It is only a flag, so the test process itself keeps running.
  menutest::MenuTest::Run(world, 1.9);
  EXPECT_FALSE(engine::Application::quitRequested);
  menutest::MenuTest::Run(world, 0.2);
  EXPECT_TRUE(engine::Application::quitRequested);
  EXPECT_EQ(Errors(), "");
}

}  // namespace
