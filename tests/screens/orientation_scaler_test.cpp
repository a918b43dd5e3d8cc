// The orientation switch with the UI kit's content scaler present: the screen and the design
// resolution turn, and the callback runs once the screen has followed.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render_screen.h"
#include "engine/world.h"
#include "screens/screen_orientation_controller.h"
#include "screens_test_support.h"
#include "ui/ui_content_scaler.h"

namespace {

TEST(ScreenOrientationController, WithAContentScalerTheScreenAndTheDesignTurn) {
  screenstest::FreshProcess();
  engine::World world;
  auto* scaler = world.CreateObject("UIStage")->AddComponent<ui::UIContentScaler>();
  ASSERT_EQ(ui::UIContentScaler::instance(), scaler);
  auto* controller = screens::ScreenOrientationController::Instance();
  engine::LogCapture log;
  int calls = 0;
  controller->SwitchOrientation(screens::ScreenOrientation::Portrait, [&] { ++calls; });
  EXPECT_EQ(calls, 0);  // waits for the screen to follow
  EXPECT_FLOAT_EQ(engine::Screen::width(), 720);
  EXPECT_FLOAT_EQ(engine::Screen::height(), 1280);
  EXPECT_EQ(scaler->designResolutionX, 720);
  EXPECT_EQ(scaler->designResolutionY, 1280);
  world.Tick(screenstest::kDt);
  EXPECT_EQ(calls, 1);
  screenstest::Advance(world, 1);
  EXPECT_EQ(calls, 1);
  controller->SwitchOrientation(screens::ScreenOrientation::LandscapeLeft, [&] { ++calls; });
  EXPECT_EQ(scaler->designResolutionX, 1280);
  EXPECT_EQ(scaler->designResolutionY, 720);
  world.Tick(screenstest::kDt);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(log.Contains("uiContentScaler == null"));
  engine::Screen::Reset();
}

}  // namespace
