/*
 * Decides whether an ad position may go ahead, by rules on asks since the last show, the first
 * asks, the time since the last show, and VIP status. Filter returns true to allow. The counting
 * and timing rules keep their record in PlayerPrefs under a prefix plus the filter's name, so two
 * filters of one kind with the same name share it. OnShow restarts the count or the clock, and
 * Reset acts only on filters built with needResetEverDay.
 */
#include "sdk/ad/ad_filters.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/prefs_store.h"
#include "sdk/ad/ad_position.h"
#include "sdk/bridge/sdk_log.h"
#include "sdk/sdk_ab.h"

namespace sdk::ad {

using bridge::SdkLog;
using engine::PlayerPrefs;

namespace {

// The limit in use is passed as the default of the lookup; an empty key skips the lookup and keeps
// that limit.
int32_t Refresh(const std::string& abKey, int32_t current) {
  if (abKey.empty()) return current;
  return SdkAb::GetAbIntValue(abKey, current);
}

// An empty function here means the system clock. As a local static it is built on first use,
// whatever the order of static initialisation.
std::function<int64_t()>& Clock() {
  static std::function<int64_t()> clock;
  return clock;
}

const char* YesNo(bool allowed) { return allowed ? "YES" : "NO"; }

}  // namespace

// ---- AdFilterCount ----

AdFilterCount::AdFilterCount(std::string name, std::string abKey, int32_t defaultIntervalCount,
                             bool needResetEverDay)
    : _intervalCount(defaultIntervalCount),
      _abKey(std::move(abKey)),
      _needResetEverDay(needResetEverDay),
      _recordKey("AdFilter_Count__" + name) {}

// Asking has a side effect: each refused ask adds one to the record. With a target of 3, the asks
// after a show read 0, 1 and 2 and are refused; the fourth reads 3 and passes, as do later ones
// until OnShow writes 0.
bool AdFilterCount::Filter(AdPosition& ad) {
  _intervalCount = Refresh(_abKey, _intervalCount);
  if (_intervalCount <= 0) {
    SdkLog::Log(false, ad.LogTag(), "---AdFilterCount:YES", "---target:0");
    return true;
  }
  // -1 stands for never shown. Such an ask passes without being counted, so counting starts only
  // with the first OnShow.
  const int32_t count = PlayerPrefs::GetInt(_recordKey, -1);
  if (count == -1) {
    SdkLog::Log(false, ad.LogTag(), "---AdFilterCount:", "YES(Never)", "---target:",
                _intervalCount);
    return true;
  }
  const bool allowed = count >= _intervalCount;
  SdkLog::Log(false, ad.LogTag(), "---AdFilterCount:", YesNo(allowed), "---hasCount:", count,
              "---target:", _intervalCount);
  if (allowed) return true;
  PlayerPrefs::SetInt(_recordKey, count + 1);
  PlayerPrefs::Save();
  return false;
}

void AdFilterCount::OnShow(AdPosition& ad) {
  SdkLog::Log(false, ad.LogTag(), "AdFilterCount:OnShow()");
  PlayerPrefs::SetInt(_recordKey, 0);
  PlayerPrefs::Save();
}

void AdFilterCount::Reset() {
  if (!_needResetEverDay) return;
  // Back to -1 and not 0: the next ask then passes at once, where 0 would start a new wait.
  PlayerPrefs::SetInt(_recordKey, -1);
  PlayerPrefs::Save();
}

// ---- AdFilterFirstNoShow ----

AdFilterFirstNoShow::AdFilterFirstNoShow(std::string name, std::string abKey,
                                         int32_t defaultNoShowTimes, bool needResetEverDay)
    : _firstNoShowTimes(defaultNoShowTimes),
      _abKey(std::move(abKey)),
      _needResetEverDay(needResetEverDay),
      _recordKey("AdFilter_First__" + name) {}

// Every ask is counted, allowed or not, even while the target is 0. With a target of 2, the first
// ask compares 1 > 2 and the second 2 > 2, both refused; the third compares 3 > 2 and passes.
bool AdFilterFirstNoShow::Filter(AdPosition& ad) {
  _firstNoShowTimes = Refresh(_abKey, _firstNoShowTimes);
  const int32_t attempts = PlayerPrefs::GetInt(_recordKey, 0);
  // The count stops at its largest value rather than wrapping (the record may come from a
  // store written by anything).
  PlayerPrefs::SetInt(_recordKey, attempts < std::numeric_limits<int32_t>::max() ? attempts + 1 : attempts);
  PlayerPrefs::Save();
  if (_firstNoShowTimes <= 0) {
    SdkLog::Log(false, ad.LogTag(), "---AdFilterFirstNoShow:YES", "---target:0");
    return true;
  }
  // Widened to 64 bits because attempts can be the largest int32_t, where adding one would
  // overflow.
  const bool allowed = int64_t{attempts} + 1 > _firstNoShowTimes;
  SdkLog::Log(false, ad.LogTag(), "---AdFilterFirstNoShow:", YesNo(allowed),
              "---hadCheckTimes:", attempts, "---target:", _firstNoShowTimes);
  return allowed;
}

void AdFilterFirstNoShow::Reset() {
  if (!_needResetEverDay) return;
  PlayerPrefs::SetInt(_recordKey, 0);
  PlayerPrefs::Save();
}

// ---- AdFilterTime ----

AdFilterTime::AdFilterTime(std::string name, std::string abKey, int32_t defaultTimeInterval,
                           bool needResetEverDay)
    : _intervalTime(defaultTimeInterval),
      _abKey(std::move(abKey)),
      _needResetEverDay(needResetEverDay),
      _recordKey("AdFilter_Time__" + name) {}

// Passing an empty function brings the system clock back.
void AdFilterTime::SetClockForTests(std::function<int64_t()> nowMillis) {
  Clock() = std::move(nowMillis);
}

int64_t AdFilterTime::NowMillis() {
  if (Clock()) return Clock()();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool AdFilterTime::Filter(AdPosition& ad) {
  _intervalTime = Refresh(_abKey, _intervalTime);
  const std::string stored = PlayerPrefs::GetString(_recordKey, "0");
  int64_t lastShow = 0;
  const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), lastShow);
  // The whole text must be a number: "12x" parses as 12 but stops before the end, so it is
  // rejected too.
  if (ec != std::errc() || end != stored.data() + stored.size()) {
    // Only this filter writes the record, always as digits; anything else came from outside.
    // Treat it as "never shown" rather than failing every later ask.
    SdkLog::LogError(true, ad.LogTag(), "---AdFilterTime: the record ", _recordKey, " holds \"",
                     stored, "\", not a time; counted as never shown");
    lastShow = 0;
  }
  if (_intervalTime <= 0) {
    SdkLog::Log(false, ad.LogTag(), "---AdFilterTime:YES", "---target:0");
    return true;
  }
  // A stored time too far from now for the difference to be held counts as long ago.
  int64_t difference = 0;
  // The smallest int64_t has no positive counterpart, so it is caught here before llabs could
  // overflow on it.
  const bool farOff = __builtin_sub_overflow(NowMillis(), lastShow, &difference) ||
                      difference == std::numeric_limits<int64_t>::min();
  // The size of the gap counts, not its direction, so a record ahead of the clock, as after the
  // clock was set back, does not give a negative time.
  const int64_t elapsed = farOff ? std::numeric_limits<int64_t>::max() : std::llabs(difference);
  const float limitMillis = static_cast<float>(_intervalTime) * 1000.0f;
  // The exact limit passes: with an interval of 30, 29999 ms is refused and 30000 ms is allowed.
  const bool allowed = !(limitMillis > static_cast<float>(elapsed));
  SdkLog::Log(false, ad.LogTag(), "---AdFilterTime:", YesNo(allowed), "---hasTime:",
              elapsed / 1000, "'s", "---target\xEF\xBC\x9A", _intervalTime, "'s");
  return allowed;
}

void AdFilterTime::OnShow(AdPosition& ad) {
  SdkLog::Log(false, ad.LogTag(), "AdFilterTime:,OnShow()");
  PlayerPrefs::SetString(_recordKey, std::to_string(NowMillis()));
  PlayerPrefs::Save();
}

void AdFilterTime::Reset() {
  if (!_needResetEverDay) return;
  PlayerPrefs::SetString(_recordKey, "0");
  PlayerPrefs::Save();
}

// ---- AdFilterVip ----

AdFilterVip::AdFilterVip(VipAction isVip) : _isVip(std::move(isVip)) {
  // Calling an empty std::function throws, so a missing predicate is refused here and not at the
  // first Filter.
  if (!_isVip) throw std::invalid_argument("AdFilterVip needs the game's VIP predicate");
}

// The predicate is called on every ask and nothing is stored, so a change of VIP status counts
// from the next ask.
bool AdFilterVip::Filter(AdPosition& ad) {
  if (_isVip()) {
    SdkLog::Log(false, ad.LogTag(), "is VIP,cannot LoadAd/Show");
    return false;
  }
  return true;
}

}  // namespace sdk::ad
