// The whole game driven as a player would through the driver: from the loading screen to
// the home screen, level select, the loadout, a battle won by the bot and on to level 2.
// Also the choice of what Esc does in the window.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "app/autoplay_bot.h"
#include "app/driver.h"
#include "app_test_support.h"
#include "app/game_app.h"
#include "battle/game_manager.h"
#include "engine/content.h"
#include "engine/input.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"

using json = nlohmann::json;

namespace {

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::FreshGame();
    hooks.frame = [this](float dt) {
      if (bot) bot->BeforeFrame(world);
      world.Tick(dt);
    };
    hooks.autoplay = [this](bool on, bool idle) {
      bot = on ? std::make_unique<app::AutoplayBot>(idle) : nullptr;
      return std::string();
    };
    driver = std::make_unique<app::Driver>(world, hooks);
  }
  void TearDown() override { engine::Time::SetTimeScale(1); }

  json Ask(const json& request) {
    json a = json::parse(driver->HandleLine(request.dump()));
    EXPECT_TRUE(a["ok"].get<bool>()) << request.dump() << " -> " << a.dump();
    return a;
  }
  std::string Scene() { return Ask({{"op", "scene"}})["scene"]; }
  json Get(const json& target, const std::string& field) {
    return Ask({{"op", "get"}, {"target", target}, {"field", field}})["value"];
  }
  json Pref(const std::string& key) { return Ask({{"op", "prefs.get"}, {"key", key}})["value"]; }
  // Advances in steps of `step` seconds until `done` holds or `limit` seconds have passed.
  template <class F>
  bool AdvanceUntil(F done, double limit, double step = 0.25) {
    for (double t = 0; t < limit; t += step) {
      if (done()) return true;
      Ask({{"op", "advance"}, {"seconds", step}});
    }
    return done();
  }

  engine::World world;
  std::unique_ptr<app::AutoplayBot> bot;
  app::Driver::Hooks hooks;
  std::unique_ptr<app::Driver> driver;
};

const json kBattle = {{"type", "GameManager"}};

}  // namespace

TEST_F(FlowTest, FromTheLoadingScreenThroughAWonBattleToTheNextLevel) {
  Ask({{"op", "prefs.delete"}, {"all", true}});
  EXPECT_EQ(app::GameApp::FirstScene(), "Loading");
  Ask({{"op", "load"}, {"scene", "Loading"}});

  // The bar fills while the screen waits, then the home screen opens by itself.
  Ask({{"op", "advance"}, {"seconds", 2}});
  const json bar = Get({{"type", "GameLoadManager"}}, "loadingBar");
  ASSERT_TRUE(bar.is_number()) << "the loading screen has its bar";
  const float partly = Get({{"id", bar}, {"component", "Image"}}, "fillAmount").get<float>();
  EXPECT_GT(partly, 0.05f);
  EXPECT_LT(partly, 0.95f);
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "Menu"; }, 10)) << "still in " << Scene();
  Ask({{"op", "step"}, {"frames", 5}});
  const int32_t goldBefore = Pref("PlayerGold_").get<int32_t>();
  EXPECT_EQ(goldBefore, 1000) << "a first start seeds the gold";

  // Home screen: Play goes to level select.
  Ask({{"op", "ui.click"}, {"path", "Canvas/Play"}});
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "Level"; }, 2, 0.05));
  Ask({{"op", "step"}, {"frames", 5}});

  // Level select: the first level's button starts the battle.
  Ask({{"op", "ui.click"}, {"path", "Canvas/Levels/Level1"}});
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "Game"; }, 2, 0.05));
  EXPECT_EQ(Pref("Selected_Level"), 0);
  Ask({{"op", "step"}, {"frames", 5}});
  EXPECT_EQ(Get(kBattle, "phase"), "loadout");
  EXPECT_EQ(Get(kBattle, "level"), 0);

  // Loadout: five plants, picked by clicking their entries on the screen (the entries
  // share one name, so they have no path of their own). Canvas units have their origin at
  // the screen's centre; screen points at its bottom left.
  const json loadout = {{"type", "PlantAndSkill"}};
  const json entries = Get(loadout, "plants");
  ASSERT_GE(entries.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const json entry = Ask({{"op", "find"}, {"id", entries[i]}})["objects"];
    ASSERT_EQ(entry.size(), 1u);
    const double x = entry[0]["position"][0].get<double>() + 640,
                 y = entry[0]["position"][1].get<double>() + 360;
    Ask({{"op", "click"}, {"x", x}, {"y", y}, {"space", "screen"}});
    Ask({{"op", "step"}});
  }
  EXPECT_EQ(Get(loadout, "listSeleted").size(), 5u);
  Ask({{"op", "ui.click"}, {"path", "Canvas/Loadout/Panel/PlayButton"}});
  Ask({{"op", "step"}, {"frames", 2}});
  EXPECT_EQ(Get(kBattle, "phase"), "opening");

  // The bot plays the battle to its end.
  Ask({{"op", "autoplay"}, {"on", true}});
  ASSERT_TRUE(AdvanceUntil([&] { return Get(kBattle, "phase") == "victory"; }, 900, 5))
      << Get(kBattle, "phase");
  Ask({{"op", "autoplay"}, {"on", false}});

  // The victory dialog opens after the gold reward, counts the gold in, then its buttons work.
  const json victory = {{"type", "Victory"}};
  EXPECT_EQ(Get(victory, "hasClick"), false);
  ASSERT_TRUE(AdvanceUntil([&] { return Get(victory, "hasClick") == true; }, 30, 0.5));
  EXPECT_EQ(Pref("Unlock_Level"), 2);
  EXPECT_EQ(Get(victory, "goldDrop"), 0);
  const int32_t goldAfter = Pref("PlayerGold_").get<int32_t>();
  EXPECT_GT(goldAfter, goldBefore);

  Ask({{"op", "ui.click"}, {"path", "Canvas/VictoryDialog/Buttons/Next"}});
  Ask({{"op", "step"}, {"frames", 5}});
  EXPECT_EQ(Scene(), "Game");
  EXPECT_EQ(Pref("Selected_Level"), 1);
  EXPECT_EQ(Pref("Unlock_Level"), 2);
  EXPECT_EQ(Pref("PlayerGold_"), goldAfter);
  EXPECT_EQ(Get(kBattle, "level"), 1);
  EXPECT_EQ(Get(kBattle, "phase"), "loadout");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(EscapeKey, PausesARunningBattleAndContinuesAShownPause) {
  using P = battle::BattlePhase;
  EXPECT_EQ(app::EscapeAction("Game", P::Waves, true, false, false, false), "pause");
  EXPECT_EQ(app::EscapeAction("Game", P::Opening, true, false, false, false), "pause");
  EXPECT_EQ(app::EscapeAction("Game", P::Waves, false, true, false, false), "continue");
  EXPECT_EQ(app::EscapeAction("Game", P::Loadout, true, false, false, false), "");
  EXPECT_EQ(app::EscapeAction("Game", P::Victory, false, false, false, false), "");
  EXPECT_EQ(app::EscapeAction("Game", P::Defeat, false, false, false, false), "");
}

TEST(EscapeKey, AsksBeforeLeavingTheHomeScreenAndGoesBackFromLevelSelect) {
  using P = battle::BattlePhase;
  EXPECT_EQ(app::EscapeAction("Menu", P::Loadout, true, false, false, false), "exit_dialog");
  EXPECT_EQ(app::EscapeAction("Menu", P::Loadout, true, false, true, false), "cancel_exit");
  EXPECT_EQ(app::EscapeAction("Menu", P::Loadout, true, false, false, true), "");
  EXPECT_EQ(app::EscapeAction("Level", P::Loadout, true, false, false, false), "menu");
  EXPECT_EQ(app::EscapeAction("Sandbox", P::Loadout, true, false, false, false), "quit");
  EXPECT_EQ(app::EscapeAction("Loading", P::Loadout, true, false, false, false), "");
}
