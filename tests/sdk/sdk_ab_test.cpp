/*
 * Follows an event from the bridge into SdkAb and out to its listeners, and checks how typed
 * values are read with a fallback. SdkAb::Init has to run before an event is sent, because it adds
 * the SdkAb listener to the current bridge. The event only queues work; Loom::RunQueue then
 * performs it on the test's own thread.
 */
#include "sdk/sdk_ab.h"

#include <gtest/gtest.h>

#include "sdk/bridge/mgr.h"
#include "sdk/loom.h"
#include "sdk_fixture.h"

namespace sdk_test {
namespace {

using sdk::Loom;
using sdk::SdkAb;
using sdk::bridge::Mgr;

using SdkAbTest = SdkFixture;

// What the native side does when it reports an event: every OnAction listener hears it.
void NativeEvent(const std::string& key) {
  for (const auto& l : Mgr::GetBridge().Actions()._onActions) l(key, 0, "");
}

// A second listener would make SdkAb handle each event twice.
TEST_F(SdkAbTest, InitRegistersOneListener) {
  SdkAb::Init();
  SdkAb::Init();
  EXPECT_EQ(Mgr::GetBridge().Actions()._onActions.size(), 1u);
  EXPECT_TRUE(SdkAb::AllowGameFun());
}

TEST_F(SdkAbTest, TheSuccessEventInAnyCaseRefreshesAndTellsTheListenersOnTheNextRun) {
  SdkAb::Init();
  int told = 0;
  SdkAb::AddAbListener(SdkAb::Action([&told] { ++told; }));
  sdk::bridge::FixedAndroidProxy::SetTestJson({{"game_gold_switch", 0}});
  NativeEvent("AB_ONSUCCESS");
  EXPECT_EQ(told, 0);  // handed to the main thread
  // The new json is already set, but the old value holds until the queue runs, so the refresh
  // belongs to the queued work as well.
  EXPECT_TRUE(SdkAb::AllowGameFun());
  Loom::RunQueue();
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(SdkAb::AllowGameFun());
  NativeEvent("ab_onFailed");
  NativeEvent("ad_onAdShow");
  Loom::RunQueue();
  EXPECT_EQ(told, 1);
}

TEST_F(SdkAbTest, TheServerTimeEventIsRememberedAndTold) {
  // Has to precede Init, which registers with whichever bridge is current; a bridge swapped in
  // later would not carry that listener.
  RecordingProxy& proxy = UseRecordingProxy();
  SdkAb::Init();
  int told = 0;
  // Kept in a variable so that the same Action can be handed to RemoveNtpListener below.
  const SdkAb::Action listener = [&told] { ++told; };
  SdkAb::AddNtpListener(listener);
  EXPECT_TRUE(SdkAb::HadInitNtpTime());  // asked the bridge
  EXPECT_EQ(proxy.Last(), "Is|ab_hasInitNtpTime|0|");
  NativeEvent("ab_onCurrentServerTime");
  Loom::RunQueue();
  EXPECT_EQ(told, 1);
  proxy.calls.clear();
  EXPECT_TRUE(SdkAb::HadInitNtpTime());
  EXPECT_TRUE(proxy.calls.empty());  // not asked again
  SdkAb::RemoveNtpListener(listener);
  NativeEvent("ab_onCurrentServerTime");
  Loom::RunQueue();
  EXPECT_EQ(told, 1);
  EXPECT_GT(SdkAb::GetCurrentNtpTime(), 0);
}

// For integers -1 means absent, so a stored -1 also gives the caller's default, while a stored 0
// is a real value and is returned.
TEST_F(SdkAbTest, ValuesFallBackToTheCallersDefaultOnlyWhenAbsent) {
  sdk::bridge::FixedAndroidProxy::SetTestJson(
      {{"zero", 0}, {"minus", -1}, {"five", 5}, {"text", "0"}, {"half", 0.5}});
  EXPECT_EQ(SdkAb::GetAbIntValue("absent", 5), 5);
  EXPECT_EQ(SdkAb::GetAbIntValue("minus", 5), 5);
  EXPECT_EQ(SdkAb::GetAbIntValue("zero", 5), 0);
  EXPECT_EQ(SdkAb::GetAbIntValue("five", 1), 5);
  EXPECT_EQ(SdkAb::GetAbStringValue("absent", "d"), "d");
  EXPECT_EQ(SdkAb::GetAbStringValue("text", "d"), "0");
  EXPECT_EQ(SdkAb::GetAbStringValue("five", "d"), "5");
  EXPECT_EQ(SdkAb::GetAbFloatValue("half", 2.0f), 0.5f);
  EXPECT_EQ(SdkAb::GetAbFloatValue("absent", 2.0f), 2.0f);
  EXPECT_FALSE(SdkAb::GetAbBooleanValue("absent"));
  EXPECT_FALSE(SdkAb::IsRateOpen());
  sdk::bridge::FixedAndroidProxy::SetTestJson({{"fun_rate_switch", 1}});
  EXPECT_TRUE(SdkAb::IsRateOpen());
}

}  // namespace
}  // namespace sdk_test
