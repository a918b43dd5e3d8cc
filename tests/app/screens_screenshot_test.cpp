// Every screen of the game drawn headless and checked to be a real picture: loading, home,
// shop (both tabs), settings, level select, loadout, a busy battle, pause, victory, defeat.
// With BW_WRITE_SCREENSHOTS=<dir> the pictures are kept there (docs/screenshots is made so).
#include <gtest/gtest.h>
#include <unistd.h>

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "app/autoplay_bot.h"
#include "app/driver.h"
#include "app_test_support.h"
#include "app/game_app.h"
#include "engine/camera.h"
#include "engine/content.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/scene_manager.h"
#include "engine/sdl/null_backend.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/time.h"
#include "engine/world.h"

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {


// Level 10 (position 9) is the first one with five lanes.
constexpr int32_t kFiveLaneLevel = 9;
// Level 20 (position 19) sends monsters thick enough for a busy picture.
constexpr int32_t kBusyLevel = 19;

class ScreensScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ConfigureHeadless();
    apptest::FreshGame();
    // Frames only simulate; a picture is drawn when one is asked for.
    hooks.frame = [this](float dt) {
      if (bot) bot->BeforeFrame(world);
      world.Tick(dt);
    };
    hooks.screenshot = [this](const std::string& path) {
      engine::BuildDrawList(world, list);
      backend.Draw(list, engine::Camera::main());
      std::string error;
      return backend.Screenshot(path, error) ? std::string() : error;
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
  json Get(const json& target, const std::string& field) {
    return Ask({{"op", "get"}, {"target", target}, {"field", field}})["value"];
  }
  void Advance(double seconds) { Ask({{"op", "advance"}, {"seconds", seconds}}); }
  template <class F>
  bool AdvanceUntil(F done, double limit, double step) {
    for (double t = 0; t < limit; t += step) {
      if (done()) return true;
      Advance(step);
    }
    return done();
  }

  // Takes the screenshot `name`.png and checks that it is a real picture, not a blank or
  // one-coloured frame, and small enough to keep in the repository.
  void Shot(const std::string& name) {
    SCOPED_TRACE(name);
    const char* keep = std::getenv("BW_WRITE_SCREENSHOTS");
    const fs::path dir = keep && *keep ? fs::path(keep) : fs::temp_directory_path();
    fs::create_directories(dir);
    // ctest runs the cases in parallel and two of them take "pause": one file each.
    const fs::path path =
        dir / (keep && *keep ? name + ".png"
                             : "bramblewatch_screens_" + std::to_string(::getpid()) + "_" + name + ".png");
    Ask({{"op", "screenshot"}, {"path", path.string()}});
    ASSERT_TRUE(fs::exists(path));
    EXPECT_GT(apptest::DistinctColours(path.string()), 500u) << "the frame is neither blank nor one colour";
    EXPECT_LT(fs::file_size(path), 1000u * 1000u);
    if (!(keep && *keep)) fs::remove(path);
  }

  // The home screen seeds a first-start store; then more levels are opened for the pictures.
  void SeedStore(int32_t unlockLevel) {
    Ask({{"op", "load"}, {"scene", "Menu"}});
    Ask({{"op", "step"}, {"frames", 2}});
    Ask({{"op", "prefs.set"}, {"key", "Unlock_Level"}, {"int", unlockLevel}});
  }

  void OpenBattle(int32_t levelPosition) {
    Ask({{"op", "prefs.set"}, {"key", "Selected_Level"}, {"int", levelPosition}});
    Ask({{"op", "load"}, {"scene", "Game"}});
    Ask({{"op", "step"}, {"frames", 2}});
  }

  engine::World world;
  engine::NullBackend backend;
  engine::DrawList list;
  std::unique_ptr<app::AutoplayBot> bot;
  app::Driver::Hooks hooks;
  std::unique_ptr<app::Driver> driver;
};

const json kBattleTarget = {{"type", "GameManager"}};

}  // namespace

TEST_F(ScreensScreenshotTest, Loading) {
  Ask({{"op", "load"}, {"scene", "Loading"}});
  Advance(3.2);
  Shot("loading");
}

TEST_F(ScreensScreenshotTest, HomeShopAndSettings) {
  Ask({{"op", "load"}, {"scene", "Menu"}});
  Advance(2.5);
  Shot("home");
  Ask({{"op", "ui.click"}, {"path", "Canvas/Shop"}});
  Advance(0.8);
  Shot("shop");
  Ask({{"op", "ui.click"}, {"path", "Canvas/ShopPanel/Panel/GoldTab"}});
  Advance(0.5);
  Shot("shop_gold");
  Ask({{"op", "ui.click"}, {"path", "Canvas/ShopPanel/Panel/Close"}});
  Advance(0.8);
  Ask({{"op", "ui.click"}, {"path", "Canvas/Settings"}});
  Advance(0.8);
  Shot("settings");
}

TEST_F(ScreensScreenshotTest, LevelSelect) {
  SeedStore(7);
  Ask({{"op", "load"}, {"scene", "Level"}});
  Advance(0.5);
  Shot("level_select");
}

TEST_F(ScreensScreenshotTest, Loadout) {
  SeedStore(kFiveLaneLevel + 1);
  OpenBattle(kFiveLaneLevel);
  Advance(0.8);
  const json panel = {{"type", "PlantAndSkill"}};
  for (int id : {0, 1, 2, 4, 5}) {
    Ask({{"op", "call"}, {"target", panel}, {"method", "ItemTableClick"}, {"args", {id}}});
    Ask({{"op", "step"}});
  }
  EXPECT_EQ(Get(panel, "listSeleted").size(), 5u);
  Advance(0.5);
  Shot("loadout");
  // The item shop over the loadout, opened from its button.
  Ask({{"op", "ui.click"}, {"path", "Canvas/Loadout/Panel/ShopButton"}});
  Advance(0.8);
  Shot("loadout_shop");
}

TEST_F(ScreensScreenshotTest, BusyBattlePauseAndVictory) {
  SeedStore(kBusyLevel + 1);
  OpenBattle(kBusyLevel);
  Ask({{"op", "autoplay"}, {"on", true}});
  ASSERT_TRUE(AdvanceUntil([&] { return Get(kBattleTarget, "phase") == "waves"; }, 60, 1));
  // Well into the waves: plants on the lawn, monsters walking, shots and suns in the air.
  // The camera shows x up to about 5.3; monsters enter from 5.6.
  auto onLawn = [&] {
    size_t n = 0;
    const json monsters = Get(kBattleTarget, "montersList");
    for (const json& id : monsters) {
      const json found = Ask({{"op", "find"}, {"id", id}})["objects"];
      if (!found.empty() && found[0]["position"][0].get<double>() < 4.6) ++n;
    }
    return n;
  };
  auto suns = [&] { return Ask({{"op", "find"}, {"type", "Sun"}})["objects"].size(); };
  ASSERT_TRUE(AdvanceUntil([&] { return onLawn() >= 3 && suns() >= 1; }, 400, 0.5))
      << "three monsters on the lawn and a sun on screen";
  Shot("battle");

  Ask({{"op", "call"}, {"target", kBattleTarget}, {"method", "PauseClick"}, {"args", json::array()}});
  Advance(0.8);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  Shot("pause");
  Ask({{"op", "ui.click"}, {"path", "Canvas/PauseDialog/Buttons/Continue"}});
  Advance(0.2);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  ASSERT_TRUE(AdvanceUntil([&] { return Get(kBattleTarget, "phase") == "victory"; }, 1200, 5));
  Ask({{"op", "autoplay"}, {"on", false}});
  ASSERT_TRUE(AdvanceUntil(
      [&] {
        return Get({{"type", "Victory"}}, "hasClick") == true;
      },
      20, 0.5));
  Shot("victory");
}

TEST_F(ScreensScreenshotTest, Defeat) {
  SeedStore(kFiveLaneLevel + 1);
  OpenBattle(kFiveLaneLevel);
  Ask({{"op", "autoplay"}, {"on", true}, {"idle", true}});
  ASSERT_TRUE(AdvanceUntil([&] { return Get(kBattleTarget, "phase") == "defeat"; }, 600, 2));
  Ask({{"op", "autoplay"}, {"on", false}});
  Advance(2.5);
  Shot("defeat");
}
