/*
 * Checks easing curves, single tweens, sequences and the per-frame driver by advancing time in
 * chosen amounts and comparing the animated value with hand-worked results. Tweens read and write
 * plain variables through getter and setter lambdas, while TweenManager holds the shared static
 * state. The fixture therefore resets the manager around each of its tests and turns the automatic
 * driver off, leaving Step as the usual clock. The last test turns the driver on and lets a
 * World's ticks do the stepping.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween_manager.h"
#include "engine/world.h"

namespace engine {
namespace {

// Each test steps the manager itself with explicit times.
class TweenTest : public ::testing::Test {
 protected:
  // Without the driver no world frame can add time behind a test's back, which the exact sums
  // below rely on.
  void SetUp() override {
    TweenManager::Reset();
    TweenManager::SetAutoDriver(false);
  }
  // Runs while the fixture still exists, which matters because lambdas from ValueTo hold its
  // `this`. The driver goes back on because the setting is static and would leak into later tests.
  void TearDown() override {
    TweenManager::Reset();
    TweenManager::SetAutoDriver(true);
  }
  // Passes the same amount as scaled and unscaled time; a test that needs them to differ calls
  // Update directly.
  static void Step(float dt) { TweenManager::Update(dt, dt); }

  std::shared_ptr<ValueTweener<float>> ValueTo(float end, float duration) {
    // The getter is kept as a function and not read here, so a tween can pick up its start value
    // later.
    return TweenManager::To<float>([this] { return value; }, [this](float v) { value = v; }, end,
                                   duration);
  }
  float value = 0;
};

TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (Ease e : kAllEases) {
    // Exact comparison on purpose: a tween has to land on its end value without rounding error,
    // whatever its ease.
    EXPECT_EQ(EaseEvaluate(e, 0.0f), 0.0f) << EaseName(e);
    EXPECT_EQ(EaseEvaluate(e, 1.0f), 1.0f) << EaseName(e);
    EXPECT_EQ(EaseEvaluate(e, -2.0f), 0.0f) << EaseName(e) << " clamps below";
    EXPECT_EQ(EaseEvaluate(e, 3.0f), 1.0f) << EaseName(e) << " clamps above";
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
}

TEST(TweenEase, CurvesHaveTheirShapeInBetween) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Expected values follow from the curve formulas: OutQuart at 0.5 is 1 - 0.5^4 = 0.9375, and
  // InOutQuad at 0.25 is 2 * 0.25^2 = 0.125.
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},      {Ease::InQuad, 0.5f, 0.25f},  {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const Case& c : cases) EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-6) << EaseName(c.ease);
  EXPECT_LT(EaseEvaluate(Ease::InBack, 0.2f), 0.0f) << "back eases overshoot below the start";
  EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.8f), 1.0f) << "and above the end";
  EXPECT_FALSE(EaseFromName("Wobbly").has_value());
}

TEST_F(TweenTest, MovesTheValueByExplicitStepsAndEndsExactly) {
  int completed = 0;
  int killed = 0;
  auto t = ValueTo(10, 1);
  t->OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_TRUE(t->IsPlaying());
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 7.5f);
  Step(0.5f);  // past the end: lands on it
  EXPECT_EQ(value, 10.0f);
  EXPECT_TRUE(t->IsComplete());
  EXPECT_FALSE(t->IsActive()) << "auto-killed on completion";
  // A further pass after the end shows that neither callback fires again and that the finished
  // tween has left the manager.
  Step(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(TweenManager::TotalTweens(), 0u);
}

TEST_F(TweenTest, EaseBendsTheProgress) {
  auto t = ValueTo(1, 1);
  t->SetEase(Ease::InQuad);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 0.25f);
  Step(0.5f);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenItIsMade) {
  auto t = ValueTo(10, 1);
  t->SetDelay(0.5f);
  value = 4;  // changed after making, before the start
  // This step uses up the delay; the next plays half of the one second, giving 4 + 0.5 * 6 = 7. A
  // start value captured at creation would give 5.
  Step(0.5f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 7) << "half way from 4 to 10";
}

TEST_F(TweenTest, DelayHoldsTheStartAndItsRestCarriesOver) {
  int started = 0;
  auto t = ValueTo(10, 1);
  t->SetDelay(0.5f).OnStart([&] { ++started; });
  Step(0.25f);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(started, 0);
  EXPECT_FALSE(t->HasStarted());
  Step(0.5f);  // 0.25 s of delay left, 0.25 s played
  EXPECT_EQ(started, 1);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_FLOAT_EQ(t->Elapsed(), 0.25f);
}

TEST_F(TweenTest, RestartLoopsPlayFromTheStartAndCountSteps) {
  int steps = 0;
  int completed = 0;
  auto t = ValueTo(10, 1);
  t->SetLoops(3).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completed; });
  // One full loop plus half of the second, so the value is back at 5 with one step counted.
  Step(1.5f);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(t->CompletedLoops(), 1);
  Step(1.0f);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_EQ(steps, 2);
  // Far past the end: the total of 3 s caps it, and the last loop's end counts as a step as well
  // as the completion.
  Step(10);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completed, 1);
  // Duration covers the loops: 3 times 1 s.
  EXPECT_FLOAT_EQ(t->Duration(), 3);
}

TEST_F(TweenTest, YoyoLoopsPlayEveryOtherLoopBackwards) {
  auto t = ValueTo(10, 1);
  t->SetLoops(2, LoopType::Yoyo).SetEase(Ease::InQuad);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  Step(0.5f);
  EXPECT_EQ(value, 10);
  // At 1.5 s the return loop is half done. Mirroring gives InQuad(0.5) * 10 = 2.5; easing the way
  // back afresh would give 10 - 2.5 = 7.5.
  Step(0.5f);  // backwards, the ease mirrored: the same point as going forward
  EXPECT_FLOAT_EQ(value, 2.5f);
  Step(0.5f);
  EXPECT_EQ(value, 0) << "a yoyo of two loops ends where it started";
  EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndIgnoreComplete) {
  int completed = 0;
  auto t = ValueTo(10, 1);
  t->SetLoops(-1).OnComplete([&] { ++completed; });
  // 40 steps of 0.25 s are 10 s, hence ten loops. A quarter is exact in binary, so no rounding can
  // shift the count.
  for (int i = 0; i < 40; ++i) Step(0.25f);
  EXPECT_EQ(t->CompletedLoops(), 10);
  // An endless tween has no end to jump to, so the call leaves it running; for the same reason its
  // duration reads -1.
  t->Complete();
  EXPECT_TRUE(t->IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(t->Duration(), -1);
}

TEST_F(TweenTest, CallbacksRunOnceEachEvenWithHugeSteps) {
  int start = 0, update = 0, complete = 0, kill = 0;
  auto t = ValueTo(1, 0.1f);
  t->OnStart([&] { ++start; })
      .OnUpdate([&] { ++update; })
      .OnComplete([&] { ++complete; })
      .OnKill([&] { ++kill; });
  // One step a thousand times the duration still passes through start, update, complete and kill.
  // The step, Kill and Complete that follow reach a dead tween and must not add to the counts.
  Step(100);
  Step(100);
  t->Kill();
  t->Complete();
  EXPECT_EQ(start, 1);
  EXPECT_EQ(update, 1);
  EXPECT_EQ(complete, 1);
  EXPECT_EQ(kill, 1);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
  int complete = 0, kill = 0;
  auto t = ValueTo(10, 1);
  t->OnComplete([&] { ++complete; }).OnKill([&] { ++kill; });
  Step(0.5f);
  // Killed half way: the value keeps its 5, and OnKill fires without OnComplete.
  t->Kill();
  Step(1);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_EQ(complete, 0);
  EXPECT_EQ(kill, 1);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, KillWithCompleteAndCompleteJumpToTheEnd) {
  int complete = 0;
  auto a = ValueTo(10, 1);
  a->OnComplete([&] { ++complete; });
  // The flag finishes the tween before killing it, even though no step has started it yet.
  a->Kill(true);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(complete, 1);

  float other = 0;
  auto b = TweenManager::To<float>([&] { return other; }, [&](float v) { other = v; }, 3, 1);
  b->SetLoops(2, LoopType::Yoyo);
  b->Complete();
  EXPECT_EQ(other, 0) << "the end of an even yoyo is its start";
  EXPECT_FALSE(b->IsActive());
}

TEST_F(TweenTest, ManualTweensMoveOnlyByTheirOwner) {
  auto t = ValueTo(10, 1);
  t->SetUpdate(UpdateType::Manual).SetDelay(0.25f);
  // Manager passes skip manual tweens altogether; not even the delay is used up.
  Step(5);
  EXPECT_EQ(value, 0);
  // 0.25 s goes to the delay and 0.25 s to playing, hence 2.5. The later 0.75 s completes the
  // second, since the paused call in between adds nothing.
  t->ManualUpdate(0.5f);  // the delay counts in manual time too
  EXPECT_FLOAT_EQ(value, 2.5f);
  t->Pause();
  t->ManualUpdate(0.5f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  t->Play();
  t->ManualUpdate(0.75f);
  EXPECT_EQ(value, 10);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, GotoJumpsBothWaysAndSkipsTheDelay) {
  auto t = ValueTo(10, 2);
  t->SetDelay(3);
  // Positions are in played time without the delay: 1.5 of 2 s gives 7.5, although none of the 3 s
  // delay has passed.
  t->Goto(1.5f);
  EXPECT_FLOAT_EQ(value, 7.5f);
  EXPECT_FALSE(t->IsPlaying()) << "Goto without andPlay pauses";
  t->Goto(0.5f, true);
  EXPECT_FLOAT_EQ(value, 2.5f);
  // Moves on from 0.5 s to 1 s, half of the duration, so the skipped delay isn't waited for
  // afterwards either.
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheFrameScale) {
  float scaled = 0, unscaled = 0;
  // The returned pointer is dropped here; the manager itself keeps a running tween alive.
  TweenManager::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1);
  TweenManager::To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)
      ->SetUpdate(UpdateType::Unscaled);
  // The first argument is scaled time and the second unscaled, so only the second tween gets its
  // half second.
  TweenManager::Update(0, 0.5f);  // time scale 0
  EXPECT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, TweensMadeDuringAPassStartWithTheNextPass) {
  float second = 0;
  auto first = ValueTo(1, 0.5f);
  first->OnComplete([&] {
    TweenManager::To<float>([&] { return second; }, [&](float v) { second = v; }, 1, 1);
  });
  // Ends the first tween, whose callback makes the second in the middle of the pass. If the new
  // tween joined that same pass it would already stand at 0.5 here.
  Step(0.5f);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(second, 0);
  Step(0.5f);
  EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(TweenTest, KillByTargetKillsOnlyThatTarget) {
  int a = 0, b = 0;
  // The target is only a tag compared by address; the tween still moves `value`, not `a`.
  ValueTo(1, 1)->SetTarget(&a);
  ValueTo(1, 1)->SetTarget(&a);
  auto other = ValueTo(1, 1);
  other->SetTarget(&b);
  // Returns how many tweens it killed. The zero-length pass after it lets the manager run once
  // without moving the survivor.
  EXPECT_EQ(TweenManager::Kill(&a), 2);
  Step(0);
  EXPECT_EQ(TweenManager::TotalTweens(), 1u);
  EXPECT_TRUE(other->IsActive());
}

TEST_F(TweenTest, CapacityGrowsWithAWarningAndEveryTweenStillRuns) {
  // Room for two tweeners and one sequence; the two kinds are counted and grown separately.
  TweenManager::SetTweensCapacity(2, 1);
  LogCapture log;
  std::vector<float> values(3, 0);
  // The lambdas hold references into the vector, so it is sized beforehand and must not grow while
  // the tweens live. The third tweener exceeds the capacity and raises it from 2 to 4.
  for (float& v : values) TweenManager::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1, 1);
  EXPECT_TRUE(log.Contains("more than 2 live tweeners, capacity raised to 4")) << log.Texts().size();
  EXPECT_EQ(TweenManager::TweenersCapacity(), 4);
  EXPECT_EQ(TweenManager::LiveTweeners(), 3);
  // The first sequence just fits and must stay silent; the second one triggers the warning.
  TweenManager::Sequence();
  EXPECT_FALSE(log.Contains("live sequences"));
  TweenManager::Sequence();
  EXPECT_TRUE(log.Contains("more than 1 live sequences, capacity raised to 2"));
  Step(1);
  for (float v : values) EXPECT_EQ(v, 1);
  EXPECT_EQ(TweenManager::LiveTweeners(), 0) << "completed tweens leave the count";
}

TEST_F(TweenTest, ShakeEndsBackOnItsStartAndLeavesZWhenNotShaken) {
  Vec3 pos{2, 3, 7};
  bool moved = false;
  TweenManager::Shake([&] { return pos; },
                      [&](Vec3 p) {
                        // Remembers any sideways movement along the way, since the final position
                        // alone couldn't tell a shake from no motion at all.
                        moved = moved || p.x != 2 || p.y != 3;
                        EXPECT_EQ(p.z, 7);
                        pos = p;
                      },
                      0.5f, {1, 1, 0});
  for (int i = 0; i < 10; ++i) Step(0.05f);
  // Ten float steps of 0.05 may add up to slightly less than 0.5, so one more makes sure the shake
  // has ended.
  Step(0.05f);
  EXPECT_TRUE(moved);
  EXPECT_NEAR(pos.x, 2, 1e-5);
  EXPECT_NEAR(pos.y, 3, 1e-5);
}

TEST_F(TweenTest, PathWalksThroughItsPointsAtEvenSpeed) {
  Vec3 pos{0, 0, 0};
  // The start position counts as the first point, so the legs are 1 and 3 units long. Four units
  // in 4 s is one unit per second: the corner at 1 s and y = 2 at 3 s. Equal time per leg would
  // put the corner at 2 s.
  TweenManager::Path([&] { return pos; }, [&](Vec3 p) { pos = p; }, {{1, 0, 0}, {1, 3, 0}}, 4);
  Step(1);  // a quarter of 4 units: on the first leg
  EXPECT_NEAR(pos.x, 1, 1e-5);
  EXPECT_NEAR(pos.y, 0, 1e-5);
  Step(2);
  EXPECT_NEAR(pos.y, 2, 1e-5);
  Step(1);
  EXPECT_EQ(pos, (Vec3{1, 3, 0}));
}

// ---- sequences ----

TEST_F(TweenTest, SequenceRunsItsStepsOneAfterAnother) {
  std::vector<std::string> journal;
  auto seq = TweenManager::Sequence();
  seq->Append(ValueTo(10, 0.5f));
  seq->AppendInterval(0.2f);
  seq->AppendInterval(0.1f);
  seq->AppendCallback([&] { journal.push_back("f@" + std::to_string(seq->Elapsed())); });
  // 0.5 + 0.2 + 0.1; the callback takes no time and sits at the very end.
  EXPECT_FLOAT_EQ(seq->Duration(), 0.8f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 5);
  Step(0.5f);
  EXPECT_EQ(value, 10);
  EXPECT_TRUE(journal.empty()) << "0.75 s: before the callback";
  // Reaches 0.85 s, past the 0.8 s mark, so the callback fires and the sequence completes in the
  // same pass.
  Step(0.1f);
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_TRUE(seq->IsComplete());
  Step(1);
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(TweenTest, SequenceStartsEachStepFromWhereThePreviousLeftIt) {
  auto seq = TweenManager::Sequence();
  seq->Append(ValueTo(10, 1));
  seq->Append(ValueTo(20, 1));
  // One step crosses from the first tween into the second. The second must read its start after
  // the first has landed on 10, giving 15 half way; a start of 0 would give 10.
  Step(1.5f);
  EXPECT_FLOAT_EQ(value, 15);
}

TEST_F(TweenTest, JoinPlaysTogetherAndInsertPlacesAtATime) {
  float other = 0;
  auto seq = TweenManager::Sequence();
  seq->Append(ValueTo(10, 1));
  // Join shares the start time of the step appended before it, so the longer of the two, 2 s, sets
  // the duration.
  seq->Join(TweenManager::To<float>([&] { return other; }, [&](float v) { other = v; }, 4, 2));
  int at = 0;
  seq->InsertCallback(0.5f, [&] { ++at; });
  EXPECT_FLOAT_EQ(seq->Duration(), 2);
  // Lands exactly on the inserted callback's time, which counts as reached.
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_FLOAT_EQ(other, 1);
  EXPECT_EQ(at, 1);
}

TEST_F(TweenTest, SequenceLoopsRunInnerCallbacksOncePerForwardPass) {
  int calls = 0;
  auto seq = TweenManager::Sequence();
  seq->Append(ValueTo(10, 1));
  seq->AppendCallback([&] { ++calls; });
  seq->SetLoops(4, LoopType::Yoyo);
  // Four seconds for four one-second loops. The backward loops pass the callback's place too, but
  // must not fire it.
  for (int i = 0; i < 16; ++i) Step(0.25f);
  EXPECT_EQ(calls, 2) << "loops 1 and 3 run forwards";
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(seq->IsComplete());

  calls = 0;
  auto restart = TweenManager::Sequence();
  restart->AppendCallback([&] { ++calls; });
  restart->AppendInterval(1);
  restart->SetLoops(3);
  // A single step spans all three loops, so the callbacks of loops crossed in one go must not be
  // lost.
  Step(3.5f);
  EXPECT_EQ(calls, 3) << "a callback at the start runs at the start of every loop";
}

TEST_F(TweenTest, SequenceDelayAndChildDelayBothWait) {
  auto seq = TweenManager::Sequence();
  auto child = ValueTo(10, 1);
  child->SetDelay(0.5f);  // places the child half a second later
  seq->Append(child);
  seq->SetDelay(1);
  // The child's delay is part of the sequence's length, 0.5 + 1, while the sequence's own delay is
  // left out.
  EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);
  // 1 s of sequence delay and 0.5 s of child delay: the child is only now due to start.
  Step(1.5f);
  EXPECT_EQ(value, 0);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, SequenceCompleteSkipsInnerCallbacksUnlessAsked) {
  int inner = 0, done = 0;
  // Builds a fresh sequence per call while the counters are shared, so the second round's counts
  // include the first's.
  auto make = [&] {
    auto seq = TweenManager::Sequence();
    seq->AppendInterval(1);
    seq->AppendCallback([&] { ++inner; });
    seq->OnComplete([&] { ++done; });
    return seq;
  };
  make()->Complete();
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(done, 1);
  make()->Complete(true);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, KillingASequenceKillsItsTweensAndNestedOnesCannotBeKilledAlone) {
  int childKilled = 0;
  auto seq = TweenManager::Sequence();
  auto child = ValueTo(10, 1);
  child->OnKill([&] { ++childKilled; });
  seq->Append(child);
  Step(0.5f);
  LogCapture log;
  // A nested tween belongs to its sequence, so this is refused with a log message and the child
  // stays active until the sequence is killed.
  child->Kill();
  EXPECT_TRUE(child->IsActive());
  EXPECT_TRUE(log.Contains("cannot be killed on its own"));
  seq->Kill();
  EXPECT_FALSE(child->IsActive());
  EXPECT_EQ(childKilled, 1);
  Step(1);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, SequenceRefusesWhatItCannotHold) {
  LogCapture log;
  auto seq = TweenManager::Sequence();
  auto killed = ValueTo(1, 1);
  killed->Kill();
  EXPECT_FALSE(seq->Append(killed));
  // Refusing itself prevents a sequence that would contain its own timeline.
  EXPECT_FALSE(seq->Append(seq));
  auto endless = ValueTo(1, 1);
  endless->SetLoops(-1);
  // Accepted, but cut down to a single loop with a warning, because a child without an end would
  // leave the sequence without a length. The duration of 1 shows the cut.
  EXPECT_TRUE(seq->Append(endless));
  EXPECT_TRUE(log.Contains("endless loops are not possible"));
  EXPECT_FLOAT_EQ(seq->Duration(), 1);
  auto other = TweenManager::Sequence();
  EXPECT_FALSE(other->Append(endless)) << "already nested";
  // The first step starts the sequence, after which its contents are fixed.
  Step(0.1f);
  EXPECT_FALSE(seq->Append(ValueTo(1, 1))) << "started";
}

TEST_F(TweenTest, ACallbackThatKillsItsSequenceStopsIt) {
  auto seq = TweenManager::Sequence();
  int after = 0;
  // Both callbacks sit at time 0 and fall due in the same pass, so the sequence has to check after
  // each one whether it is still alive.
  seq->AppendCallback([&] { seq->Kill(); });
  seq->AppendCallback([&] { ++after; });
  Step(0.1f);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(seq->IsActive());
}

// The engine's own frame drives tweens through the "[TweenManager]" object.
TEST(TweenDriver, TheWorldFrameAdvancesTweensInScaledAndUnscaledTime) {
  // Not on the fixture, so it sets up the static clock and manager itself and restores them at the
  // end.
  Time::Reset();
  TweenManager::Reset();
  TweenManager::SetAutoDriver(true);
  // Made before the tweens, so that the driver object has a world to be in; the lookup below
  // checks this before the first tick.
  World world;
  float scaled = 0, unscaled = 0;
  TweenManager::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1);
  TweenManager::To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)
      ->SetUpdate(UpdateType::Unscaled);
  ASSERT_NE(world.Find("[TweenManager]"), nullptr);
  world.Tick(0.25f);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  // Time scale 0 freezes the first tween at 0.25, while the unscaled one goes on to 0.5.
  Time::SetTimeScale(0);
  world.Tick(0.25f);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  Time::Reset();
  // Both tweens are unfinished and refer to local variables, so the manager has to let go of them
  // before this function returns.
  TweenManager::Reset();
}

}  // namespace
}  // namespace engine
