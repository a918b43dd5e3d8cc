/*
 * Tests the bridge between the engine and the UI kit: a stage component in a world that draws the
 * kit's root, feeds it pointer input, sizes it to the screen and advances its clock. Here time
 * moves through world->Tick rather than through KitTest's Run. Drawing is checked by building a
 * draw list from the world and reading its items, so no window is needed. The root and the UI
 * settings are shared state outside the world, which makes set-up and clean-up order matter.
 */
#include "ui/ui_stage.h"

#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/draw_list.h"
#include "engine/engine_components.h"
#include "engine/input.h"
#include "engine/render_components.h"
#include "engine/world.h"
#include "ui/gbutton.h"
#include "ui/gcomponent.h"
#include "ui/ggraph.h"
#include "ui/gtext_field.h"
#include "ui/ui_config.h"
#include "ui/ui_content_scaler.h"
#include "ui_test_support.h"

namespace {

using uitest::KitTest;

class UIStageTest : public KitTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it replaces the root; the stage made below must meet the
    // new one.
    KitTest::SetUp();
    engine::RegisterEngineComponents();
    ui::RegisterUiComponents();
    engine::ConnectRenderToInput();
    engine::Input::Reset();
    world = std::make_unique<engine::World>();
    stage = ui::UIStage::Ensure();
    world->Tick(1.0f / 60);
  }
  void TearDown() override {
    // The world, and the stage in it, goes before the base class destroys the root that the stage
    // shows. From here on the stage pointer dangles.
    world.reset();
    engine::Screen::Reset();
    KitTest::TearDown();
  }
  std::unique_ptr<engine::World> world;
  ui::UIStage* stage = nullptr;
};

TEST_F(UIStageTest, TheStageDrawsTheRootAboveTheGamesCanvas) {
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(ui::UIStage::Ensure(), stage);
  EXPECT_TRUE(stage->gameObject()->isPersistent());
  auto label = ui::Make<ui::GTextField>();
  label->SetSize(200, 40);
  label->SetText("新通用提示");
  root->AddChild(label);
  auto box = ui::Make<ui::GGraph>();
  // Pure red marks the box, so its corner can be told from other triangles in the list.
  box->DrawRect(100, 100, 0, {}, {1, 0, 0, 1});
  box->SetXY(0, 0);
  root->AddChild(box);
  engine::DrawList list;
  engine::BuildDrawList(*world, list);
  // Exactly one canvas is expected, and ASSERT protects the index 0 used below.
  ASSERT_EQ(list.canvases().size(), 1u);
  EXPECT_EQ(list.canvases()[0].sortingOrder, ui::UIStage::kCanvasSortingOrder);
  bool text = false, red = false;
  for (const auto& item : list.ItemsOf(list.canvases()[0])) {
    if (item.kind == engine::DrawItem::Kind::Text) text = list.TextOf(item).text == "新通用提示";
    if (item.kind == engine::DrawItem::Kind::Triangles) {
      // Root (0, 0) is the top-left corner of the screen: canvas (-640, 360).
      for (const auto& v : list.VerticesOf(item))
        if (v.color.r == 1 && v.color.g == 0 && v.position.x == -640 && v.position.y == 360)
          red = true;
    }
  }
  EXPECT_TRUE(text);
  EXPECT_TRUE(red);
}

TEST_F(UIStageTest, ASecondStageStandsByUntilTheFirstGoes) {
  auto g = ui::Make<ui::GGraph>();
  g->DrawRect(50, 50, 0, {}, {1, 0, 0, 1});
  root->AddChild(g);
  // Imitates a scene that brings its own stage while the persistent one is alive.
  auto* other = world->CreateObject("Scene stage");
  other->AddComponent<engine::Canvas>();
  auto* second = other->AddComponent<ui::UIStage>();
  world->Tick(1.0f / 60);
  EXPECT_EQ(ui::UIStage::instance(), stage);
  engine::DrawList list;
  engine::BuildDrawList(*world, list);
  // Items are summed over all canvases, so a second stage that also drew the root would give 2.
  size_t drawn = 0;
  for (const auto& layer : list.canvases()) drawn += list.ItemsOf(layer).size();
  EXPECT_EQ(drawn, 1u);  // the root is drawn once
  // Destruction is deferred: the first tick removes the old stage, and the second gives the
  // waiting one a frame in which to take over.
  world->Destroy(stage->gameObject());
  world->Tick(1.0f / 60);  // gone at the end of this frame
  world->Tick(1.0f / 60);
  EXPECT_EQ(ui::UIStage::instance(), second);
}

TEST_F(UIStageTest, FontsFollowTheDefaultFont) {
  auto label = ui::Make<ui::GTextField>();
  label->SetSize(200, 40);
  label->SetText("中文");
  root->AddChild(label);
  // Set after the text was assigned, which shows that the font is looked up when the list is built
  // and not fixed at creation.
  ui::UIConfig::defaultFont = "NotoSansCJK";
  engine::DrawList list;
  engine::BuildDrawList(*world, list);
  // This setting is static and KitTest does not reset it, so it is cleared before the checks,
  // where a failed one could not skip it.
  ui::UIConfig::defaultFont.clear();
  std::string font;
  for (const auto& item : list.canvasItems())
    if (item.kind == engine::DrawItem::Kind::Text) font = list.TextOf(item).font;
  EXPECT_EQ(font, ui::UIConfig::fonts.at("NotoSansCJK"));
}

TEST_F(UIStageTest, PointerInputReachesKitButtonsAndPassesElsewhere) {
  ui::UIPackage::AddPackage("Kit");
  auto b = ui::UIPackage::CreateObject("Kit", "Button");
  root->AddChild(b);
  b->SetXY(100, 100);
  int clicks = 0;
  b->onClick.Add([&] { ++clicks; });
  // The button sits at (100, 100), so root point (150, 120) is 50 right and 20 down inside it. The
  // next check converts back to prove that the two mappings are inverses.
  const engine::Vec2 screen = stage->RootToScreen({150, 120});
  EXPECT_NEAR(stage->ScreenToRoot(screen).x, 150, 1e-3);
  engine::Input::PointerDown(*world, screen);
  engine::Input::PointerUp(*world, screen);
  EXPECT_EQ(clicks, 1);
  // Nothing is placed at (600, 600), so the pick must find nothing there; a root that caught all
  // input would block the game behind it.
  EXPECT_EQ(engine::Input::Pick(*world, stage->RootToScreen({600, 600})), nullptr);
}

TEST_F(UIStageTest, TheContentScalerSizesTheRootForTheScreen) {
  auto* scaler = ui::UIContentScaler::instance();
  ASSERT_NE(scaler, nullptr);
  // Screen and design are equal, so the scale is 1 and the root takes the design size. The new
  // sizes are read after a tick.
  engine::Screen::SetSize({720, 1280});
  scaler->SetDesignResolution(720, 1280);
  world->Tick(1.0f / 60);
  EXPECT_FLOAT_EQ(root->width(), 720);
  EXPECT_FLOAT_EQ(root->height(), 1280);
  // A design narrower than the screen: the root grows to cover the rest.
  engine::Screen::SetSize({1280, 720});
  // The width ratio is 1280/960 = 1.33 and the height ratio 720/720 = 1. The smaller one wins, so
  // the root is 1280 x 720 in design units.
  scaler->SetDesignResolution(960, 720);
  world->Tick(1.0f / 60);
  EXPECT_NEAR(root->width(), 1280, 1e-3);
  EXPECT_NEAR(root->height(), 720, 1e-3);
  // Now the design is taller than the screen: the ratios are 1 and 0.75, so the scale is 0.75. The
  // root becomes 720/0.75 = 960 high and 1280/0.75 = 1706.67 wide.
  scaler->SetDesignResolution(1280, 960);
  world->Tick(1.0f / 60);
  EXPECT_NEAR(root->height(), 960, 1e-3);
  EXPECT_NEAR(root->width(), 1280 * 960 / 720.0f, 1e-2);
}

TEST_F(UIStageTest, TheKitClockRunsWhileTheGameIsPaused) {
  auto g = ui::Make<ui::GGraph>();
  root->AddChild(g);
  ui::GTween::To(0, 100, 0.5f).SetTarget(g, ui::TweenPropType::X).SetEase(engine::Ease::Linear);
  engine::Time::SetTimeScale(0);
  // Sixty ticks make one second of unscaled time, twice the tween's length. With the scale at 0
  // the tween can finish only on a clock that ignores it.
  for (int i = 0; i < 60; ++i) world->Tick(1.0f / 60);
  engine::Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(g->x(), 100);
}

}  // namespace
