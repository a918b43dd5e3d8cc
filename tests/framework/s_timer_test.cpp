/*
 * Drives STimer with explicit steps: time passes only through the value given to Update, so each
 * test can work out when a timer falls due. Timers are set with an interval, a callback, an
 * optional key and an optional run count, and the callbacks bump local counters that are checked
 * next to Count, HasTimer and GetPassTime. The first tests fix the timing rules; the later ones
 * call SetTimer, RemoveTimer or Clear from inside a running callback, where the walk over the
 * timers must survive changes to what it walks.
 */
#include "framework/s_timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Master::STimer;

TEST(STimer, CountedTimerRunsAtEachIntervalAndIsThenGone) {
  STimer timer;
  std::vector<float> runs;
  float now = 0;
  // Set without a run count, so it is still alive after the 5 s in which "t" uses up its three
  // runs.
  timer.SetTimer(
      0.25f, [] {}, "other");
  timer.SetTimer(
      1.0f, [&] { runs.push_back(now); }, "t", 3);
  EXPECT_EQ(timer.Count(), 2);
  // Twenty steps of 0.25 make 5 s, room for five runs of "t", so only the count of 3 can stop it.
  // Quarters are exact in binary, which lets the recorded times be compared with ==.
  for (int i = 0; i < 20; ++i) {
    // Advanced before Update, so a callback records the time at the end of the step that made it
    // due.
    now += 0.25f;
    timer.Update(0.25f);
  }
  EXPECT_EQ(runs, (std::vector<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_FALSE(timer.HasTimer("t"));
  EXPECT_TRUE(timer.HasTimer("other"));
  EXPECT_EQ(timer.Count(), 1);
}

TEST(STimer, RunsAtMostOncePerStepAndIntervalZeroFirstRunsOnTheSecondStep) {
  STimer timer;
  int slow = 0, zero = 0;
  timer.SetTimer(
      1.0f, [&] { ++slow; }, "slow");
  timer.SetTimer(
      0.0f, [&] { ++zero; }, "zero");
  timer.Update(5.0f);  // spans five intervals, runs once
  EXPECT_EQ(slow, 1);
  // One run takes one interval off the pass time: 5.0 - 1.0 leaves 4.0, and the surplus is kept
  // instead of dropped.
  EXPECT_FLOAT_EQ(timer.GetPassTime("slow"), 4.0f);
  EXPECT_EQ(zero, 0);
  timer.Update(0.1f);
  EXPECT_EQ(zero, 1);
  timer.Update(0.1f);
  EXPECT_EQ(zero, 2);
  EXPECT_EQ(timer.GetRunIndex("zero"), 2);
}

TEST(STimer, SetTimerWithALiveKeyRestartsItInPlaceWithTheNewCallback) {
  STimer timer;
  std::vector<std::string> order;
  timer.SetTimer(
      1.0f, [&] { order.push_back("a"); }, "a");
  timer.SetTimer(
      1.0f, [&] { order.push_back("b-old"); }, "b");
  timer.SetTimer(
      1.0f, [&] { order.push_back("c"); }, "c");
  timer.Update(0.5f);
  // At 0.5 s "a" and "c" are halfway. The restarted "b" begins at 0 with a 0.5 interval, so all
  // three fall due in the next Update and the recorded order shows that "b" kept its place in the
  // middle.
  timer.SetTimer(
      0.5f, [&] { order.push_back("b-new"); }, "b", 1);
  EXPECT_EQ(timer.Count(), 3);
  EXPECT_FLOAT_EQ(timer.GetPassTime("b"), 0.0f);
  timer.Update(0.5f);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b-new", "c"}));
  EXPECT_FALSE(timer.HasTimer("b"));  // its new run count was 1
}

TEST(STimer, RestartingTheRunningTimerFromItsOwnCallbackIsSafe) {
  STimer timer;
  int first = 0, second = 0;
  timer.SetTimer(
      1.0f,
      [&] {
        ++first;
        timer.SetTimer(
            1.0f, [&] { ++second; }, "t");  // replaces the running callback
      },
      "t");
  // The first step runs the outer callback, which puts the inner one under the same key; the
  // second step runs the inner one. That is why each counter ends at 1 and one timer remains.
  timer.Update(1.0f);
  timer.Update(1.0f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(timer.Count(), 1);
}

TEST(STimer, ATimerSetFromACallbackStartsCountingInTheNextUpdate) {
  STimer timer;
  int added = 0;
  timer.SetTimer(
      1.0f,
      [&] {
        timer.SetTimer(
            0.5f, [&] { ++added; }, "new");
      },
      "maker", 1);
  timer.Update(1.0f);
  EXPECT_TRUE(timer.HasTimer("new"));
  EXPECT_FLOAT_EQ(timer.GetPassTime("new"), 0.0f);  // not stepped in the same update
  EXPECT_EQ(added, 0);
  EXPECT_EQ(timer.Count(), 1);  // maker gone, new linked at the end of the step
  timer.Update(0.5f);
  EXPECT_EQ(added, 1);
}

TEST(STimer, RemovingTheNextTimerFromACallbackSkipsIt) {
  STimer timer;
  int nextRuns = 0, lastRuns = 0;
  timer.SetTimer(
      1.0f, [&] { timer.RemoveTimer("next"); }, "first");
  timer.SetTimer(
      1.0f, [&] { ++nextRuns; }, "next");
  timer.SetTimer(
      1.0f, [&] { ++lastRuns; }, "last");
  // All three are due in this step and are walked in the order they were set. "next" stays at 0
  // only because "first" removes it, and "last" shows that the walk goes on past the gap.
  timer.Update(1.0f);
  EXPECT_EQ(nextRuns, 0);
  EXPECT_EQ(lastRuns, 1);
  EXPECT_FALSE(timer.HasTimer("next"));
  EXPECT_EQ(timer.Count(), 2);
}

TEST(STimer, RemovingItsOwnKeyDuringItsRunKeepsTheWalkGoing) {
  STimer timer;
  // Captured by value below, so the string lives inside the callback itself. Reading it after
  // RemoveTimer would touch freed memory if the removal destroyed the callback at once.
  std::string captured = "alive";
  std::string seen;
  int afterRuns = 0;
  timer.SetTimer(
      1.0f,
      [&timer, &seen, captured] {
        timer.RemoveTimer("self");
        seen = captured;  // the running callback is still valid after its removal
      },
      "self");
  timer.SetTimer(
      1.0f, [&] { ++afterRuns; }, "after");
  timer.Update(1.0f);
  EXPECT_EQ(seen, "alive");
  EXPECT_EQ(afterRuns, 1);
  EXPECT_FALSE(timer.HasTimer("self"));
  EXPECT_EQ(timer.Count(), 1);
  timer.Update(1.0f);
  EXPECT_EQ(afterRuns, 2);
}

TEST(STimer, RemovingItselfAndTheNextTimerKeepsTheWalkGoing) {
  STimer timer;
  int lastRuns = 0;
  timer.SetTimer(
      1.0f,
      [&] {
        // Takes away both the running timer and the one the walk would visit next; "c" must still
        // run in this same step.
        timer.RemoveTimer("a");
        timer.RemoveTimer("b");
      },
      "a");
  // FAIL returns from the function around it, so it compiles only in one that returns void, as
  // this lambda does.
  timer.SetTimer(
      1.0f, [] { FAIL() << "b was removed"; }, "b");
  timer.SetTimer(
      1.0f, [&] { ++lastRuns; }, "c");
  timer.Update(1.0f);
  EXPECT_EQ(lastRuns, 1);
  EXPECT_EQ(timer.Count(), 1);
}

TEST(STimer, ATimerRemovedBeforeItWasLinkedNeverRuns) {
  STimer timer;
  int runs = 0;
  timer.SetTimer(
      1.0f,
      [&] {
        // Interval 0 would make it run on the second step after being linked, so the two further
        // updates below are enough to expose a timer that was linked in spite of its removal.
        timer.SetTimer(
            0.0f, [&] { ++runs; }, "late");
        timer.RemoveTimer("late");
      },
      "maker", 1);
  timer.Update(1.0f);
  EXPECT_FALSE(timer.HasTimer("late"));
  EXPECT_EQ(timer.Count(), 0);
  timer.Update(1.0f);
  timer.Update(1.0f);
  EXPECT_EQ(runs, 0);
}

TEST(STimer, PauseResumeAndClockOperations) {
  STimer timer;
  int runs = 0;
  timer.SetTimer(
      2.0f, [&] { ++runs; }, "t");
  timer.Update(0.5f);
  EXPECT_FLOAT_EQ(timer.GetPassTime("t"), 0.5f);
  EXPECT_FLOAT_EQ(timer.GetLeftTime("t"), 1.5f);
  timer.PauseTimerByKey("t");
  // Longer than the whole interval, yet a paused timer gathers none of it: the pass time stays at
  // 0.5.
  timer.Update(5.0f);
  EXPECT_EQ(runs, 0);
  EXPECT_FLOAT_EQ(timer.GetPassTime("t"), 0.5f);
  timer.ResumeTimerByKey("t");
  timer.ReClock("t");
  EXPECT_FLOAT_EQ(timer.GetPassTime("t"), 0.0f);
  timer.CallTimer("t");
  // A step of zero seconds after ReClock put the pass time at 0 of 2 s, so the run comes from
  // CallTimer and not from elapsed time.
  timer.Update(0.0f);
  EXPECT_EQ(runs, 1);
  timer.SetInterval("t", 1.0f);
  // 0.75 of the new 1 s interval leaves 0.25, which the next step uses up exactly for the second
  // run.
  timer.SetPassTime("t", 0.75f);
  EXPECT_FLOAT_EQ(timer.GetLeftTime("t"), 0.25f);
  timer.Update(0.25f);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(timer.GetRunIndex("t"), 2);
}

TEST(STimer, UnknownKeysDoNothingAndAnswerZero) {
  STimer timer;
  // Gives the lookups below a timer they must not touch; the final Count of 1 shows that no call
  // removed it.
  timer.SetTimer(1.0f, [] {});  // unkeyed
  for (const char* key : {"missing", ""}) {
    timer.RemoveTimer(key);
    timer.PauseTimerByKey(key);
    timer.ResumeTimerByKey(key);
    timer.ReClock(key);
    timer.SetInterval(key, 3);
    timer.SetPassTime(key, 3);
    timer.CallTimer(key);
    EXPECT_EQ(timer.GetPassTime(key), 0.0f);
    EXPECT_EQ(timer.GetLeftTime(key), 0.0f);
    EXPECT_EQ(timer.GetRunIndex(key), 0);
    EXPECT_FALSE(timer.HasTimer(key));
  }
  EXPECT_EQ(timer.Count(), 1);
}

TEST(STimer, ClearRemovesEveryTimerAlsoFromInsideACallback) {
  STimer timer;
  int later = 0;
  timer.SetTimer(
      1.0f, [&] { timer.Clear(); }, "clearer");
  timer.SetTimer(
      1.0f, [&] { ++later; }, "later");
  timer.Update(1.0f);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(timer.Count(), 0);
  EXPECT_FALSE(timer.HasTimer("clearer"));
  EXPECT_FALSE(timer.HasTimer("later"));
  // The key can be used again after Clear, and the timer list still works: the new "later" runs
  // after its own full second.
  timer.SetTimer(
      1.0f, [&] { ++later; }, "later");
  timer.Update(1.0f);
  EXPECT_EQ(later, 1);
}

TEST(STimer, ManyTimersAreFreedWithoutDeepRecursion) {
  auto timer = std::make_unique<STimer>();
  // If each timer freed its successor from its own destructor, 100000 nested calls could exhaust
  // the stack. The test frees such a chain both ways, by destroying the STimer and by Clear.
  for (int i = 0; i < 100000; ++i) timer->SetTimer(1.0f, [] {});
  EXPECT_EQ(timer->Count(), 100000);
  timer.reset();
  STimer cleared;
  for (int i = 0; i < 100000; ++i) cleared.SetTimer(1.0f, [] {});
  cleared.Clear();
  EXPECT_EQ(cleared.Count(), 0);
}

}  // namespace
