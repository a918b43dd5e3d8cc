/*
 * Checks how ad positions turn native events into listener calls, callbacks, a stored daily count
 * and filter bookkeeping. A show asks the filters, starts a wait and sends a command; the events
 * that come back are queued, so tests call Loom::RunQueue before they look at the outcome. An
 * event counts only if its position id matches and the position is still waiting when the event is
 * handled, and a close or a failure ends the wait. Where the commands themselves matter, a
 * recording proxy is put in and its call strings are compared in order.
 */
#include "sdk/ad/ad_position.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs_store.h"
#include "sdk/ad/ad_filters.h"
#include "sdk/ad/banner_ad.h"
#include "sdk/ad/full_ad.h"
#include "sdk/ad/native_ad.h"
#include "sdk/ad/open_ad.h"
#include "sdk/ad/reward_ad.h"
#include "sdk/bridge/mgr.h"
#include "sdk/loom.h"
#include "sdk_fixture.h"

namespace sdk_test {
namespace {

using sdk::Loom;
using sdk::ad::AdAction;
using sdk::ad::AdFilterVip;
using sdk::ad::AdType;
using sdk::ad::BannerAd;
using sdk::ad::FullAd;
using sdk::ad::IAdFilter;
using sdk::ad::NativeAd;
using sdk::ad::OpenAd;
using sdk::ad::RewardAd;
using sdk::bridge::Mgr;

// The native side reporting an ad event for a position.
void NativeEvent(const std::string& key, int32_t position) {
  // Copies the list first, so a listener that adds or removes actions during its call cannot
  // disturb the loop.
  const auto listeners = Mgr::GetBridge().Actions()._onActions;
  for (const auto& l : listeners) l(key, position, "");
}

class AdPositionTest : public SdkFixture {
 protected:
  // The returned action writes into this fixture's told, so it must not be called after the test
  // ends.
  AdAction Recorder() {
    return [this](int32_t id, AdType type) { told.push_back({id, type}); };
  }
  std::vector<std::pair<int32_t, AdType>> told;
};

// A filter that writes down that it was asked and answers as told.
struct ScriptedFilter : IAdFilter {
  // The answer stays open to change, so a test can let a refusing filter pass halfway through.
  explicit ScriptedFilter(bool allows) : allow(allows) {}
  bool Filter(sdk::ad::AdPosition&) override {
    ++asked;
    return allow;
  }
  void OnShow(sdk::ad::AdPosition&) override { ++shows; }
  std::string GetRecordKey() const override { return "scripted"; }
  void Reset() override { ++resets; }
  bool allow;
  int asked = 0;
  int shows = 0;
  int resets = 0;
};

TEST_F(AdPositionTest, ARewardedShowIsAnsweredThroughTheEventsAtTheNextRun) {
  RewardAd ad("revive", 12);
  ad.AddAdListener(Recorder());
  int rewards = 0;
  int fails = 0;
  ad.ShowRewardAd([&] { ++rewards; }, [&] { ++fails; });
  EXPECT_TRUE(told.empty());  // nothing before the queue runs
  Loom::RunQueue();
  // The two video events the proxy also plays have no entry here: only show, reward and close
  // reach the listener.
  EXPECT_EQ(told, (std::vector<std::pair<int32_t, AdType>>{
                      {12, AdType::AdShow}, {12, AdType::AdReward}, {12, AdType::AdClose}}));
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(fails, 0);
  EXPECT_EQ(ad.dailyCount(), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Daily_Count_revive"), 1);
  EXPECT_FALSE(ad.canCallBack());
}

TEST_F(AdPositionTest, EventsOfOtherPositionsOrWhileNotWaitingChangeNothing) {
  FullAd ad("inter", 5);
  ad.AddAdListener(Recorder());
  NativeEvent("ad_onAdShow", 6);
  NativeEvent("ad_onAdShow", 5);  // not waiting
  // Emptied before the wait is switched on, so the two earlier events cannot meet it.
  Loom::RunQueue();
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(ad.dailyCount(), 0);
  ad.setCanCallBack(true);
  NativeEvent("AD_ONADSHOW", 5);  // any letter case
  NativeEvent("ad_onAdLoaded", 5);
  Loom::RunQueue();
  // The loaded event reaches the position while it waits but tells the listener nothing.
  EXPECT_EQ(told, (std::vector<std::pair<int32_t, AdType>>{{5, AdType::AdShow}}));
  EXPECT_EQ(ad.dailyCount(), 1);
}

TEST_F(AdPositionTest, AFailureEndsTheWaitAndRunsTheFailCallback) {
  RewardAd ad("gift", 3);
  ad.AddAdListener(Recorder());
  int fails = 0;
  ad.Load2ShowRewardAd(nullptr, [&] { ++fails; });
  Loom::RunQueue();  // the proxy's own events: show, ..., reward, closed
  told.clear();
  // The close in the first round ended the wait, so it has to be started again by hand for the
  // failure to count.
  ad.setCanCallBack(true);
  ad._failAction = [&] { ++fails; };
  NativeEvent("ad_onAdFailed", 3);
  NativeEvent("ad_onAdFailed", 3);  // no longer waiting
  Loom::RunQueue();
  EXPECT_EQ(told, (std::vector<std::pair<int32_t, AdType>>{{3, AdType::AdFail}}));
  // The first round ended without a failure, so the total of 1 comes from the second round, where
  // both failures were queued but the first one handled ended the wait.
  EXPECT_EQ(fails, 1);
}

TEST_F(AdPositionTest, TheFirstRefusingFilterStopsTheAsking) {
  FullAd ad("inter", 5);
  auto no = std::make_shared<ScriptedFilter>(false);
  auto after = std::make_shared<ScriptedFilter>(true);
  ad.AddAdFilter({no, after});
  EXPECT_FALSE(ad.CheckShow([] {}));
  EXPECT_EQ(no->asked, 1);
  EXPECT_EQ(after->asked, 0);
  // A refused show must not leave the position waiting, or a stray event would be counted.
  EXPECT_FALSE(ad.canCallBack());
  no->allow = true;
  int closed = 0;
  EXPECT_TRUE(ad.CheckShow([&] { ++closed; }));
  Loom::RunQueue();
  EXPECT_EQ(closed, 1);
  // Filters hear of the show through the queued show event, and each hears once.
  EXPECT_EQ(no->shows, 1);
  EXPECT_EQ(after->shows, 1);
  ad.OnNewDay();
  EXPECT_EQ(no->resets, 1);
  EXPECT_EQ(ad.dailyCount(), 0);
  // The fallback of 9 tells a stored 0 from a missing key.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Daily_Count_inter", 9), 0);
}

TEST_F(AdPositionTest, LoadsAskOnlyTheVipFilters) {
  bool vip = false;
  BannerAd banner("bottom", 1, false);
  auto count = std::make_shared<ScriptedFilter>(false);
  // The refusing filter comes first, so a load that asked it would fail even while vip is false.
  banner.AddAdFilter({count, std::make_shared<AdFilterVip>([&vip] { return vip; })});
  EXPECT_TRUE(banner.PreShow());
  EXPECT_EQ(count->asked, 0);
  vip = true;
  EXPECT_FALSE(banner.PreShow());
  OpenAd open("open", 2);
  open.AddAdFilter({count});
  EXPECT_FALSE(open.PreShow());  // the open ad's load asks every filter
  EXPECT_EQ(count->asked, 1);
  EXPECT_FALSE(open.CheckShow([] {}));
}

TEST_F(AdPositionTest, ABannerLoadsOnceAndThenOnlyToggles) {
  RecordingProxy& proxy = UseRecordingProxy();
  BannerAd banner("top", 9, true);
  banner.setMargin(1, 2, 3, 4);
  banner.SetVisible(true);
  banner.SetVisible(true);
  // The first SetVisible loads the banner and the second only switches it on. setMargin takes
  // left, top, right, bottom, while the JSON lists left, right, top, bottom, so 2 is the top
  // margin and 3 the right.
  EXPECT_EQ(proxy.calls,
            (std::vector<std::string>{
                R"(Do|ad_load2ShowBanner|9|0|{"isTop":true,"marginLeft":1,"marginRight":3,"marginTop":2,"marginBottom":4,"event":{"ext_key1":"top"}})",
                "Do|ad_bannerVisible|9|1|"}));
  sdk::SdkTest::NeedLog = true;
  banner.SetVisible(true);
  EXPECT_TRUE(log.Contains("VUvuvur:[BannerAd,name:top,pId:9]visible:True,hasVisible:True"))
      << Logged();
  banner.SetVisible(false);
  banner.SetVisible(true);
  EXPECT_EQ(proxy.calls.back(), "Do|ad_bannerVisible|9|1|");
  EXPECT_EQ(std::count_if(proxy.calls.begin(), proxy.calls.end(),
                          [](const std::string& c) { return c.find("load2ShowBanner") != std::string::npos; }),
            1);
}

TEST_F(AdPositionTest, ANativeAdSendsItsRectangleOnlyWhenItChanged) {
  RecordingProxy& proxy = UseRecordingProxy();
  NativeAd ad("feed", 4);
  ad.SetVisible(true);
  EXPECT_EQ(proxy.calls, (std::vector<std::string>{"Do|ad_nativeVisible|4|1|",
                                                    R"(Do|ad_nativeUpdateXyWh|4|0|{"x":0,"y":0,"w":0,"h":0})"}));
  proxy.calls.clear();
  // Equals the rectangle already sent by SetVisible, so no command goes out.
  ad.updateXyWh(0, 0, 0, 0);
  EXPECT_TRUE(proxy.calls.empty());
  ad.updateXyWh(1, 2, 3, 4);
  EXPECT_EQ(proxy.Last(), R"(Do|ad_nativeUpdateXyWh|4|0|{"x":1,"y":2,"w":3,"h":4})");
}

TEST_F(AdPositionTest, ARewardedOfferMarksThePageShowThenTheClick) {
  RecordingProxy& proxy = UseRecordingProxy();
  RewardAd ad("offer", 8);
  ad.PreShow();
  ad.ShowRewardAd([] {}, [] {});
  // PreShow reports the page and then loads; ShowRewardAd reports the click before it asks for the
  // show.
  EXPECT_EQ(proxy.calls, (std::vector<std::string>{
                             R"(Do|ad_adPageShow|8|0|{"ext_key1":"offer"})",
                             "Do|ad_loadRewardAd|8|0|",
                             R"(Do|ad_adPageClick|8|0|{"ext_key1":"offer"})",
                             R"(Is|ad_showRewardAd|8|{"ext_key1":"offer"})"}));
  EXPECT_FALSE(ad._hasPerShow);
}

TEST_F(AdPositionTest, TheDailyCountIsReadBackAfterARestart) {
  const auto file = dataDir / "prefs.sqlite";
  ASSERT_TRUE(engine::PlayerPrefs::Open(file).Ok());
  {
    FullAd ad("inter", 5);
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(ad.CheckShow(nullptr));
      // Run inside the loop so that each show is counted and closed before the next one starts its
      // wait.
      Loom::RunQueue();
    }
    EXPECT_EQ(ad.dailyCount(), 2);
  }
  engine::PlayerPrefs::Close();  // flushes
  ASSERT_TRUE(engine::PlayerPrefs::Open(file).Ok());
  FullAd again("inter", 5);
  EXPECT_EQ(again.dailyCount(), 2);
  again.OnNewDay();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Daily_Count_inter", 9), 0);
}

TEST_F(AdPositionTest, ASecondShowBeforeTheFirstsEventsRanIsNotCountedTwice) {
  FullAd ad("inter", 5);
  EXPECT_TRUE(ad.CheckShow(nullptr));
  EXPECT_TRUE(ad.CheckShow(nullptr));
  Loom::RunQueue();  // show, closed (the wait ends), show and closed dropped
  // The wait is one flag, not a tally of shows: the first close switches it off for both.
  EXPECT_EQ(ad.dailyCount(), 1);
}

TEST_F(AdPositionTest, APositionGoneBeforeTheQueueRunsIsLeftAlone) {
  {
    FullAd ad("short", 5);
    ad.setCanCallBack(true);
    NativeEvent("ad_onAdShow", 5);
  }
  // The destructor must take its action off the bridge. The event already queued is a separate
  // matter: its handling has to notice that the position no longer exists and not touch it.
  EXPECT_TRUE(Mgr::GetBridge().Actions()._onActions.empty());
  Loom::RunQueue();  // the queued handling finds the position gone
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Daily_Count_short", 0), 0);
}

}  // namespace
}  // namespace sdk_test
