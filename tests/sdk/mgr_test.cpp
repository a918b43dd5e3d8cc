/*
 * Drives the static Mgr class and checks which bridge it settles on and which log lines it writes
 * around each bridge call. The fixture leaves no bridge chosen, so the first Mgr call in a body
 * makes the choice, unless the test has set a factory or installed a bridge before it. The logging
 * tests raise NeedLog themselves, and the fixture's reset lowers it again.
 */
#include "sdk/bridge/mgr.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "sdk/bridge/empty_proxy.h"
#include "sdk/bridge/fixed_android_proxy.h"
#include "sdk/sdk.h"
#include "sdk_fixture.h"

namespace sdk_test {
namespace {

using sdk::bridge::EmptyProxy;
using sdk::bridge::FixedAndroidProxy;
using sdk::bridge::Mgr;

using MgrTest = SdkFixture;

TEST_F(MgrTest, TheBridgeIsTheFixedProxyChosenOnce) {
  sdk::bridge::IBridge& first = Mgr::GetBridge();
  EXPECT_EQ(&first, &Mgr::GetBridge());
  EXPECT_NE(dynamic_cast<FixedAndroidProxy*>(&first), nullptr);
  EXPECT_FALSE(Mgr::IsEmptyPackage());
  // GetBridge has already made the choice, so Install refuses and answers false; the address check
  // below shows that the first bridge stays in place.
  EXPECT_FALSE(Mgr::Install(EmptyProxy::Create()));
  EXPECT_EQ(&first, &Mgr::GetBridge());
}

TEST_F(MgrTest, TheEmptyProxyTakesOverWhenTheFixedOneCannotBeMade) {
  // Must come before any call that needs a bridge, since the choice is made once. The exception
  // does not reach the caller: Mgr falls back to EmptyProxy.
  Mgr::SetFixedFactoryForTests([]() -> std::unique_ptr<sdk::bridge::IBridge> {
    throw std::runtime_error("no");
  });
  EXPECT_TRUE(Mgr::IsEmptyPackage());
  EXPECT_EQ(Mgr::GetBridge().ClassName(), "EmptyProxy");
}

TEST_F(MgrTest, ABuildCanInstallItsBridgeBeforeTheFirstCall) {
  EXPECT_TRUE(Mgr::Install(EmptyProxy::Create()));
  EXPECT_TRUE(Mgr::IsEmptyPackage());
}

TEST_F(MgrTest, EveryCallWritesItsLineWhileTheNeedLogFlagIsOn) {
  sdk::SdkTest::NeedLog = true;
  struct Case {
    std::function<void()> call;
    const char* line;
  };
  // Arguments are joined with "--" and an answer follows "=>". Empty text and an empty object
  // print as nothing, which is why the testMode line ends in "----".
  const std::vector<Case> cases = {
      {[] { Mgr::On("gameEnter", 0, ""); }, "VUvuvur:[On]--gameEnter--0--"},
      {[] { Mgr::Do("ad_loadAd", 3, true, "x"); }, "VUvuvur:[Do]--ad_loadAd--3--True--x"},
      {[] { Mgr::Is("networkOk", 0, ""); }, "VUvuvur:[Is]--networkOk--0--=>True"},
      {[] { Mgr::Jump("market", "", 0); }, "VUvuvur:[Jump]--market----0=>True"},
      {[] { Mgr::Set("testMode", 0, true, "", {}); }, "VUvuvur:[Set]--testMode--0--True----"},
      {[] { Mgr::Set("copyTextToClipboard", 0, false, "t", sdk::bridge::SdkObject(int32_t{5})); },
       "VUvuvur:[Set]--copyTextToClipboard--0--False--t--5"},
      {[] { Mgr::GetInt("notchScreen", 0, ""); }, "VUvuvur:[GetInt]--notchScreen--0--=>-1"},
      {[] { Mgr::GetString("sysLanguageCode", 0, ""); },
       "VUvuvur:[GetString]--sysLanguageCode--0--=>en"},
      {[] { Mgr::GetLong("x", 0, ""); }, "VUvuvur:[GetLong]--x--0--=>-1"},
      {[] { Mgr::GetFloat("ab_floatValue", 0, "audit_mode_switch"); },
       "VUvuvur:[GetFloat]--ab_floatValue--0--audit_mode_switch=>2"},
      {[] { Mgr::GetDouble("x", 0, ""); }, "VUvuvur:[GetDouble]--x--0--=>-1"},
      {[] { Mgr::GetObject("x", 0, ""); }, "VUvuvur:[GetObject]--x--0--=>null"},
  };
  for (const Case& c : cases) {
    log.Clear();
    c.call();
    ASSERT_EQ(log.Texts().size(), 1u) << c.line << "\n" << Logged();
    EXPECT_EQ(log.Texts()[0], c.line);
  }
  log.Clear();
  // The PrintLog key is an exception: no line appears although NeedLog is on.
  Mgr::Set("PrintLog", 0, false, "a line", {});
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MgrTest, NotificationsLogBeforeTheBridgeAndQuestionsAfterIt) {
  sdk::SdkTest::NeedLog = true;
  std::vector<std::string> order;
  sdk::bridge::SdkAction::OnAction listener = [&](const std::string& k, int32_t, const std::string&) {
    order.push_back("listener:" + k);
  };
  Mgr::addAction(listener);
  // Opened after the listener is added, so index 0 is the first line of the Do call.
  engine::LogCapture capture;
  Mgr::Do("ad_load2ShowReward", 1, false, "");
  ASSERT_FALSE(capture.Lines().empty());
  EXPECT_EQ(capture.Texts()[0], "VUvuvur:[Do]--ad_load2ShowReward--1--False--");
  capture.Clear();
  // The answer is part of this line, so it can be written only after the bridge returns; hence
  // back() here and index 0 above.
  Mgr::Is("ad_showRewardAd", 1, "");
  EXPECT_EQ(capture.Texts().back(), "VUvuvur:[Is]--ad_showRewardAd--1--=>True");
  EXPECT_EQ(order.size(), 10u);
}

TEST_F(MgrTest, NothingIsLoggedWithTheNeedLogFlagOff) {
  Mgr::Is("networkOk", 0, "");
  Mgr::GetObject("x", 0, "");
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace sdk_test
