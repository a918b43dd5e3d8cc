/*
 * Drives the ad filters through attempts, shows, resets and reopened stores, and checks both their
 * answers and the records they leave in PlayerPrefs. The fixture opens a store file in the data
 * directory and puts a settable clock under the time filter, so a test moves time by assigning
 * now. Records are keyed by the filter's own name, so a new filter with an old name would carry on
 * from the old record. The refusal order across several filters is checked through FullAd.
 */
#include "sdk/ad/ad_filters.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs_store.h"
#include "sdk/ad/full_ad.h"
#include "sdk/bridge/fixed_android_proxy.h"
#include "sdk_fixture.h"

namespace sdk_test {
namespace {

using engine::PlayerPrefs;
using sdk::ad::AdFilterCount;
using sdk::ad::AdFilterFirstNoShow;
using sdk::ad::AdFilterTime;
using sdk::ad::AdFilterVip;
using sdk::ad::FullAd;

class AdFiltersTest : public SdkFixture {
 protected:
  void SetUp() override {
    SdkFixture::SetUp();
    file = dataDir / "prefs.sqlite";
    ASSERT_TRUE(PlayerPrefs::Open(file).Ok());
    // The clock reads now on every call, so an assignment in a test takes effect at the next
    // Filter or OnShow.
    AdFilterTime::SetClockForTests([this] { return now; });
  }
  void TearDown() override {
    // The clock lambda holds a pointer to this fixture. Left in place, it would dangle once the
    // test object is destroyed.
    AdFilterTime::SetClockForTests(nullptr);
    SdkFixture::TearDown();
  }
  // A restart: the store is closed and read back from its file.
  void Restart() {
    PlayerPrefs::Close();
    // A failing ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(PlayerPrefs::Open(file).Ok());
  }

  std::filesystem::path file;
  // In milliseconds, while the time filter's limit is given in seconds.
  int64_t now = 1'700'000'000'000;
  FullAd ad{"inter", 5};
};

// One step of a filter's life and what it must answer and leave stored.
struct Step {
  char action;  // 'f' filter, 's' show, 'r' reset, 'R' restart
  // Compared only for 'f' steps; the other actions carry a value that is not looked at.
  bool allowed;
  // Empty means the key must not exist at all, which differs from a stored 0.
  std::optional<int32_t> stored;
};

TEST_F(AdFiltersTest, TheCountFilterRefusesTheAttemptsAfterAShow) {
  // With limit 2, a show stores 0 and the next two attempts are refused as 1 and 2. Later attempts
  // are allowed and leave the 2 alone until the next show. Reset stores -1, which stands for no
  // show to wait after, so attempts pass without counting.
  AdFilterCount filter("inter", "", 2, true);
  const std::vector<Step> steps = {
      {'f', true, std::nullopt},  // no show yet: allowed, nothing stored
      {'f', true, std::nullopt}, {'s', true, 0},  {'f', false, 1}, {'R', true, 1},
      {'f', false, 2},           {'f', true, 2},  {'f', true, 2},  {'s', true, 0},
      {'f', false, 1},           {'r', true, -1}, {'f', true, -1},
  };
  int n = 0;
  for (const Step& s : steps) {
    ++n;
    if (s.action == 'f') {
      EXPECT_EQ(filter.Filter(ad), s.allowed) << "step " << n;
    }
    if (s.action == 's') filter.OnShow(ad);
    if (s.action == 'r') filter.Reset();
    if (s.action == 'R') Restart();
    if (s.stored) {
      EXPECT_EQ(PlayerPrefs::GetInt("AdFilter_Count__inter", 99), *s.stored) << "step " << n;
    } else {
      EXPECT_FALSE(PlayerPrefs::HasKey("AdFilter_Count__inter")) << "step " << n;
    }
  }
}

TEST_F(AdFiltersTest, AZeroLimitAlwaysAllowsAndTouchesNothing) {
  // A limit of zero or below switches the counting off: the show writes 0 and two attempts leave
  // it there.
  for (int32_t limit : {0, -3}) {
    AdFilterCount count("zero", "", limit, false);
    count.OnShow(ad);
    EXPECT_TRUE(count.Filter(ad));
    EXPECT_TRUE(count.Filter(ad));
    EXPECT_EQ(PlayerPrefs::GetInt("AdFilter_Count__zero", 99), 0);
  }
  // The limit read from an A/B value.
  sdk::bridge::FixedAndroidProxy::SetTestJson({{"inter_gap", 0}});
  // The A/B value 0 replaces the default of 5, so the first attempt after a show is already
  // allowed.
  AdFilterCount fromAb("ab", "inter_gap", 5, false);
  fromAb.OnShow(ad);
  EXPECT_TRUE(fromAb.Filter(ad));
  EXPECT_EQ(fromAb._intervalCount, 0);
  sdk::bridge::FixedAndroidProxy::SetTestJson({});
  AdFilterCount absent("ab2", "inter_gap", 1, false);
  absent.OnShow(ad);
  EXPECT_FALSE(absent.Filter(ad));  // absent A/B value: the default limit stays
}

TEST_F(AdFiltersTest, TheFirstNoShowFilterRefusesTheFirstAttempts) {
  // Each attempt is counted before it is judged, and it passes only above the limit: with 3,
  // attempts 1 to 3 are refused and the fourth passes. A show leaves the count alone and Reset
  // puts it back to 0.
  AdFilterFirstNoShow filter("inter", "", 3, true);
  const std::vector<Step> steps = {
      {'f', false, 1}, {'f', false, 2}, {'R', true, 2}, {'f', false, 3},
      {'f', true, 4},  {'f', true, 5},  {'s', true, 5}, {'r', true, 0}, {'f', false, 1},
  };
  int n = 0;
  for (const Step& s : steps) {
    ++n;
    if (s.action == 'f') {
      EXPECT_EQ(filter.Filter(ad), s.allowed) << "step " << n;
    }
    if (s.action == 's') filter.OnShow(ad);
    if (s.action == 'r') filter.Reset();
    if (s.action == 'R') Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("AdFilter_First__inter", 99), *s.stored) << "step " << n;
  }
  // With false as the last argument, Reset leaves the record as it was.
  AdFilterFirstNoShow keeps("keep", "", 1, false);
  keeps.Filter(ad);
  keeps.Reset();
  EXPECT_EQ(PlayerPrefs::GetInt("AdFilter_First__keep", 99), 1);
}

TEST_F(AdFiltersTest, TheTimeFilterWaitsItsSecondsEitherWay) {
  AdFilterTime filter("inter", "", 30, true);
  EXPECT_TRUE(filter.Filter(ad));  // never shown
  filter.OnShow(ad);
  const int64_t shown = now;
  EXPECT_EQ(PlayerPrefs::GetString("AdFilter_Time__inter"), std::to_string(shown));
  struct Case {
    int64_t offsetMs;
    bool allowed;
  };
  // The distance from the show counts in both directions, so a clock set back 31 seconds ends the
  // wait but 29 seconds does not. Exactly 30 seconds is enough.
  for (const Case& c : std::vector<Case>{{0, false}, {29'900, false}, {30'000, true},
                                         {45'000, true}, {-29'000, false}, {-31'000, true}}) {
    now = shown + c.offsetMs;
    EXPECT_EQ(filter.Filter(ad), c.allowed) << c.offsetMs;
  }
  Restart();
  now = shown + 10'000;
  EXPECT_FALSE(filter.Filter(ad));
  filter.Reset();
  EXPECT_EQ(PlayerPrefs::GetString("AdFilter_Time__inter"), "0");
  EXPECT_TRUE(filter.Filter(ad));
}

TEST_F(AdFiltersTest, TheTimeFilterLogsInItsOwnWords) {
  sdk::SdkTest::NeedLog = true;
  AdFilterTime filter("inter", "", 30, true);
  filter.OnShow(ad);
  now += 12'500;
  EXPECT_FALSE(filter.Filter(ad));
  // The 12,500 ms are logged as 12. The literal is split before 30 because a hex escape takes in
  // every hex digit that follows it.
  EXPECT_TRUE(log.Contains("VUvuvur:[FullAd,name:inter,pId:5]---AdFilterTime:NO---hasTime:12's"
                           "---target\xEF\xBC\x9A" "30's"))
      << Logged();
}

TEST_F(AdFiltersTest, AStoredTimeThatIsNotANumberCountsAsNeverShown) {
  PlayerPrefs::SetString("AdFilter_Time__inter", "yesterday");
  AdFilterTime filter("inter", "", 30, true);
  EXPECT_TRUE(filter.Filter(ad));
  EXPECT_TRUE(log.Contains("holds \"yesterday\", not a time; counted as never shown")) << Logged();
}

// Records at the ends of their range (a store written by anything) are still answered.
TEST_F(AdFiltersTest, RecordsAtTheEndsOfTheirRangeAreAnswered) {
  PlayerPrefs::SetInt("AdFilter_First__inter", std::numeric_limits<int32_t>::max());
  AdFilterFirstNoShow first("inter", "", 3, true);
  EXPECT_TRUE(first.Filter(ad));
  // The count stays at the maximum, since one more increment would overflow.
  EXPECT_EQ(PlayerPrefs::GetInt("AdFilter_First__inter", 0), std::numeric_limits<int32_t>::max());

  AdFilterTime time("inter", "", 30, true);
  // Subtracting the minimum from now does not fit in 64 bits, so a plain difference would overflow
  // here.
  for (const int64_t stored : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                               -now}) {
    PlayerPrefs::SetString("AdFilter_Time__inter", std::to_string(stored));
    EXPECT_TRUE(time.Filter(ad)) << stored;  // long ago, or far ahead: the wait is over
  }
}

TEST_F(AdFiltersTest, TheVipFilterRefusesWhileThePlayerIsVip) {
  sdk::SdkTest::NeedLog = true;
  bool vip = true;
  // The predicate is asked at each attempt, so changing vip later changes the answer of the same
  // filter.
  AdFilterVip filter([&vip] { return vip; });
  EXPECT_FALSE(filter.Filter(ad));
  EXPECT_FALSE(filter.Filter(ad));
  int lines = 0;
  for (const auto& t : log.Texts()) {
    lines += t == "VUvuvur:[FullAd,name:inter,pId:5]is VIP,cannot LoadAd/Show";
  }
  EXPECT_EQ(lines, 2);
  vip = false;
  EXPECT_TRUE(filter.Filter(ad));
  EXPECT_EQ(filter.GetRecordKey(), "vip");
  EXPECT_THROW(AdFilterVip(nullptr), std::invalid_argument);
}

TEST_F(AdFiltersTest, ARefusingFilterKeepsTheNextOnesRecordUntouched) {
  auto first = std::make_shared<AdFilterFirstNoShow>("a", "", 1, false);
  // With limit 0 the first attempt counts as 1 and passes, so the record of b shows whether it was
  // asked. The first check stops at a; the second takes a to 2, above its limit of 1, and reaches
  // b.
  auto second = std::make_shared<AdFilterFirstNoShow>("b", "", 0, false);
  ad.AddAdFilter({first, second});
  EXPECT_FALSE(ad.CheckFilter4Show());
  EXPECT_FALSE(PlayerPrefs::HasKey("AdFilter_First__b"));
  EXPECT_TRUE(ad.CheckFilter4Show());
  EXPECT_EQ(PlayerPrefs::GetInt("AdFilter_First__b", 99), 1);
}

TEST_F(AdFiltersTest, RecordsAreFlushedAtOnce) {
  AdFilterCount filter("inter", "", 2, true);
  filter.OnShow(ad);
  EXPECT_FALSE(PlayerPrefs::Store().HasUnflushedChanges());
}

}  // namespace
}  // namespace sdk_test
