// tw and TweenTool on UI objects of the kit, stepped with explicit times.
#include <gtest/gtest.h>

#include "engine/tween_manager.h"
#include "framework/tw.h"
#include "framework/tween_tool.h"
#include "ui/gcomponent.h"
#include "ui/groot.h"
#include "ui/gtext_field.h"

namespace Master {
namespace {

// Time stands still here unless a test moves it: SetUp resets the static tween manager and
// switches its automatic driver off. The object starts at (10, 20) inside a 1000 by 600 root, and
// the positions the tests expect are counted from there.
class TwUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::TweenManager::Reset();
    engine::TweenManager::SetAutoDriver(false);
    root = ui::Make<ui::GComponent>();
    root->SetSize(1000, 600);
    obj = ui::Make<ui::GComponent>();
    obj->SetSize(100, 50);
    obj->SetXY(10, 20);
    root->AddChild(obj);
  }
  // Tweens are cleared first, while root and obj are still alive, since the members are destroyed
  // only after TearDown. The automatic driver is switched on again last, so later tests in the
  // same process find it running.
  void TearDown() override {
    tw::ClearAllTween();
    engine::TweenManager::Reset();
    engine::TweenManager::SetAutoDriver(true);
  }
  // Runs n frames of dt seconds each, giving the manager the same value for both of its time
  // arguments. X tweens do not move with it; they need tw::UpdateTweenX.
  static void Step(float dt, int n = 1) {
    for (int i = 0; i < n; ++i) engine::TweenManager::Update(dt, dt);
  }
  std::shared_ptr<ui::GComponent> root;
  std::shared_ptr<ui::GComponent> obj;
};

TEST_F(TwUiTest, MoveScaleRotateAndFadeReachTheirEnds) {
  tw::RunTween(obj.get(), tw::MoveTo(0.5f, 110, 220, 7));  // z is not a UI object's
  tw::RunTween(obj.get(), tw::ScaleTo(0.5f, 2));
  tw::RunTween(obj.get(), tw::RotateBy(0.5f, 45));
  tw::RunTween(obj.get(), tw::AlphaTo(0.5f, 0.25f));
  Step(0.25f);
  // Halfway through 0.5 s the x has gone half the way from 10 to 110, which is 60, so the default
  // easing is linear.
  EXPECT_FLOAT_EQ(obj->x(), 60);
  Step(0.25f);
  EXPECT_EQ(obj->xy(), (engine::Vec2{110, 220}));
  EXPECT_EQ(obj->scaleX(), 2);
  EXPECT_FLOAT_EQ(obj->rotation(), 45);
  EXPECT_FLOAT_EQ(obj->alpha(), 0.25f);
  EXPECT_TRUE(tw::s_allTweenA.empty());
  EXPECT_TRUE(tw::s_disposeHooks.empty()) << "no tweens left, no hook left";
}

TEST_F(TwUiTest, StopAllTweenKillsBothWithoutTheirCompletion) {
  int completed = 0;
  tw::RunTween(obj.get(), tw::MoveTo(1, 0, 0))->OnComplete([&] { ++completed; });
  tw::RunTween(obj.get(), tw::ScaleTo(1, 3))->OnComplete([&] { ++completed; });
  // Both tweens are filed under the object's address, so one StopAllTween call can find them
  // together.
  EXPECT_EQ(tw::s_allTweenA.at(obj.get()).size(), 2u);
  Step(0.5f);
  tw::StopAllTween(obj.get());
  Step(1);
  EXPECT_EQ(completed, 0);
  // Half of the one-second move from x = 10 to 0 leaves 5. Stopping keeps the object at that
  // point, and the full second stepped afterwards neither moves it nor completes anything.
  EXPECT_FLOAT_EQ(obj->x(), 5);
  EXPECT_TRUE(tw::s_allTweenA.empty());
  EXPECT_TRUE(tw::s_disposeHooks.empty());
}

TEST_F(TwUiTest, DisposingTheObjectKillsItsTweensAndTheCallbackNeverRuns) {
  int called = 0;
  tw::RunTween(obj.get(), tw::Callback(0.5f, [&] { ++called; }));
  // This tween goes into tables of its own and has its own clock, which is why both clocks are run
  // after the disposal below.
  engine::TweenPtr x = tw::RunTweenX(obj.get(), tw::MoveToX(1, 500));
  engine::TweenPtr move = tw::RunTween(obj.get(), tw::MoveToY(1, 500));
  Step(0.25f);
  obj->Dispose();
  EXPECT_FALSE(move->IsActive());
  EXPECT_FALSE(x->IsActive());
  Step(1);
  tw::UpdateTweenX(1);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(tw::s_allTweenA.empty());
  EXPECT_TRUE(tw::s_allTweenX.empty());
  EXPECT_TRUE(tw::s_allTweenListX.empty());
  // The fixture still holds a shared_ptr, so the pointer is valid although the object is disposed.
  // RunTween answers null instead of a tween, and callers that chain OnComplete must reckon with
  // that.
  EXPECT_EQ(tw::RunTween(obj.get(), tw::MoveTo(1, 0, 0)), nullptr) << "nothing starts on a disposed object";
}

TEST_F(TwUiTest, AnXTweenStartedWhileADialogIsOpenWaitsForRunningTime) {
  tw::RunTweenX(obj.get(), tw::MoveToX(1, 110));
  // Three seconds go by for a one-second tween and x stays 10. Only the two UpdateTweenX calls
  // count: 0.5 s gives 60, 1 s gives 110.
  Step(0.5f, 6);  // frames pass; the player does not step X tweens while a dialog is open
  EXPECT_EQ(obj->x(), 10);
  tw::UpdateTweenX(0.5f);
  EXPECT_FLOAT_EQ(obj->x(), 60);
  tw::UpdateTweenX(0.5f);
  EXPECT_EQ(obj->x(), 110);
  EXPECT_TRUE(tw::s_allTweenListX.empty());
}

TEST_F(TwUiTest, BezierJumpBulgesToTheGivenSideAndLands) {
  // The limits start beyond any position on the path, so the first sample replaces both.
  float minY = 1e9f, maxY = -1e9f;
  tw::RunTween(obj.get(), tw::BezierFromTo(1, 0, 0, 100, 0, 0.2f, 0.2f, 0.8f, 0.2f, 1));
  for (int i = 0; i < 10; ++i) {
    Step(0.1f);
    minY = std::min(minY, obj->y());
    maxY = std::max(maxY, obj->y());
  }
  EXPECT_GT(maxY, 0) << "dir 1: to the left of the way, which is +y for a rightward move";
  EXPECT_GE(minY, 0);
  EXPECT_NEAR(obj->x(), 100, 1e-4);
  EXPECT_NEAR(obj->y(), 0, 1e-4);
}

TEST_F(TwUiTest, TextCountsUpInThousandsWithItsPrefix) {
  auto text = ui::Make<ui::GTextField>();
  root->AddChild(text);
  tw::RunTween(text.get(), tw::TextIntFromTo(1, 0, 1000, tw::NumberMode::Thousand, "+"));
  // The count runs from 0 to 1000, so the middle is 500, which has no separator; the end value
  // shows one.
  Step(0.5f);
  EXPECT_EQ(text->text(), "+500");
  Step(0.5f);
  EXPECT_EQ(text->text(), "+1,000");
}

TEST_F(TwUiTest, TemplateValuesCountInsideTheAuthoredText) {
  auto text = ui::Make<ui::GTextField>();
  // The placeholder carries its own start text after the equals sign. The tween replaces the
  // braces with everything in them, so "{gold=0}" becomes "40" and the words around it stay.
  text->designText = "Gold: {gold=0} coins";
  root->AddChild(text);
  tw::RunTween(text.get(), tw::TextTemplateValueFromTo(1, 0, 40, "gold"));
  Step(1);
  EXPECT_EQ(text->text(), "Gold: 40 coins");
  EXPECT_EQ(tw::TemplateText("{a} and {a}", "a", 3), "3 and 3");
  // The key has to match the whole name in the braces; "a" does not match "{ab}", which is left as
  // it stands.
  EXPECT_EQ(tw::TemplateText("{ab}", "a", 3), "{ab}");
}

TEST_F(TwUiTest, RunNumberPopsAndCountsInThreeStages) {
  auto text = ui::Make<ui::GTextField>();
  root->AddChild(text);
  TweenTool::RunNumber(text.get(), 0, 1000, tw::NumberMode::Normal, "", " gold", 1);
  EXPECT_EQ(text->text(), "0 gold") << "the start at once";
  // The count is not even over time: it shows 200 at 0.117 s, 800 at 0.298 s, and the last 200
  // take most of the rest, with 1000 reached by 1.098 s.
  Step(0.117f);
  EXPECT_EQ(text->text(), "200 gold");
  EXPECT_GT(text->scaleX(), 1) << "popping";
  Step(0.181f);
  EXPECT_EQ(text->text(), "800 gold");
  Step(0.8f);
  EXPECT_EQ(text->text(), "1000 gold");
  EXPECT_FLOAT_EQ(text->scaleX(), 1);
  TweenTool::RunNumber(nullptr, 0, 1, tw::NumberMode::Normal, "", "", 1);  // nothing to count: nothing
}

TEST_F(TwUiTest, DelayShowFadesInAfterTheDelay) {
  obj->SetVisible(false);
  TweenTool::DelayShow(obj.get(), 0.5f);
  // Alpha drops to 0 with the call itself, before the object is made visible, so it cannot flash
  // at full strength when the delay ends.
  EXPECT_EQ(obj->alpha(), 0);
  Step(0.4f);
  EXPECT_FALSE(obj->visible());
  Step(0.1f);
  EXPECT_TRUE(obj->visible());
  Step(0.31f);
  EXPECT_EQ(obj->alpha(), 1);
}

TEST_F(TwUiTest, BezierJumpLandsCallsBackAndRemovesTheNode) {
  int finished = 0;
  TweenTool::RunBezierJump(obj.get(), 1, 300, 400, [&] { ++finished; });
  // Steps of 0.125 are exact in binary: five make 0.625 s, just past the landing, and two more
  // make 0.875 s, past the last pop.
  Step(0.125f, 5);  // the jump takes 0.6 s
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(obj->x(), 300, 1e-3);
  Step(0.125f, 2);  // the last pop ends at 0.8 s
  EXPECT_TRUE(obj->isDisposed()) << "removed after its last pop";
  EXPECT_TRUE(tw::s_allTweenA.empty());
}

TEST_F(TwUiTest, FlyCoinsScatterFlyToTheTargetAndGo) {
  auto target = ui::Make<ui::GComponent>();
  target->SetSize(40, 40);
  target->SetXY(900, 20);
  root->AddChild(target);
  int landed = 0;
  TweenTool::ShowFlyAni("ui://Common/coin", root.get(), target.get(), 3, 500, 300, 48, [&] { ++landed; });
  Step(0.1f);
  EXPECT_EQ(root->numChildren(), 5) << "three holders beside the object and the target";
  // Together with the first step this makes 2.1 s, enough for all three coins. The callback runs
  // once per coin, not once for the whole flight.
  Step(0.1f, 20);
  EXPECT_EQ(landed, 3);
  EXPECT_EQ(root->numChildren(), 2) << "holders removed; the object and the target stay";
}

}  // namespace
}  // namespace Master

namespace Master {
namespace {

TEST_F(TwUiTest, AnObjectDroppedWithoutDisposeLeavesNothingThatTouchesIt) {
  auto lost = ui::Make<ui::GComponent>();
  // Kept only as a lookup key and never dereferenced, because the object behind it is gone by the
  // time it is used.
  const ui::GObject* address = lost.get();
  tw::RunTween(lost.get(), tw::MoveTo(1, 50, 50));
  lost.reset();  // freed without Dispose: its tween runs on and writes nothing
  Step(0.5f);
  Step(0.6f);  // it completes; its kill callback must not reach the freed object
  // An entry left under a freed address could later be taken for that of a new object allocated at
  // the same place.
  EXPECT_EQ(tw::s_allTweenA.count(address), 0u);
  EXPECT_EQ(tw::s_disposeHooks.count(address), 0u);
}

}  // namespace
}  // namespace Master
