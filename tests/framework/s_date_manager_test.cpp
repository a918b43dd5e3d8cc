// SDateManager with the engine clock driven by hand and a request routine that answers from a
// test clock. Time zones are set through TZ.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "framework/s_base64.h"
#include "framework/s_data_manager.h"
#include "framework/s_date_manager.h"

namespace {

using Master::SDateManager;

class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTz() {
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

class SDateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    engine::Time::Reset();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    SDateManager::ResetForTests();
    Master::SDataManager::ResetForTests();
  }
  void TearDown() override {
    SDateManager::ResetForTests();
    Master::SDataManager::ResetForTests();
    engine::PlayerPrefs::DeleteAll();
    engine::Time::Reset();
  }

  SDateManager& dm() { return SDateManager::instance(); }

  // Installs a routine answering `answer` (0: no time) and counting requests.
  void Answer(const int64_t* answer) {
    dm().AddRequestServerTimeImpl(this, [this, answer] {
      ++requests;
      dm().OnTimeResponse(*answer);
    });
  }
  // One frame of dt unscaled seconds.
  void Frame(float dt) {
    engine::Time::BeginFrame(dt);
    dm().Update();
  }
  // One real second in two frames (a frame adds at most 0.5 s to the tick).
  void Seconds(int n) {
    for (int i = 0; i < 2 * n; ++i) Frame(0.5f);
  }

  int requests = 0;
};

TEST(SDateManagerInterval, GrowsWithTheRequestCount) {
  const std::vector<float> expected = {0, 1, 2, 3, 5, 8, 11, 15, 20, 25, 31, 37, 44, 51, 59, 60, 60};
  for (size_t n = 0; n < expected.size(); ++n)
    EXPECT_EQ(SDateManager::RequestIntervalFor(static_cast<int32_t>(n)), expected[n]) << n;
  EXPECT_EQ(SDateManager::RequestIntervalFor(1000), 60);
}

TEST(SDateManagerNewDay, NextLocalMidnight) {
  struct Case {
    int64_t t, offset, next;
  } cases[] = {
      {0, 0, 86400},
      {86399, 0, 86400},
      {86400, 0, 172800},              // exactly midnight: the next one
      {1700063999, 8 * 3600, 1700064000},  // UTC+8, 15:59:59 UTC -> 16:00:00 UTC
      {1700064000, 8 * 3600, 1700150400},
      {1700000000, -5 * 3600, 1700024400},  // UTC-5: 05:00 UTC
  };
  for (const Case& c : cases)
    EXPECT_EQ(SDateManager::GetNextNewDayWithLocalTime(c.t, c.offset), c.next) << c.t << " " << c.offset;
}

TEST(SDateManagerNewDay, BaseOffsetIgnoresDaylightSaving) {
  {
    ScopedTz tz("CST-8");
    EXPECT_EQ(SDateManager::BaseUtcOffsetSeconds(), 8 * 3600);
  }
  {
    ScopedTz tz("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(SDateManager::BaseUtcOffsetSeconds(), -5 * 3600);
  }
}

TEST(SDateManagerRecord, StoredFormRoundTrips) {
  SDateManager::GameTimeData d{1700000000, 1600000000, 42, 7};
  EXPECT_EQ(d.ToText(), "1700000000,1600000000,42,7");
  const auto back = SDateManager::GameTimeData::FromText(d.ToText());
  EXPECT_EQ(back.time, 1700000000);
  EXPECT_EQ(back.createTime, 1600000000);
  EXPECT_EQ(back.playTime, 42);
  EXPECT_EQ(back.loginTime, 7);
  const auto few = SDateManager::GameTimeData::FromText("1700000000,5");
  EXPECT_EQ(few.time, SDateManager::kUnsetTime);
  EXPECT_EQ(few.createTime, 0);
  EXPECT_THROW(SDateManager::GameTimeData::FromText("1,x,3,4"), std::invalid_argument);
}

TEST_F(SDateManagerTest, FreshInstallFirstTimeSavesAtOnceWithNoOfflineGap) {
  dm().CheckInit();
  EXPECT_GT(dm().data().createTime, 0);  // the device time of the first start
  int64_t answer = 1700000000;
  std::vector<int64_t> updates;
  dm().AddTimeUpdateCallback(this, [&](int64_t t) { updates.push_back(t); });
  Answer(&answer);
  dm().SendGetTimeRequest();
  Seconds(1);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(dm().offlineTime(), 0);
  EXPECT_EQ(dm().curTime(), answer);
  EXPECT_TRUE(SDateManager::requestTimeOk());
  EXPECT_EQ(updates, (std::vector<int64_t>{answer}));
  const auto stored = Master::Base64Decode(engine::PlayerPrefs::GetString("S_GameTimeData"));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->starts_with("1700000000,")) << *stored;
  EXPECT_TRUE(Master::SDataManager::needFlushData());
  EXPECT_EQ(dm().requestCount(), 11);
  EXPECT_EQ(dm().requestInterval(), 37);
}

TEST_F(SDateManagerTest, UnansweredRequestsFollowTheGrowingSchedule) {
  dm().CheckInit();
  int64_t answer = 0;
  std::vector<int> at;
  int second = 0;
  dm().AddRequestServerTimeImpl(this, [&] {
    at.push_back(second);
    dm().OnTimeResponse(answer);
  });
  dm().SendGetTimeRequest();
  for (second = 1; second <= 40; ++second) Seconds(1);
  // Gaps 1, 2, 3, 5, 8, 11 ... after the first request at second 1.
  EXPECT_EQ(at, (std::vector<int>{1, 2, 4, 7, 12, 20, 31}));
  EXPECT_EQ(dm().curTime(), 0);
  EXPECT_EQ(dm().playTime(), 0);
  // The fifth unanswered request leaves the next 8 seconds away: 12 -> 20.
}

TEST_F(SDateManagerTest, ClockAdvancesEachSecondAndResynchronises) {
  dm().CheckInit();
  int64_t answer = 1700000000;
  Answer(&answer);
  dm().SendGetTimeRequest();
  Seconds(1);
  EXPECT_EQ(requests, 1);
  Seconds(10);
  EXPECT_EQ(dm().curTime(), answer + 10);
  EXPECT_EQ(dm().playTime(), 10);
  // The next request comes 37 s after the first answer; a success on it adds no second bonus.
  answer += 37;
  Seconds(27);
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(dm().requestCount(), 12);
  EXPECT_EQ(dm().curTime(), answer);
}

TEST_F(SDateManagerTest, EarlierTimesAreDropped) {
  dm().CheckInit();
  dm().OnTimeResponse(1700000000);
  dm().OnTimeResponse(1699999999);
  EXPECT_EQ(dm().curTime(), 1700000000);
  dm().OnTimeResponse(1555000000);  // before the never-set mark
  EXPECT_EQ(dm().curTime(), 1700000000);
}

TEST_F(SDateManagerTest, LongFramesAddAtMostHalfASecond) {
  dm().CheckInit();
  int64_t answer = 0;
  Answer(&answer);
  dm().SendGetTimeRequest();
  Frame(3.0f);  // adds 0.5
  EXPECT_EQ(requests, 0);
  Frame(3.0f);  // 1.0: the first tick
  EXPECT_EQ(requests, 1);
}

// The second tick carries the clock across a local midnight in UTC+8: the new-day callback runs
// exactly once, at 16:00:00 UTC, and the countdown starts again from a full day.
TEST_F(SDateManagerTest, NewDayAcrossLocalMidnight) {
  ScopedTz tz("CST-8");
  const int64_t midnight = 1700064000;  // 2023-11-16 00:00:00 +08:00, 16:00:00 UTC
  engine::PlayerPrefs::SetString("S_GameTimeData",
                                 Master::Base64Encode(std::to_string(midnight - 100) + ",1,0,0"));
  dm().CheckInit();
  EXPECT_EQ(dm().nextNewDay(), midnight);
  int newDays = 0;
  dm().AddNewDayCallback(this, [&] { ++newDays; });
  dm().AddNewDayCallback(this, [&] { ++newDays; });  // the same registration once
  int64_t answer = midnight - 3;
  Answer(&answer);
  dm().SendGetTimeRequest();
  Seconds(1);  // synchronised at 15:59:57 UTC
  EXPECT_EQ(newDays, 0);
  EXPECT_EQ(dm().countdownNewDay(), 3);
  Seconds(2);  // 15:59:59
  EXPECT_EQ(newDays, 0);
  EXPECT_EQ(dm().countdownNewDay(), 1);
  Seconds(1);  // 16:00:00 UTC, local midnight
  EXPECT_EQ(newDays, 1);
  EXPECT_EQ(dm().curTime(), midnight);
  EXPECT_EQ(dm().nextNewDay(), midnight + 86400);
  EXPECT_EQ(dm().countdownNewDay(), 86400);
  Seconds(5);
  EXPECT_EQ(newDays, 1);
}

TEST_F(SDateManagerTest, ForegroundMeasuresTheOfflineGap) {
  dm().CheckInit();
  int64_t answer = 1700000000;
  Answer(&answer);
  dm().SendGetTimeRequest();
  Seconds(1);
  Seconds(3);  // saved each second while dirty
  answer += 500;
  dm().EnterForeground();
  EXPECT_EQ(dm().offlineTime(), 497);
  EXPECT_EQ(dm().curTime(), answer);
}

TEST_F(SDateManagerTest, UnreadableStoredRecordStartsAfreshAndIsKept) {
  engine::LogCapture log;
  engine::PlayerPrefs::SetString("S_GameTimeData", "***not base64***");
  dm().CheckInit();
  EXPECT_EQ(dm().data().time, SDateManager::kUnsetTime);
  EXPECT_EQ(engine::PlayerPrefs::GetString("S_GameTimeData.bad"), "***not base64***");
  EXPECT_TRUE(log.Contains("S_GameTimeData could not be read"));
}

TEST_F(SDateManagerTest, StoredRecordWithFewFieldsReadsAsDefaults) {
  engine::PlayerPrefs::SetString("S_GameTimeData", Master::Base64Encode("1700000000,1"));
  dm().CheckInit();
  EXPECT_EQ(dm().data().time, SDateManager::kUnsetTime);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("S_GameTimeData.bad"));
}

}  // namespace
