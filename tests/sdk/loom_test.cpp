// Loom: the main-thread queue and the pool. The threaded cases are meant to run under
// ThreadSanitizer too (the tsan preset); they never sleep for a result, they wait on it.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "sdk/loom.h"

namespace {

using sdk::Loom;

// Gives each test a new world and a Loom belonging to it. Queued actions run only when a test
// calls Frame, on the thread that ran the set-up.
class LoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    engine::Time::Reset();
    // Loom's state is static, so it is reset before the new world exists; Current is then asked
    // for within that world.
    Loom::ResetForTests();
    world = std::make_unique<engine::World>();
    ASSERT_NE(Loom::Current(), nullptr);
    mainThread = std::this_thread::get_id();
  }
  void TearDown() override {
    Loom::ResetForTests();
    world.reset();
    engine::Time::Reset();
  }
  void Frame(float dt = 1.0f / 60) { world->Tick(dt); }

  std::unique_ptr<engine::World> world;
  std::thread::id mainThread;
};

TEST_F(LoomTest, CurrentLivesOnAPersistentObjectNamedLoom) {
  Loom* loom = Loom::Current();
  EXPECT_EQ(Loom::Current(), loom);  // one queue object
  ASSERT_NE(world->Find("Loom"), nullptr);
  EXPECT_EQ(world->Find("Loom")->GetComponent<Loom>(), loom);
  world->ClearScene();
  // Removal is completed before the lookup, so an object merely marked for destruction could not
  // pass as a survivor.
  world->FlushDestroyed();
  EXPECT_NE(world->Find("Loom"), nullptr);  // survives a scene switch
}

TEST_F(LoomTest, QueuedActionsRunOnTheNextFrameInOrder) {
  std::vector<int> order;
  Loom::QueueOnMainThread([&] { order.push_back(1); });
  Loom::QueueOnMainThread([&] {
    order.push_back(2);
    // A frame runs only what was queued before its batch began. Otherwise an action that queues
    // itself again could keep one frame going forever.
    Loom::QueueOnMainThread([&] { order.push_back(4); });  // queued during the run: next frame
  });
  Loom::QueueOnMainThread([&] { order.push_back(3); });
  EXPECT_TRUE(order.empty());
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(LoomTest, ActionFromAPoolThreadRunsOnTheMainThreadAfterEarlierOnes) {
  std::vector<std::string> seen;
  std::thread::id ranOn;
  Loom::QueueOnMainThread([&] { seen.push_back("before"); });
  std::promise<void> posted;
  Loom::RunAsync([&] {
    Loom::QueueOnMainThread([&] {
      ranOn = std::this_thread::get_id();
      seen.push_back("from pool");
    });
    posted.set_value();
  });
  // Without this wait the frame could run before the pool job has queued its action, and the list
  // would hold only "before".
  posted.get_future().wait();
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"before", "from pool"}));
  EXPECT_EQ(ranOn, mainThread);
}

TEST_F(LoomTest, DelayedActionRunsOnTheFirstFrameThatIsLateEnough) {
  int ran = 0;
  // The limit is inclusive: three frames of 0.5 reach 1.5, the fourth reaches exactly 2.0 and runs
  // the action. Steps of 0.5 add up without rounding error.
  Loom::QueueOnMainThread([&] { ++ran; }, 2.0f);
  for (int i = 0; i < 3; ++i) Frame(0.5f);  // game time 1.5
  EXPECT_EQ(ran, 0);
  Frame(0.5f);  // 2.0
  EXPECT_EQ(ran, 1);
  Frame(0.5f);
  EXPECT_EQ(ran, 1);
}

TEST_F(LoomTest, DelayStandsStillAtTimeScaleZero) {
  int ran = 0;
  Loom::QueueOnMainThread([&] { ++ran; }, 2.0f);
  engine::Time::SetTimeScale(0);
  // Ten seconds of frames at scale 0 add nothing to game time, so the full delay is still ahead:
  // four frames of 0.5 once the scale is 1 again.
  for (int i = 0; i < 20; ++i) Frame(0.5f);
  EXPECT_EQ(ran, 0);
  engine::Time::SetTimeScale(1);
  for (int i = 0; i < 4; ++i) Frame(0.5f);
  EXPECT_EQ(ran, 1);
}

TEST_F(LoomTest, FailingActionIsLoggedAndTheBatchGoesOn) {
  engine::LogCapture log;
  std::vector<int> order;
  Loom::QueueOnMainThread([&] { order.push_back(1); });
  Loom::QueueOnMainThread([] { throw std::runtime_error("boom"); });
  Loom::QueueOnMainThread([&] { order.push_back(3); });
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(LoomTest, FailingPoolJobIsReportedOnTheMainThread) {
  engine::LogCapture log;
  std::promise<void> done;
  Loom::RunAsync([] { throw std::runtime_error("pool boom"); });
  Loom::RunAsync([&] { done.set_value(); });
  // This shows only that the second job got through. The failing one may still be running, hence
  // the further wait for the thread count to reach 0 before the frame that brings the report.
  done.get_future().wait();
  while (Loom::numThreads() > 0) std::this_thread::yield();
  Frame();
  EXPECT_TRUE(log.Contains("pool boom"));
}

// Eight threads post while the main thread drains: every action runs once, on the main thread.
TEST_F(LoomTest, EightThreadsPostingWhileTheMainThreadDrains) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 5000;
  std::vector<int> runs(kThreads * kPerThread, 0);  // touched by the main thread only
  std::atomic<int> offMain{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Gives each post its own slot in the vector: thread 2 with i = 7 gets 2 * 5000 + 7 =
        // 10007.
        const int id = t * kPerThread + i;
        Loom::QueueOnMainThread([&, id] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          ++runs[static_cast<size_t>(id)];
        });
      }
      // Raised after a thread's last post, so once the count reaches eight, no more actions are
      // coming and one further frame can empty the queue.
      ++finished;
    });
  int frames = 0;
  while (finished.load() < kThreads) {
    Frame();
    ++frames;
  }
  for (std::thread& t : posters) t.join();
  Frame();  // the last posts
  EXPECT_EQ(offMain.load(), 0);
  EXPECT_EQ(Loom::PendingCount(), 0u);
  int wrong = 0;
  // Counts slots that are not exactly 1, which catches both a lost action (0) and one that ran
  // twice (2).
  for (int r : runs) wrong += r != 1;
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(frames, 0);
}

TEST_F(LoomTest, PoolRunsAtMostEightJobsAndTheNinthWaits) {
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  std::atomic<int> started{0};
  std::atomic<int> maxSeen{0};
  auto job = [&] {
    const int now = ++started;
    int prev = maxSeen.load();
    // Raises the recorded maximum without a lock. When another thread gets in first, the failed
    // exchange reloads prev, and the loop ends once prev is no longer below the current count.
    while (prev < Loom::numThreads() && !maxSeen.compare_exchange_weak(prev, Loom::numThreads())) {
    }
    (void)now;
    std::unique_lock lock(m);
    // Keeps the job in its slot until the test lets go, so the pool stays full for as long as the
    // checks need.
    cv.wait(lock, [&] { return release; });
  };
  for (int i = 0; i < Loom::MaxThreads; ++i) Loom::RunAsync(job);
  // Read without waiting for the jobs to start, so RunAsync must take the slot itself before it
  // returns.
  EXPECT_EQ(Loom::numThreads(), 8);
  std::atomic<bool> ninthReturned{false};
  std::atomic<bool> ninthRan{false};
  // The ninth call blocks while the pool is full. Made on the main thread it would never get to
  // the release below.
  std::thread caller([&] {
    Loom::RunAsync([&] { ninthRan = true; });
    ninthReturned = true;
  });
  // While all eight slots are held the ninth call cannot have returned.
  while (started.load() < 8) std::this_thread::yield();
  EXPECT_FALSE(ninthReturned.load());
  EXPECT_FALSE(ninthRan.load());
  {
    // Set under the mutex so that a job which has just found it false but is not yet waiting
    // cannot miss the notification.
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  // The ninth call has returned after this, but its job may not have run. The loop that follows
  // waits for that, and for the end of every job using these locals.
  caller.join();
  while (Loom::numThreads() > 0) std::this_thread::yield();
  EXPECT_TRUE(ninthRan.load());
  EXPECT_LE(maxSeen.load(), 8);
}

TEST_F(LoomTest, PostingWorksBeforeAnyQueueObjectExists) {
  // Undoes the set-up, so the post below happens with neither a world nor a queue object. It has
  // to be kept until Current is called in the new world and a frame runs.
  Loom::ResetForTests();
  world.reset();
  int ran = 0;
  std::thread poster([&] { Loom::QueueOnMainThread([&] { ++ran; }); });
  poster.join();
  world = std::make_unique<engine::World>();
  ASSERT_NE(Loom::Current(), nullptr);
  Frame();
  EXPECT_EQ(ran, 1);
}

}  // namespace
