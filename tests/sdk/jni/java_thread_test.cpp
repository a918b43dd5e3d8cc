// Calls that arrive on a Java thread of the native side and are handed to the main thread
// through the main-thread queue.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "jni_fixture.h"
#include "sdk/ad/ad_type.h"
#include "sdk/ad/reward_ad.h"
#include "sdk/bridge/mgr.h"
#include "sdk/loom.h"
#include "sdk/sdk_ab.h"

namespace jni_test {
namespace {

using sdk::Loom;
using sdk::android::Box;
using sdk::android::JavaObject;
using sdk::android::JavaObjectArray;
using sdk::bridge::SdkAction;

// The native side calling onEvent `times` times from its own thread (the int argument counts).
std::string EventsFromAJavaThread(const std::string& key, int32_t position, int times) {
  // The tests count on all calls being over when this returns, as they read what the listeners
  // stored right afterwards without a lock. The returned text is the thread's name, which they
  // compare too.
  return StandIn().CallStatic<std::string>(
      "callGameFromThread", std::string("onEvent"),
      JavaObjectArray::Of({Box(key), Box(position), Box(std::string(""))}), times);
}

// Adds resets of the static state of Loom, Mgr and SdkAb to the JNI set-up, since that state would
// otherwise outlive a test and reach the next one.
class JavaThreadTest : public JniTest {
 protected:
  void SetUp() override {
    JniTest::SetUp();
    // Has to follow the base set-up, which switches logging on.
    sdk::SdkTest::NeedLog = false;  // a thousand log lines would only slow the test
    Loom::ResetForTests();
  }
  void TearDown() override {
    Loom::ResetForTests();
    sdk::bridge::Mgr::ResetForTests();
    sdk::SdkAb::ResetForTests();
    JniTest::TearDown();
  }
};

TEST_F(JavaThreadTest, EventsFromAJavaThreadRunOnTheMainThreadInOrder) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::mutex mutex;
  std::set<std::thread::id> listenerThreads;
  std::vector<int32_t> ran;
  bool offMain = false;
  // The listener itself runs on the Java thread, so the set it fills is locked. The vector needs
  // no lock, because only queued actions touch it and those run on the main thread.
  bridge->addAction(SdkAction::OnAction([&](const std::string&, int32_t i, const std::string&) {
    {
      std::lock_guard lock(mutex);
      listenerThreads.insert(std::this_thread::get_id());
    }
    // The position is captured by value: the listener has long returned when the action runs. The
    // rest are locals of the test, alive until the queue has run.
    Loom::QueueOnMainThread([&, i] {
      offMain = offMain || std::this_thread::get_id() != mainThread;
      ran.push_back(i);
    });
  }));
  const std::string thread = EventsFromAJavaThread("ev", 0, 1000);
  EXPECT_EQ(thread, "native-sdk-events");
  EXPECT_TRUE(ran.empty());  // nothing runs before the main thread's queue does
  ASSERT_EQ(listenerThreads.size(), 1u);
  EXPECT_NE(*listenerThreads.begin(), mainThread);
  Loom::RunQueue();
  ASSERT_EQ(ran.size(), 1000u);
  // Positions count up from 0, so entry i must be i. ASSERT ends the loop at the first mismatch
  // instead of reporting up to a thousand.
  for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(ran[static_cast<size_t>(i)], i);
  EXPECT_FALSE(offMain);
  Loom::RunQueue();
  EXPECT_EQ(ran.size(), 1000u);  // nothing ran twice
}

TEST_F(JavaThreadTest, AnAdPositionHearsTheNativeSidesEventsOnTheMainThread) {
  // Hands the bridge over to Mgr, so the fixture's own pointer is null from here on and must not
  // be used in the rest of the test.
  sdk::bridge::Mgr::ResetForTests(std::move(bridge));
  sdk::ad::RewardAd ad("revive", 21);
  std::vector<sdk::ad::AdType> told;
  ad.AddAdListener([&told](int32_t, sdk::ad::AdType t) { told.push_back(t); });
  int rewards = 0;
  StandIn().CallStatic<void>("answer", std::string("ad_showRewardAd"), Box(true));
  ad.ShowRewardAd([&rewards] { ++rewards; }, nullptr);
  for (const char* key : {"ad_onAdShow", "ad_onAdRewardVerify", "ad_onAdClosed"}) {
    EXPECT_EQ(EventsFromAJavaThread(key, 21, 1), "native-sdk-events");
  }
  // The ad was made for position 21, so this event must be ignored: the list below has three
  // entries, not four.
  EventsFromAJavaThread("ad_onAdShow", 22, 1);  // another position's
  EXPECT_TRUE(told.empty());
  Loom::RunQueue();
  EXPECT_EQ(told, (std::vector<sdk::ad::AdType>{sdk::ad::AdType::AdShow, sdk::ad::AdType::AdReward,
                                                sdk::ad::AdType::AdClose}));
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(ad.dailyCount(), 1);
}

TEST_F(JavaThreadTest, TheABValuesArrivalIsToldOnTheMainThread) {
  sdk::bridge::Mgr::ResetForTests(std::move(bridge));
  // The native side must say false before Init, so that the later change to true can be seen.
  StandIn().CallStatic<void>("answer", std::string("allowGameFun"), Box(false));
  sdk::SdkAb::Init();
  EXPECT_FALSE(sdk::SdkAb::AllowGameFun());
  int told = 0;
  sdk::SdkAb::AddAbListener(sdk::SdkAb::Action([&told] { ++told; }));
  // The new answer is in place before the event is sent, so the value is there to be picked up
  // when its arrival is announced.
  StandIn().CallStatic<void>("answer", std::string("allowGameFun"), Box(true));
  EventsFromAJavaThread("ab_onSuccess", 0, 1);
  EXPECT_EQ(told, 0);
  Loom::RunQueue();
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(sdk::SdkAb::AllowGameFun());
}

}  // namespace
}  // namespace jni_test
