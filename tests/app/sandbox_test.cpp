// The Sandbox scene driven as a player or a bot would, through the driver.
#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <set>

#include "app/driver.h"
#include "app_test_support.h"
#include "fresh_game.h"
#include "app/game_app.h"
#include "engine/content.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/render_components.h"
#include "engine/scene_manager.h"
#include "engine/sdl/null_backend.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/camera.h"
#include "engine/time.h"
#include "engine/world.h"

using json = nlohmann::json;

namespace {

// Plays the Sandbox scene through app::Driver: each request goes in as a line of JSON and the
// answer is parsed back. When the driver steps the game, the frame hook ticks the world, builds
// the draw list and draws it on a null backend, and the screenshot hook asks that same backend for
// the picture. The tests load the scene, step it, act on it with drags and clicks, then read the
// state of its objects to see what came of it.
class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ConfigureHeadless();
    testsupport::StartLikeANewGame();
    // The tick comes before the draw list is built, so the picture shows the state this frame
    // ended in.
    hooks.frame = [this](float dt) {
      world.Tick(dt);
      engine::BuildDrawList(world, list);
      backend.BeginFrame();
      backend.Draw(list, engine::Camera::main());
      backend.Present();
    };
    // An empty string means success; otherwise the backend's error text is the answer. Nothing is
    // drawn here, so a picture depends on the frame hook having drawn a frame before.
    hooks.screenshot = [this](const std::string& path) {
      std::string error;
      return backend.Screenshot(path, error) ? std::string() : error;
    };
    // Built last, when both hooks are filled in. As the last member it is also destroyed first,
    // while the world and the hooks it was given still exist.
    driver = std::make_unique<app::Driver>(world, hooks);
  }
  // A refused request is recorded as a failure with its text, but the test goes on with whatever
  // answer came back.
  json AskOk(const json& request) {
    json a = json::parse(driver->HandleLine(request.dump()));
    EXPECT_TRUE(a["ok"].get<bool>()) << request.dump() << " -> " << a.dump();
    return a;
  }
  engine::World world;
  engine::NullBackend backend;
  engine::DrawList list;
  app::Driver::Hooks hooks;
  std::unique_ptr<app::Driver> driver;
};

}  // namespace

TEST_F(SandboxTest, TheGameOpensAtItsLoadingScreenAndKeepsTheSandboxByName) {
  // The Sandbox was the first scene only while the game had none of its own.
  EXPECT_EQ(app::GameApp::FirstScene(), "Loading");
  // The name has to stay registered, since the other tests load the scene by it.
  EXPECT_TRUE(engine::SceneManager::SceneExists("Sandbox"));
}

TEST_F(SandboxTest, ShapesFallThroughTheZoneAndTheCrateDragsOntoThePad) {
  AskOk({{"op", "load"}, {"scene", "Sandbox"}});
  AskOk({{"op", "step"}, {"frames", 180}});
  // The figures cycle through their animations: idle first, then walk.
  const json cycler = AskOk({{"op", "get"}, {"target", {{"type", "SandboxFigureCycler"}}}})["value"];
  EXPECT_EQ(cycler["playing"], "walk");
  EXPECT_EQ(AskOk({{"op", "call"}, {"target", {{"type", "SkeletonAnimation"}}}, {"method", "CurrentAnimationName"}, {"args", json::array()}})["value"], "walk");
  // With the 180 frames above this makes 600, time for several shapes to spawn and pass the zone.
  AskOk({{"op", "step"}, {"frames", 420}});
  const json fallers = AskOk({{"op", "find"}, {"type", "SandboxFaller"}})["objects"];
  EXPECT_GT(fallers.size(), 3u);
  const json zone = AskOk({{"op", "get"}, {"target", {{"type", "SandboxTriggerZone"}}}})["value"];
  EXPECT_GT(zone["enters"].get<int>(), 0) << "shapes pass through the trigger zone";
  // An enter without its exit is a shape still inside: 5 enters and 3 exits must leave 2. A lost
  // or doubled event breaks the balance.
  EXPECT_EQ(zone["enters"].get<int>() - zone["exits"].get<int>(), zone["inside"].get<int>());
  for (const json& f : fallers) EXPECT_GT(f["position"][1].get<double>(), -2.35) << "nothing falls through the ground";

  const json crate = AskOk({{"op", "find"}, {"name", "Crate"}})["objects"][0];
  const json pad = AskOk({{"op", "find"}, {"name", "Pad"}})["objects"][0];
  // The ends of the drag are the positions that find has just reported, so the test holds no
  // coordinates of its own and follows the scene's layout.
  AskOk({{"op", "drag"}, {"from", {crate["position"][0], crate["position"][1]}}, {"to", {pad["position"][0], pad["position"][1]}}});
  const json dragged = AskOk({{"op", "get"}, {"target", {{"type", "SandboxDraggable"}}}})["value"];
  EXPECT_EQ(dragged["drags"], 1);
  EXPECT_EQ(dragged["onPad"], true);

  const std::string shot = (std::filesystem::temp_directory_path() / "bramblewatch_sandbox_test.png").string();
  AskOk({{"op", "screenshot"}, {"path", shot}});
  EXPECT_GT(apptest::DistinctColours(shot), 50u) << "the frame is neither blank nor one colour";
  std::filesystem::remove(shot);
}

TEST_F(SandboxTest, UiControlsReachTheSpawner) {
  AskOk({{"op", "load"}, {"scene", "Sandbox"}});
  // Clicked straight after the load, before any frames are asked for, so that no shapes from
  // earlier steps spoil the empty list checked below.
  AskOk({{"op", "ui.click"}, {"path", "Canvas/SpawnToggle"}});
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", {{"type", "SandboxSpawner"}}}, {"field", "spawning"}})["value"], false);
  AskOk({{"op", "step"}, {"frames", 120}});
  EXPECT_TRUE(AskOk({{"op", "find"}, {"type", "SandboxFaller"}})["objects"].empty());
  AskOk({{"op", "ui.click"}, {"path", "Canvas/SpawnToggle"}});
  // The same 120 frames as before now bring shapes, which proves that the wait was long enough and
  // the earlier empty list was the toggle's doing.
  AskOk({{"op", "step"}, {"frames", 120}});
  EXPECT_FALSE(AskOk({{"op", "find"}, {"type", "SandboxFaller"}})["objects"].empty());
  AskOk({{"op", "ui.click"}, {"path", "Canvas/ClearButton"}});
  AskOk({{"op", "step"}});
  EXPECT_TRUE(AskOk({{"op", "find"}, {"type", "SandboxFaller"}})["objects"].empty());
}

TEST_F(SandboxTest, PointerReachesUiBeforeTheWorldBehindIt) {
  AskOk({{"op", "load"}, {"scene", "Sandbox"}});
  AskOk({{"op", "step"}, {"frames", 240}});
  // Without shapes here, the empty list after the click would prove nothing about the button, so
  // the test stops.
  ASSERT_FALSE(AskOk({{"op", "find"}, {"type", "SandboxFaller"}})["objects"].empty());
  // Put the crate right behind the Clear button, then click the button's spot on screen:
  // the button takes the press and the crate behind it never starts a drag.
  const json crate = {{"id", AskOk({{"op", "find"}, {"name", "Crate"}})["objects"][0]["id"]}, {"component", "GameObject"}};
  // The camera turns the button's screen point into the world point where the crate must lie to be
  // behind it.
  const json at = AskOk({{"op", "call"}, {"target", {{"type", "Camera"}}}, {"method", "ScreenToWorldPoint"}, {"args", {{1160, 590, 0}}}})["value"];
  AskOk({{"op", "set"}, {"target", crate}, {"field", "position"}, {"value", at}});
  AskOk({{"op", "click"}, {"x", 1160}, {"y", 590}, {"space", "screen"}});
  AskOk({{"op", "step"}});
  EXPECT_TRUE(AskOk({{"op", "find"}, {"type", "SandboxFaller"}})["objects"].empty()) << "the Clear button was pressed";
  // Starts on the same spot as the click, now as a drag. The drag onto the pad in the test above
  // counts as 1, so a press that got through to the crate would show here.
  AskOk({{"op", "drag"}, {"from", {1160, 590}}, {"to", {900, 300}}, {"space", "screen"}});
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", {{"type", "SandboxDraggable"}}}, {"field", "drags"}})["value"], 0);
}
