// The balance check: the bot wins every level and the idle bot loses every level. Also a
// battle scripted halfway through the driver and finished by the bot.
#include <gtest/gtest.h>

#include "app/autoplay_bot.h"
#include "app/driver.h"
#include "app_test_support.h"
#include "app/game_app.h"
#include "battle/game_data.h"
#include "engine/content.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"

using json = nlohmann::json;

namespace {

// Plays every shipped level once with the active bot and once with the idle one, and expects
// victory and defeat in turn. The level count is read from the content while the test parameters
// are made, before a test body runs, so the content root is set there as well. PlayLevel advances
// a battle through a callback that ticks the world. The last test instead sends JSON requests to a
// driver, whose hooks tick the world and create the bot partway through.
int32_t LevelCount() {
  engine::Content::SetRoot(BW_CONTENT_DIR);
  return static_cast<int32_t>(battle::GameData::Levels().levels.size());
}

class Balance : public ::testing::TestWithParam<int32_t> {};

}  // namespace

TEST_P(Balance, TheBotWinsAndTheIdleBotLoses) {
  const int32_t level = GetParam();
  for (const bool idle : {false, true}) {
    SCOPED_TRACE(idle ? "idle" : "playing");
    // Reset for each mode, so the idle run inherits neither the store nor the random sequence of
    // the run before it.
    apptest::FreshGame();
    engine::World world;
    const app::AutoplayOutcome outcome = app::PlayLevel(world, level, idle, [&] { world.Tick(1.0f / 60); });
    EXPECT_EQ(outcome.result, idle ? "defeat" : "victory") << "level " << level << " after " << outcome.simulatedSeconds << " s";
  }
}

// Range leaves out its end, hence the + 1: three levels would give Range(1, 4), that is 1, 2 and
// 3.
INSTANTIATE_TEST_SUITE_P(EveryLevel, Balance, ::testing::Range(1, LevelCount() + 1));

TEST(Autoplay, FinishesABattleScriptedHalfwayThroughTheDriver) {
  apptest::FreshGame();
  engine::World world;
  std::unique_ptr<app::AutoplayBot> bot;
  app::Driver::Hooks hooks;
  hooks.frame = [&](float dt) {
    // The bot acts before the tick, so its moves count in the same frame; while it is null the
    // battle runs on the scripted requests alone.
    if (bot) bot->BeforeFrame(world);
    world.Tick(dt);
  };
  hooks.autoplay = [&](bool on, bool idle) {
    bot = on ? std::make_unique<app::AutoplayBot>(idle) : nullptr;
    return std::string();
  };
  app::Driver driver(world, hooks);
  auto ask = [&](const json& r) {
    json a = json::parse(driver.HandleLine(r.dump()));
    EXPECT_TRUE(a["ok"].get<bool>()) << r.dump() << " -> " << a.dump();
    return a;
  };
  ask({{"op", "prefs.set"}, {"key", "Selected_Level"}, {"int", 0}});
  ask({{"op", "load"}, {"scene", "Game"}});
  ask({{"op", "step"}, {"frames", 2}});
  // The player picks five plants by hand and starts.
  const json panel = {{"type", "PlantAndSkill"}};
  for (int id : {0, 1, 2, 3, 4}) ask({{"op", "call"}, {"target", panel}, {"method", "ItemTableClick"}, {"args", {id}}});
  ask({{"op", "call"}, {"target", panel}, {"method", "PlayClick"}, {"args", json::array()}});
  ask({{"op", "advance"}, {"seconds", 25}});
  EXPECT_EQ(ask({{"op", "get"}, {"target", {{"type", "GameManager"}}}, {"field", "phase"}})["value"], "waves");
  // Then lets the bot take over.
  ask({{"op", "autoplay"}, {"on", true}});
  // At most 60 steps of 5 seconds, or 300 simulated seconds, so a battle that never ends fails the
  // next check instead of hanging.
  for (int i = 0; i < 60 && ask({{"op", "get"}, {"target", {{"type", "GameManager"}}}, {"field", "phase"}})["value"] == "waves"; ++i)
    ask({{"op", "advance"}, {"seconds", 5}});
  EXPECT_EQ(ask({{"op", "get"}, {"target", {{"type", "GameManager"}}}, {"field", "phase"}})["value"], "victory");
  EXPECT_EQ(bot->Result(), "victory");
}
