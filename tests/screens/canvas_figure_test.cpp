// CanvasFigure: a figure drawn inside a canvas, played on the unscaled clock.
#include "screens/canvas_figure.h"

#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/content.h"
#include "engine/draw_list.h"
#include "engine/skeleton_animation.h"
#include "engine/time.h"
#include "engine/world.h"
#include "screens_test_support.h"

namespace {

class CanvasFigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screenstest::FreshProcess();
    engine::Content::SetRoot(BW_CONTENT_DIR);
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    holder = world.CreateObject("Character", canvas);
    holder->localScale = {100, 100};
    figure = holder->AddComponent<engine::SkeletonAnimation>();
    figure->figure = "settings/chimecap";
    figure->animationName = "animation";
    figure->SetEnabled(false);
    holder->AddComponent<screens::CanvasFigure>();
  }
  void TearDown() override { engine::Time::SetTimeScale(1); }

  size_t Items(const std::vector<engine::DrawItem>& items) const {
    size_t n = 0;
    for (const auto& item : items) n += item.source.Get() == holder;
    return n;
  }

  engine::World world;
  engine::GameObject* holder = nullptr;
  engine::SkeletonAnimation* figure = nullptr;
};

TEST_F(CanvasFigureTest, DrawsTheFigureInTheCanvasOnly) {
  world.Tick(screenstest::kDt);
  const engine::DrawList list = engine::BuildDrawList(world);
  EXPECT_GT(Items(list.canvasItems()), 3u);
  EXPECT_EQ(Items(list.worldItems()), 0u);
}

TEST_F(CanvasFigureTest, PlaysWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0);
  figure->SetAnimationName("shoot");
  screenstest::Advance(world, 0.3);
  auto entry = figure->animationState().GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_NEAR(entry->trackTime(), 0.3f, 0.02f);
}

TEST_F(CanvasFigureTest, AnEnabledFigureIsLeftToDrawItself) {
  figure->SetEnabled(true);
  world.Tick(screenstest::kDt);
  const engine::DrawList list = engine::BuildDrawList(world);
  EXPECT_EQ(Items(list.canvasItems()), 0u);
}

}  // namespace
