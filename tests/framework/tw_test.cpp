/*
 * Tests the tw actions, which describe a change and become a tween once RunTween or RunTweenX
 * binds them to a target. The two calls feed separate static registries: RunTween's tweens advance
 * with the world's frames, RunTweenX's only through UpdateTweenX. An action that doesn't fit its
 * target gives null and no registry entry. The last tests check the curve and number formatting
 * functions directly, without a tween.
 */
#include "framework/tw.h"

#include <gtest/gtest.h>

#include "engine/time.h"
#include "engine/world.h"

namespace Master {
namespace {

// Scene objects in a world; the world's frames drive self-updating tweens, UpdateTweenX the
// X tweens, each with explicit steps.
class TwTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::TweenManager::Reset();
    obj = world.CreateObject("Coin");
    obj->localPosition = {1, 2, 5};
  }
  void TearDown() override {
    // The registries are static, so tweens left running would reach the next test still bound to
    // this test's objects.
    tw::ClearAllTween();
    engine::TweenManager::Reset();
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }
  engine::World world;
  engine::GameObject* obj = nullptr;
};

TEST_F(TwTest, MoveToOfTwoAxesKeepsZAndEndsOnTheTarget) {
  tw::RunTween(obj, tw::MoveTo(0.5f, 3, 4, engine::Ease::OutQuad));
  // Two steps of 0.125 s reach the middle of the 0.5 s move, so x must lie strictly between 1 and
  // 3. Three more go past the end, where the position must equal the target exactly.
  Frames(2, 0.125f);
  EXPECT_GT(obj->localPosition.x, 1);
  EXPECT_LT(obj->localPosition.x, 3);
  Frames(3, 0.125f);
  EXPECT_EQ(obj->localPosition, (engine::Vec3{3, 4, 5}));
  EXPECT_TRUE(tw::s_allTweenB.empty()) << "a completed tween leaves the registry";
}

TEST_F(TwTest, ByFormsAndAxisFormsAreRelative) {
  // Three tweens share the object and run side by side. Each adds to the starting value: y goes 2
  // + 10, and scale goes 1 + 1 and 1 + 2, a sum and not a product.
  tw::RunTween(obj, tw::MoveByY(0.5f, 10));
  tw::RunTween(obj, tw::ScaleBy(0.5f, 1, 2));
  tw::RunTween(obj, tw::RotateBy(0.5f, 90));
  Frames(6);
  EXPECT_FLOAT_EQ(obj->localPosition.y, 12);
  EXPECT_EQ(obj->localScale, (engine::Vec2{2, 3}));
  EXPECT_FLOAT_EQ(obj->localRotation, 90);
}

TEST_F(TwTest, SequenceOfMoveDelayAndSeqCallbackCallsAtPointEight) {
  double calledAt = -1;
  // The parts run one after another: 0.5 s of move, 0.2 s of delay, then 0.1 s before the
  // callback, 0.8 s in all.
  tw::RunTween(obj, tw::Sequence({tw::MoveTo(0.5f, 0, 0), tw::Delay(0.2f),
                                  tw::SeqCallback(0.1f, [&] { calledAt = engine::Time::time(); })}));
  // Steps of 1/16 s are exact in binary, so the call time can be compared with 0.8125 itself.
  Frames(12, 1.0f / 16);  // 0.75 s
  EXPECT_EQ(calledAt, -1);
  Frames(1, 1.0f / 16);  // 0.8125 s: the frame that passes 0.8
  EXPECT_DOUBLE_EQ(calledAt, 0.8125);
  EXPECT_EQ(obj->localPosition, (engine::Vec3{0, 0, 5}));
}

TEST_F(TwTest, StopAllTweenKillsBothFamiliesWithoutCompletionCallbacks) {
  int completed = 0;
  tw::RunTween(obj, tw::MoveTo(1, 0, 0))->OnComplete([&] { ++completed; });
  tw::RunTween(obj, tw::Callback(0.5f, [&] { ++completed; }));
  tw::RunTweenX(obj, tw::ScaleTo(1, 3));
  // The two RunTween calls are filed under the object's instance ID; the X tween is in its own
  // list.
  EXPECT_EQ(tw::s_allTweenB.at(obj->GetInstanceID()).size(), 2u);
  EXPECT_EQ(tw::s_allTweenListX.size(), 1u);
  Frames(2);
  tw::StopAllTween(obj);
  EXPECT_TRUE(tw::s_allTweenB.empty());
  EXPECT_TRUE(tw::s_allTweenY.empty());
  EXPECT_TRUE(tw::s_allTweenListX.empty());
  const engine::Vec3 stoppedAt = obj->localPosition;
  // 2 s of frames and a 2 s X step exceed each duration used above, so a tween that survived the
  // stop would have moved the object or raised the count.
  Frames(20);
  tw::UpdateTweenX(2);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(obj->localPosition, stoppedAt);
  EXPECT_EQ(obj->localScale, (engine::Vec2{1, 1}));
}

TEST_F(TwTest, XTweensMoveOnlyInRunningTime) {
  engine::TweenPtr t = tw::RunTweenX(obj, tw::MoveToX(1, 11));
  // 3 s of frames, three times the duration, and x has not moved.
  Frames(30);  // a dialog is open: the player does not step X tweens
  EXPECT_EQ(obj->localPosition.x, 1);
  tw::UpdateTweenX(0.5f);
  EXPECT_FLOAT_EQ(obj->localPosition.x, 6);
  tw::UpdateTweenX(0.5f);
  EXPECT_EQ(obj->localPosition.x, 11);
  EXPECT_FALSE(t->IsActive());
  EXPECT_TRUE(tw::s_allTweenListX.empty());
}

TEST_F(TwTest, XTweensHonourTheirDelayAndBodiesGetTimingTweens) {
  auto* body = obj->AddComponent<engine::BoxCollider2D>();
  int called = 0;
  // The sequence's own delay comes before its inner one, so the callback is due at 0.5 + 0.5 = 1
  // s: not yet at 0.75, but passed at 1.25.
  tw::RunTweenX(body, tw::Sequence({tw::Delay(0.5f), tw::SeqCallback([&] { ++called; })})->SetDelay(0.5f));
  engine::TweenPtr timing = tw::RunTweenX(body, tw::ScaleTo(1, 2));
  ASSERT_NE(timing, nullptr);
  tw::UpdateTweenX(0.75f);
  EXPECT_EQ(called, 0);
  tw::UpdateTweenX(0.5f);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(obj->localScale, (engine::Vec2{1, 1})) << "a body's scale action only takes time";
  tw::StopAllTween(body);
  EXPECT_TRUE(tw::s_allTweenListX.empty());
}

TEST_F(TwTest, RemoveSelfDestroysTheObjectAndTweensOutliveItSafely) {
  // The handle turns false once its object is destroyed, which the raw pointer obj can't show.
  engine::Handle<engine::GameObject> h = obj;
  tw::RunTween(obj, tw::MoveTo(2, 9, 9));
  tw::RunTween(obj, tw::RemoveSelf(0.5f));
  // 0.8 s is past the removal at 0.5 s, but the 2 s move still has 1.2 s to go.
  Frames(8);
  EXPECT_FALSE(h) << "destroyed";
  Frames(20);  // the move goes on with nothing to write to
  SUCCEED();
}

TEST_F(TwTest, ActionsThatDoNotFitTheTargetBuildNoTween) {
  EXPECT_EQ(tw::RunTween(obj, tw::BezierFromTo(1, 0, 0, 1, 1, 0.2f, 0.2f, 0.8f, 1, 1)), nullptr);
  EXPECT_EQ(tw::RunTween(obj, tw::TextIntFromTo(1, 0, 10)), nullptr);
  EXPECT_EQ(tw::RunTween(obj, tw::SeqCallback([] {})), nullptr) << "only inside a sequence";
  // The cast gives the null a type, as RunTween is not tied to one kind of target.
  EXPECT_EQ(tw::RunTween(static_cast<engine::GameObject*>(nullptr), tw::MoveTo(1, 0, 0)), nullptr);
  EXPECT_TRUE(tw::s_allTweenB.empty());
}

TEST_F(TwTest, LoopEaseAndDelaySettersReachTheTween) {
  engine::TweenPtr t = tw::RunTween(obj, tw::MoveByX(0.5f, 1)->SetLoop(3)->SetDelay(0.25f)->SetEase(engine::Ease::InQuad));
  EXPECT_EQ(t->Loops(), 3);
  EXPECT_EQ(t->Delay(), 0.25f);
  EXPECT_EQ(t->GetEase(), engine::Ease::InQuad);
  // A callback action ignores both setters: it stays at one loop and at linear ease.
  engine::TweenPtr c = tw::RunTween(obj, tw::Callback(1, [] {})->SetLoop(4)->SetEase(engine::Ease::InQuad));
  EXPECT_EQ(c->Loops(), 1) << "callbacks take no loops";
  EXPECT_EQ(c->GetEase(), engine::Ease::Linear);
}

TEST(TWBezierFromTo, BulgesLeftForPositiveDirAndRightForNegative) {
  const engine::Vec2 from{0, 0}, to{10, 0};
  // The control points mirror each other around the middle, so halfway along the curve x is
  // exactly 5 and only y shows the bulge. The sixth number sets its side, the last one the
  // position along the curve.
  const engine::Vec2 left = tw::TWBezierFromTo::BezierPoint(from, to, 0.2, 0.2, 0.8, 0.2, 1, 0.5);
  const engine::Vec2 right = tw::TWBezierFromTo::BezierPoint(from, to, 0.2, 0.2, 0.8, 0.2, -1, 0.5);
  EXPECT_GT(left.y, 0) << "left of the start-to-end direction";
  EXPECT_LT(right.y, 0);
  EXPECT_FLOAT_EQ(left.x, 5);
  EXPECT_EQ(tw::TWBezierFromTo::BezierPoint(from, to, 0.2, 0.2, 0.8, 0.2, 1, 1), to);
  // Here the straight line lies in the x-z plane and the bulge rises along y.
  const engine::Vec3 end = tw::TWBezierFromToXZY::BezierPoint({0, 0, 0}, {4, 0, 3}, 0.2, 0.5, 0.8, 0.5, 1, 1);
  EXPECT_NEAR(end.x, 4, 1e-5);
  EXPECT_NEAR(end.z, 3, 1e-5);
  EXPECT_GT(tw::TWBezierFromToXZY::BezierPoint({0, 0, 0}, {4, 0, 3}, 0.2, 0.5, 0.8, 0.5, 1, 0.5).y, 0);
}

TEST(TWTextIntFromTo, FormatsByNumberMode) {
  using tw::NumberMode;
  EXPECT_EQ(tw::TWTextIntFromTo::Format(1000, NumberMode::Thousand, "+", ""), "+1,000");
  EXPECT_EQ(tw::TWTextIntFromTo::Format(1234, NumberMode::Normal, "", " gold"), "1234 gold");
  // 12345 / 1000 is 12.345, shown with one decimal.
  EXPECT_EQ(tw::TWTextIntFromTo::Format(12345, NumberMode::KMBT, "", ""), "12.3k");
  // An unknown mode drops the prefix and suffix too, not just the number.
  EXPECT_EQ(tw::TWTextIntFromTo::Format(5, static_cast<NumberMode>(9), "+", "!"), "") << "unknown mode";
}

}  // namespace
}  // namespace Master
