/*
 * Checks the tween manager and its tweeners with time passed in by hand, so that no result depends
 * on a real clock. GTween::To registers a tweener and returns it for chained settings; Update
 * moves all of them on, while Advance moves a single one. Values are read from the target object,
 * and counters in the callbacks show how often each event fired.
 */
#include "ui/gtween.h"

#include <gtest/gtest.h>

#include "ui/ggraph.h"
#include "ui_test_support.h"

namespace {

using uitest::KitTest;

class GTweenTest : public KitTest {};

// The curves are the tween engine's (tested there); a tweener follows the one it is given.
TEST_F(GTweenTest, ValuesFollowTheEnginesEase) {
  for (const engine::Ease ease : {engine::Ease::Linear, engine::Ease::OutQuad,
                                  engine::Ease::InBack, engine::Ease::OutBounce}) {
    ui::GTweener& t = ui::GTween::To(10, 20, 1).SetEase(ease);
    t.Advance(0.25f);
    EXPECT_NEAR(t.value()[0], 10 + 10 * engine::EaseEvaluate(ease, 0.25f), 1e-4)
        << engine::EaseName(ease);
    // Removes the unfinished tweener before the next curve is tried.
    t.Kill();
  }
  // Without an ease of its own a tweener eases out quadratically.
  ui::GTweener& t = ui::GTween::To(0, 1, 1);
  t.Advance(0.5f);
  EXPECT_NEAR(t.value()[0], engine::EaseEvaluate(engine::Ease::OutQuad, 0.5f), 1e-5);
}

TEST_F(GTweenTest, DelayThenDurationThenOneCompletion) {
  auto g = ui::Make<ui::GGraph>();
  int starts = 0, completes = 0;
  ui::GTween::To(0, 100, 1)
      .SetTarget(g, ui::TweenPropType::X)
      .SetEase(engine::Ease::Linear)
      .SetDelay(0.5f)
      .OnStart([&](ui::GTweener&) { ++starts; })
      .OnComplete([&](ui::GTweener&) { ++completes; });
  ui::GTween::Update(0.25f);
  EXPECT_FLOAT_EQ(g->x(), 0);
  EXPECT_EQ(starts, 0);
  // 0.75 s have passed in all. The part of a step left over after the 0.5 s delay counts towards
  // the tween, so x is at 25 and not 0.
  ui::GTween::Update(0.5f);  // 0.25 s into the tween
  EXPECT_NEAR(g->x(), 25, 1e-3);
  EXPECT_EQ(starts, 1);
  ui::GTween::Update(2);
  EXPECT_FLOAT_EQ(g->x(), 100);
  ui::GTween::Update(1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(ui::GTween::runningCount(), 0);
}

TEST_F(GTweenTest, LoopsAndYoyo) {
  auto g = ui::Make<ui::GGraph>();
  int completes = 0;
  // Two repeats make three rounds of 1 s: up, down, up. At 2.75 s the third is at 0.75, which
  // gives 7.5, and completion fires once, after the last round and not after each.
  ui::GTween::To(0, 10, 1)
      .SetTarget(g, ui::TweenPropType::Y)
      .SetEase(engine::Ease::Linear)
      .SetRepeat(2, true)
      .OnComplete([&](ui::GTweener&) { ++completes; });
  ui::GTween::Update(0.5f);
  EXPECT_NEAR(g->y(), 5, 1e-4);
  ui::GTween::Update(1.0f);  // 1.5 s: second round runs back
  EXPECT_NEAR(g->y(), 5, 1e-4);
  ui::GTween::Update(0.25f);  // 1.75 s
  EXPECT_NEAR(g->y(), 2.5f, 1e-4);
  ui::GTween::Update(1.0f);  // 2.75 s: third round forward again
  EXPECT_NEAR(g->y(), 7.5f, 1e-4);
  EXPECT_EQ(completes, 0);
  ui::GTween::Update(1.0f);
  EXPECT_FLOAT_EQ(g->y(), 10);
  EXPECT_EQ(completes, 1);
  // Forever: still running after many rounds.
  ui::GTween::To(0, 1, 0.1f).SetTarget(g, ui::TweenPropType::Alpha).SetRepeat(-1);
  // 100 steps of 0.05 s make 5 s, or 50 rounds.
  for (int i = 0; i < 100; ++i) ui::GTween::Update(0.05f);
  EXPECT_TRUE(ui::GTween::IsTweening(g.get(), ui::TweenPropType::Alpha));
}

TEST_F(GTweenTest, KillAndKillWithComplete) {
  auto g = ui::Make<ui::GGraph>();
  int completes = 0;
  ui::GTween::To(0, 50, 1).SetTarget(g, ui::TweenPropType::X).OnComplete([&](ui::GTweener&) {
    ++completes;
  });
  ui::GTween::Update(0.1f);
  // A plain kill leaves the object where it was and does not call OnComplete.
  ui::GTween::Kill(g.get());
  const float at = g->x();
  ui::GTween::Update(1);
  EXPECT_FLOAT_EQ(g->x(), at);
  EXPECT_EQ(completes, 0);
  ui::GTween::To(0, 50, 1).SetTarget(g, ui::TweenPropType::X).OnComplete([&](ui::GTweener&) {
    ++completes;
  });
  // With true the tween jumps to its end value and completes, even though no time has passed. The
  // repeated call finds no tween left, so the count stays at 1.
  ui::GTween::Kill(g.get(), true);
  EXPECT_FLOAT_EQ(g->x(), 50);
  EXPECT_EQ(completes, 1);
  ui::GTween::Kill(g.get(), true);
  EXPECT_EQ(completes, 1);
}

TEST_F(GTweenTest, TweensDieWithTheirObject) {
  auto g = ui::Make<ui::GGraph>();
  int updates = 0;
  ui::GTween::To(0, 1, 1).SetTarget(g, ui::TweenPropType::Alpha).OnUpdate([&](ui::GTweener&) {
    ++updates;
  });
  ui::GTween::Update(0.1f);
  EXPECT_EQ(updates, 1);
  g->Dispose();
  EXPECT_FALSE(ui::GTween::IsTweening(g.get()));
  ui::GTween::Update(0.1f);
  EXPECT_EQ(updates, 1);
  // A tween whose object was freed without Dispose also stops.
  auto h = ui::Make<ui::GGraph>();
  ui::GTween::To(0, 1, 1).SetTarget(h, ui::TweenPropType::Alpha).OnUpdate([&](ui::GTweener&) {
    ++updates;
  });
  // Drops the last reference: a tween does not keep its target alive, and the next Update removes
  // it without calling OnUpdate.
  h.reset();
  ui::GTween::Update(0.1f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(ui::GTween::runningCount(), 0);
}

TEST_F(GTweenTest, CallbacksMayStartAndKillTweeners) {
  auto g = ui::Make<ui::GGraph>();
  int chained = 0;
  // Fires in the middle of an Update, where it both adds a tweener and kills another, so the
  // manager's list must stand being changed while it is walked.
  ui::GTween::DelayedCall(0.1f).OnComplete([&](ui::GTweener&) {
    ui::GTween::DelayedCall(0.1f).OnComplete([&](ui::GTweener&) { ++chained; });
    ui::GTween::Kill(g.get());
  });
  ui::GTween::To(0, 1, 5).SetTarget(g, ui::TweenPropType::Alpha);
  ui::GTween::Update(0.15f);
  EXPECT_FALSE(ui::GTween::IsTweening(g.get()));
  EXPECT_EQ(chained, 0);  // made during the update: starts next frame
  // The chained call got nothing of the 0.05 s left over before, so it needs this step to pass its
  // own 0.1 s.
  ui::GTween::Update(0.15f);
  EXPECT_EQ(chained, 1);
}

}  // namespace
