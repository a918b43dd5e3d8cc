/*
 * Starts sequences on a component, ticks the world a counted number of frames, and checks on which
 * frame each sequence resumes and when its frame is freed. The sequences report through references
 * to the test's locals, so those locals must outlive the last tick. Guard counts the destruction
 * of a sequence apart from its resumption, which tells cancelling from finishing.
 */
#include "engine/coroutine.h"

#include <gtest/gtest.h>

#include "engine/time.h"
#include "engine/world.h"
#include "test_components.h"

using engine::NextFrame;
using engine::Task;
using engine::Wait;
using engine::WaitRealtime;
using enginetest::Probe;

namespace {
constexpr float kFrameDt = 1.0f / 60;

class CoroutineTest : public ::testing::Test {
 protected:
  // The clock is shared by all tests, and one of them leaves the time scale at 0; without this
  // reset that would carry into the next.
  void SetUp() override { engine::Time::Reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrameDt);
  }
  engine::World world;
  Probe* owner = world.CreateObject("owner")->AddComponent<Probe>();
};

Task Steps(std::vector<std::string>& log, double seconds) {
  log.push_back("begin");
  co_await Wait(seconds);
  log.push_back("after wait");
  co_await NextFrame();
  log.push_back("next frame");
}

Task Realtime(int& done) {
  co_await WaitRealtime(0.5);
  done = 1;
}

// Locals must be destroyed when a sequence is cancelled, so owners' resources come back.
struct Guard {
  int* counter;
  ~Guard() { ++*counter; }
};
Task Guarded(int& destroyed, int& resumed) {
  // Lives in the coroutine's frame, so destroyed goes up once however the sequence ends, while
  // resumed goes up only if the wait ran out.
  Guard g{&destroyed};
  co_await Wait(1.0);
  ++resumed;
}

Task Child(std::vector<std::string>& log) {
  co_await Wait(0.5);
  log.push_back("child");
}
Task Parent(std::vector<std::string>& log) {
  co_await Child(log);
  log.push_back("parent");
}
}  // namespace

TEST_F(CoroutineTest, ScaledWaitEndsOnTheFrameItsTimeIsReached) {
  std::vector<std::string> log;
  owner->StartCoroutine(Steps(log, 1.0));
  EXPECT_EQ(log, std::vector<std::string>{"begin"}) << "runs at once up to the first wait";
  // 59 frames of 1/60 s make about 0.983 s, short of the 1 s wait; the 60th reaches it.
  Frames(59);
  EXPECT_EQ(log.size(), 1u);
  Frames(1);
  EXPECT_EQ(log.size(), 2u);
  Frames(1);
  EXPECT_EQ(log.back(), "next frame");
}

TEST_F(CoroutineTest, ScaledWaitFreezesAtTimeScaleZeroAndResumesAfter) {
  std::vector<std::string> log;
  owner->StartCoroutine(Steps(log, 1.0));
  Frames(30);
  engine::Time::SetTimeScale(0);
  Frames(600);
  EXPECT_EQ(log.size(), 1u);
  engine::Time::SetTimeScale(1);
  // 30 frames before the freeze and 29 after it make 59; the 600 in between add no scaled time.
  Frames(29);
  EXPECT_EQ(log.size(), 1u);
  Frames(1);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(CoroutineTest, RealtimeWaitIgnoresTimeScale) {
  int done = 0;
  owner->StartCoroutine(Realtime(done));
  engine::Time::SetTimeScale(0);
  // 0.5 s is 30 frames of the dt handed to Tick: real time here means unscaled frame time, not the
  // wall clock.
  Frames(29);
  EXPECT_EQ(done, 0);
  Frames(1);
  EXPECT_EQ(done, 1);
}

TEST_F(CoroutineTest, CancelledSequenceNeverResumesAndFreesItsFrame) {
  int destroyed = 0, resumed = 0;
  auto h = owner->StartCoroutine(Guarded(destroyed, resumed));
  EXPECT_TRUE(world.coroutines().IsRunning(h));
  owner->StopCoroutine(h);
  EXPECT_EQ(destroyed, 1);
  Frames(120);
  EXPECT_EQ(resumed, 0);
  EXPECT_FALSE(world.coroutines().IsRunning(h));
}

TEST_F(CoroutineTest, SequenceDiesWithItsOwner) {
  int destroyed = 0, resumed = 0;
  owner->StartCoroutine(Guarded(destroyed, resumed));
  world.Destroy(owner->gameObject());
  Frames(120);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(world.coroutines().LiveCount(), 0u);
}

TEST_F(CoroutineTest, SequenceStopsWhenItsObjectIsDeactivated) {
  int destroyed = 0, resumed = 0;
  owner->StartCoroutine(Guarded(destroyed, resumed));
  owner->gameObject()->SetActive(false);
  owner->gameObject()->SetActive(true);
  Frames(120);
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(CoroutineTest, NestedTaskRunsAsOneStep) {
  std::vector<std::string> log;
  owner->StartCoroutine(Parent(log));
  Frames(29);
  EXPECT_TRUE(log.empty());
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(CoroutineTest, SequenceMayStopItselfAndOthers) {
  int resumed = 0;
  engine::CoroutineHandle self;
  auto selfStopping = [&]() -> Task {
    // Needed before the stop: the start runs the sequence at once up to its first wait, when self
    // is not assigned yet.
    co_await NextFrame();
    owner->StopCoroutine(self);
    co_await NextFrame();  // suspends once more, then is finished by the scheduler
    ++resumed;
  };
  self = owner->StartCoroutine(selfStopping());
  Frames(5);
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(world.coroutines().LiveCount(), 0u);
}

TEST_F(CoroutineTest, ManySequencesAreAllResumed) {
  int done = 0;
  // The captures are read from the closure, so it must outlive every sequence started from it; i
  // is a parameter, copied into each frame.
  auto one = [&](int i) -> Task {
    co_await Wait(0.01 * (i % 10));
    ++done;
  };
  for (int i = 0; i < 1000; ++i) owner->StartCoroutine(one(i));
  Frames(10);
  EXPECT_EQ(done, 1000);
  EXPECT_EQ(world.coroutines().LiveCount(), 0u);
}
