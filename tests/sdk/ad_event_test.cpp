/*
 * Checks the text that an AdEvent turns into and the command that each SdkAd call sends. An event
 * collects keys and values through chained Put calls; SdkAd passes its text on with a command name
 * and a position, and the recording proxy keeps the latest call as one line to compare.
 */
#include "sdk/ad/ad_event.h"

#include <gtest/gtest.h>

#include "sdk/ad/sdk_ad.h"
#include "sdk_fixture.h"

namespace sdk_test {
namespace {

using sdk::KeyValues;
using sdk::ad::AdEvent;
using sdk::ad::Expand;
using sdk::ad::SdkAd;

TEST(AdEvent, ItsTextKeepsInsertionOrderAndNulls) {
  EXPECT_EQ(Expand::CheckToJson(nullptr), "{}");
  AdEvent e;
  e.Put1("level").Put("gold", 7);
  EXPECT_EQ(Expand::CheckToJson(&e), R"({"ext_key1":"level","gold":"7"})");
  AdEvent n;
  // A null argument to Put12 leaves its key out, while a null given to Put is kept, as "x" shows
  // below.
  n.Put12(nullptr, 7);
  EXPECT_EQ(n.ToString(), R"({"ext_key2":"7"})");
  AdEvent k;
  // "a" is stored as null first and then overwritten in place, so it stays ahead of "b". The empty
  // key is dropped.
  k.Put("a", nullptr).Put("", "x").Put("b", false).Put("a", "again");
  EXPECT_EQ(k.ToString(), R"({"a":"again","b":"False"})");
  AdEvent m;
  const KeyValues map = {{"z", "1"}, {"y", "2"}};
  m.Put(&map).Put("x", nullptr);
  EXPECT_EQ(m.ToString(), R"({"z":"1","y":"2","x":null})");
}

using SdkAdTest = SdkFixture;

TEST_F(SdkAdTest, EveryAdOperationSendsItsCommandForThePosition) {
  RecordingProxy& proxy = UseRecordingProxy();
  AdEvent e;
  e.Put1("n");
  struct Case {
    std::function<void()> call;
    const char* sent;
  };
  // A "Do" line holds the command, position, flag and text, with true sent as 1. A null event is
  // sent as {}, while calls that take no event leave the text empty.
  const std::vector<Case> cases = {
      {[] { SdkAd::LoadAd(3); }, "Do|ad_loadAd|3|0|"},
      {[] { SdkAd::LoadRewardAd(3); }, "Do|ad_loadRewardAd|3|0|"},
      {[&] { SdkAd::Load2ShowRewardAd(3, &e); }, R"(Do|ad_load2ShowReward|3|0|{"ext_key1":"n"})"},
      {[] { SdkAd::Load2ShowBanner(3, "{b}"); }, "Do|ad_load2ShowBanner|3|0|{b}"},
      {[] { SdkAd::Load2ShowNative(3, "{n}"); }, "Do|ad_load2ShowNative|3|0|{n}"},
      {[] { EXPECT_TRUE(SdkAd::ShowOrLoadAd(3, nullptr)); }, "Is|ad_showOrLoadAd|3|{}"},
      {[] { EXPECT_TRUE(SdkAd::ShowOpenAd(3, nullptr)); }, "Is|ad_showOpenAd|3|{}"},
      {[] { EXPECT_TRUE(SdkAd().ShowAd(3, nullptr)); }, "Is|ad_showAd|3|{}"},
      {[] { EXPECT_TRUE(SdkAd::ShowRewardAd(3, nullptr)); }, "Is|ad_showRewardAd|3|{}"},
      {[] { SdkAd::SetBannerVisible(3, true); }, "Do|ad_bannerVisible|3|1|"},
      {[] { SdkAd::SetNativteVisible(3, false); }, "Do|ad_nativeVisible|3|0|"},
      {[] { SdkAd::UpdateNativeXyWh(3, "{r}"); }, "Do|ad_nativeUpdateXyWh|3|0|{r}"},
      {[] { SdkAd::CloseAd(3, "{c}"); }, "Do|ad_closeAd|3|0|{c}"},
      {[] { EXPECT_TRUE(SdkAd::HadCache(3)); }, "Is|ad_hadCache|3|"},
      {[] { EXPECT_FALSE(SdkAd::IsNativeAdFillView(3)); }, "Is|ad_nativeAdIsFillView|3|"},
      {[&] { SdkAd::AdPageShow(3, &e); }, R"(Do|ad_adPageShow|3|0|{"ext_key1":"n"})"},
      {[] { SdkAd::AdPageClick(3, nullptr); }, "Do|ad_adPageClick|3|0|{}"},
      {[] { EXPECT_EQ(SdkAd::GetFullAdTimes(), 1); }, "GetInt|ad_fullAdTimes|0|"},
      {[] { EXPECT_EQ(SdkAd::GetRewardAdTimes(), 2); }, "GetInt|ad_rewardAdTimes|0|"},
  };
  for (const Case& c : cases) {
    c.call();
    EXPECT_EQ(proxy.Last(), c.sent);
  }
}

}  // namespace
}  // namespace sdk_test
