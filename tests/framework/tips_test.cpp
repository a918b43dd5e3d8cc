/*
 * Tests the on-screen tips, the top layer that carries them, and the layout and click helpers of
 * SUipackExtend. Tips are created by static ShowTips calls, held in static lists and moved by
 * tweens that advance when the root is updated, so the tests run time through the fixture's Run.
 * The click throttle instead reads engine::Time, which its test advances frame by frame.
 */
#include <gtest/gtest.h>

#include "engine/content.h"
#include "engine/log.h"
#include "engine/time.h"
#include "framework/big_tips.h"
#include "framework/login_big_tips.h"
#include "framework/s_top_ui_layer.h"
#include "framework/s_uipack_extend.h"
#include "ui/ggraph.h"
#include "ui/groot.h"
#include "ui/gtween.h"
#include "ui/ui_package.h"

namespace {

class TipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Content::SetRoot(BW_CONTENT_DIR);
    // Tweens, root, top layer and tip lists are static and outlast a test; leftovers would show up
    // in the next test's list sizes and child counts.
    ui::GTween::Clear();
    ui::UIPackage::RemoveAllPackages();
    ui::GRoot::DestroyInstance();
    Master::STopUILayer::s_instance.reset();
    Master::LoginBigTips::_bigTipsList.clear();
    Master::BigTips::_bigTipsList.clear();
  }
  void TearDown() override {
    ui::GTween::Clear();
    ui::GRoot::DestroyInstance();
    Master::STopUILayer::s_instance.reset();
    Master::LoginBigTips::_bigTipsList.clear();
    Master::BigTips::_bigTipsList.clear();
  }
  void Run(float seconds, float dt = 0.05f) {
    // The small slack absorbs rounding in the summed float, so 0.15 s at 0.05 takes three steps
    // and not a fourth.
    for (float t = 0; t < seconds - 1e-4f; t += dt) ui::GRoot::inst()->Update(dt);
  }
};

TEST_F(TipsTest, TheTopLayerSitsOnTheRootWithCachedSubLayers) {
  Master::STopUILayer* top = Master::STopUILayer::instance();
  EXPECT_EQ(top->parent(), ui::GRoot::inst());
  EXPECT_EQ(top->name, "UITopLayer");
  EXPECT_EQ(top->sortingOrder(), 1000);
  EXPECT_FALSE(top->opaque);
  EXPECT_EQ(Master::STopUILayer::instance(), top);
  ui::GComponent* l = top->GetLayer("toast");
  EXPECT_EQ((*top)["toast"], l);
  EXPECT_EQ(top->SetLayerOrder("toast", 5)->sortingOrder(), 5);
  // Resized after the sub-layer was made: the layer must follow the root, not just copy its size
  // once.
  ui::GRoot::inst()->SetSize(1000, 600);
  EXPECT_FLOAT_EQ(l->width(), 1000);
}

TEST_F(TipsTest, AThirdLoginTipReplacesTheNewerAndDriftsAsTheSecond) {
  const float rh = ui::GRoot::inst()->height();
  ui::GObject* one = Master::LoginBigTips::ShowTips("one");
  ui::GObject* two = Master::LoginBigTips::ShowTips("two");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(one->text(), "one");
  // Holds the second tip alive so that isDisposed can still be asked after the list has let go of
  // it; the raw pointer alone could dangle.
  auto keepTwo = two->shared_from_this();
  ui::GObject* three = Master::LoginBigTips::ShowTips("three");
  ASSERT_EQ(Master::LoginBigTips::_bigTipsList.size(), 2u);
  EXPECT_EQ(Master::LoginBigTips::_bigTipsList[0].get(), one);
  EXPECT_EQ(Master::LoginBigTips::_bigTipsList[1].get(), three);
  const float y0 = three->y();
  EXPECT_FLOAT_EQ(y0, rh * 0.45f);
  Run(0.15f);
  EXPECT_TRUE(keepTwo->isDisposed());
  Run(1.5f);
  // The tip rises by a tenth of the root height, less 20 for its index of 1. With a height of 1000
  // it would go from 450 to 370.
  EXPECT_NEAR(three->y(), y0 - 0.1f * rh + 1 * 20, 0.01);   // n = 1
  EXPECT_TRUE(Master::LoginBigTips::_bigTipsList.empty());  // taken off after 1 s
  // The list empties before the object leaves the layer, so the child count is checked only after
  // this extra time.
  Run(0.3f);
  EXPECT_EQ(Master::STopUILayer::instance()->numChildren(), 0);
}

TEST_F(TipsTest, BigTipsShowOnTheTopLayerAndClear) {
  Master::BigTips* tip = Master::BigTips::ShowTips("saved");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->title(), "saved");
  EXPECT_EQ(tip->parent(), Master::STopUILayer::instance());
  EXPECT_EQ(tip->gameObjectName, "新通用提示");
  EXPECT_EQ(Master::BigTips::_bigTipsList.size(), 1u);
  Master::BigTips::ShowTips("again");
  Master::BigTips::ClearBigTips();
  EXPECT_EQ(Master::STopUILayer::instance()->numChildren(), 0);
  EXPECT_TRUE(Master::BigTips::_bigTipsList.empty());
  // A result code shows its name's text, or the name.
  Master::BigTips::CodeName = [](int32_t c) {
    return c == 5 ? std::string("NetError") : std::to_string(c);
  };
  Master::BigTips::GetTextByKey = [](const std::string& k, std::string& out) {
    if (k != "NetError") return false;
    out = "No network";
    return true;
  };
  // 5 is named "NetError", which has a text. 7 is named "7", which has none, so the name itself is
  // shown.
  EXPECT_EQ(Master::BigTips::ShowTips(5)->title(), "No network");
  EXPECT_EQ(Master::BigTips::ShowTips(7)->title(), "7");
  // These hooks are static and the fixture doesn't reset them, so they would still answer in later
  // tests.
  Master::BigTips::CodeName = nullptr;
  Master::BigTips::GetTextByKey = nullptr;
}

TEST_F(TipsTest, BigTipsWithoutTheTipItemFailWithTheKnownError) {
  engine::Content::SetRoot(BW_TEST_FIXTURES);  // no "Common" package there
  engine::LogCapture log;
  EXPECT_EQ(Master::BigTips::ShowTips("x"), nullptr);
  EXPECT_TRUE(log.Contains("需要适配tips的路径"));
}

TEST_F(TipsTest, LayoutHelpersTakeAnAnchorPivotIntoAccount) {
  auto g = ui::Make<ui::GGraph>();
  g->SetSize(100, 40);
  g->SetXY(200, 100);
  using X = Master::SUipackExtend;
  // Without an anchor, x and y are the top left corner: centre 200 + 50, right 200 + 100, bottom
  // 100 + 40.
  EXPECT_FLOAT_EQ(X::GetCenterX(g.get()), 250);
  EXPECT_FLOAT_EQ(X::GetRightX(g.get()), 300);
  EXPECT_FLOAT_EQ(X::GetBottomY(g.get()), 140);
  // The third argument makes the pivot the anchor, so x and y now name the centre. At scale 2 the
  // shape spans 200 x 80 around (200, 100), which puts its left edge at 100 and its top at 60.
  g->SetPivot(0.5f, 0.5f, true);
  g->SetXY(200, 100);
  g->SetScale(2, 2);
  EXPECT_FLOAT_EQ(X::GetCenterX(g.get()), 200);
  EXPECT_FLOAT_EQ(X::GetLeftX(g.get()), 100);
  EXPECT_FLOAT_EQ(X::GetTopY(g.get()), 60);
  // Returns the x that would bring the right edge to 500: the anchor sits half the scaled width,
  // 100, to its left.
  EXPECT_FLOAT_EQ(X::GetToRightX(g.get(), 500), 400);
  X::SetToLeftTop(g.get(), 0, 0);
  EXPECT_FLOAT_EQ(X::GetLeftX(g.get()), 0);
  EXPECT_FLOAT_EQ(X::GetTopY(g.get()), 0);
}

TEST_F(TipsTest, TheSharedThrottleUsesUnscaledTime) {
  auto b = ui::Make<ui::GGraph>();
  b->DrawRect(10, 10, 0, {}, {1, 1, 1, 1});
  int clicks = 0;
  engine::Time::BeginFrame(2);
  Master::SUipackExtend::AddButtonClick(
      b.get(), [&] { ++clicks; }, 0.5f);
  b->onClick.Call();
  EXPECT_EQ(clicks, 1);
  // Scaled time stands still from here, so only unscaled time can end the throttle. The click
  // after 0.3 s is dropped and the one at 0.3 + 0.2 = 0.5 s is taken.
  engine::Time::SetTimeScale(0);
  engine::Time::BeginFrame(0.3f);
  b->onClick.Call();
  EXPECT_EQ(clicks, 1);
  engine::Time::BeginFrame(0.2f);  // exactly the interval: taken
  b->onClick.Call();
  EXPECT_EQ(clicks, 2);
  engine::Time::SetTimeScale(1);
  engine::LogCapture log;
  EXPECT_EQ(Master::SUipackExtend::AddButtonClick(
                nullptr, [] {}, 1),
            nullptr);
  EXPECT_TRUE(log.Contains("SUipackExtend:AddButtonClick Error"));
}

}  // namespace
