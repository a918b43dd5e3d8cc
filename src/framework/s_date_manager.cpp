/*
 * Runs a clock set by server time and reports time changes and new days to registered callbacks.
 * After CheckInit has read the saved record, Update cuts frame time into one-second ticks. A tick
 * advances the clock once a response has been accepted, asks the request handlers for the time
 * when the wait is over, and saves pending changes. Ticks and responses both go through
 * SetCurrentTime, which decides whether a time is accepted and whether a day has turned.
 * EnterForeground halts the advance until a new response arrives.
 */
#include "framework/s_date_manager.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "framework/s_base64.h"
#include "framework/s_data_manager.h"
#include "framework/util.h"

namespace Master {

namespace {

constexpr int64_t kDay = 86400;

template <class F>
void AddTo(std::vector<std::pair<SDateManager::CallbackId, F>>& slot, SDateManager::CallbackId id,
           F callback) {
  if (!callback) return;
  std::erase_if(slot, [&](const auto& e) { return e.first == id; });
  slot.emplace_back(id, std::move(callback));
}

template <class F>
void RemoveFrom(std::vector<std::pair<SDateManager::CallbackId, F>>& slot,
                SDateManager::CallbackId id) {
  std::erase_if(slot, [&](const auto& e) { return e.first == id; });
}

std::string DateText(int64_t t) { return Util::TimeLogStr(t); }

}  // namespace

std::string SDateManager::GameTimeData::ToText() const {
  return std::to_string(time) + "," + std::to_string(createTime) + "," + std::to_string(playTime) +
         "," + std::to_string(loginTime);
}

SDateManager::GameTimeData SDateManager::GameTimeData::FromText(std::string_view text) {
  std::vector<int64_t> fields;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view part = text.substr(start, comma - start);
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (ec != std::errc() || end != part.data() + part.size() || part.empty())
      throw std::invalid_argument("field " + std::to_string(fields.size() + 1) +
                                  " is not an integer: \"" + std::string(part) + "\"");
    fields.push_back(v);
    start = comma + 1;
  }
  GameTimeData d;
  // Fewer than four integers count as no record and give the defaults without an error; integers
  // past the fourth are ignored.
  if (fields.size() < 4) return d;
  d.time = fields[0];
  d.createTime = fields[1];
  d.playTime = fields[2];
  d.loginTime = fields[3];
  return d;
}

SDateManager& SDateManager::instance() {
  static SDateManager manager;
  return manager;
}

float SDateManager::RequestIntervalFor(int32_t count) {
  if (count == 0) return 0;
  const float n = static_cast<float>(count);
  // Grows with the square of the count and drops the fraction: 1 gives 1 second, 3 gives 3 (from
  // 3.7), 10 gives 31, and from 15 on the cap of 60 holds.
  const float v = static_cast<float>(static_cast<int32_t>(n * n * 0.3f + 1.0f));
  return std::min(v, 60.0f);
}

int64_t SDateManager::BaseUtcOffsetSeconds() {
  tzset();
  // POSIX `timezone`: seconds west of UTC of the zone's standard time.
  return -static_cast<int64_t>(timezone);
}

int64_t SDateManager::GetNextNewDayWithLocalTime(int64_t t, int64_t offsetSeconds) {
  // Floor division, so times before 1970 (never accepted, but computed) stay consistent.
  const int64_t day = t >= 0 ? t / kDay : -((-t + kDay - 1) / kDay);
  int64_t next = day * kDay + kDay - offsetSeconds;
  // With an offset of 28800, t = 50000 gives 57600. For t = 60000 that boundary has passed, so a
  // day is added: 144000. Equality also moves on, which keeps the result later than t.
  if (next <= t) next += kDay;
  return next;
}

int64_t SDateManager::GetNextNewDayWithLocalTime(int64_t t) {
  return GetNextNewDayWithLocalTime(t, BaseUtcOffsetSeconds());
}

// A stored record that cannot be read is copied to "S_GameTimeData.bad" and the clock starts
// from the defaults; the bad text is never the only copy overwritten by the next save.
void SDateManager::LoadData() {
  const std::string stored = engine::PlayerPrefs::GetString(kPrefsKey);
  if (stored.empty()) {
    _data = GameTimeData{};
    return;
  }
  std::string why = "not Base64";
  if (std::optional<std::string> text = Base64Decode(stored)) {
    try {
      _data = GameTimeData::FromText(*text);
      return;
    } catch (const std::invalid_argument& e) {
      why = e.what();
    }
  }
  engine::Debug::LogError(std::string("the stored game time ") + std::string(kPrefsKey) +
                          " could not be read (" + why + "); it is kept under " +
                          std::string(kPrefsKey) + ".bad and the clock starts afresh");
  engine::PlayerPrefs::SetString(std::string(kPrefsKey) + ".bad", stored);
  SDataManager::NeedFlushData();
  _data = GameTimeData{};
}

void SDateManager::CheckInit() {
  if (_isInit) return;
  _isInit = true;
  LoadData();
  if (_data.createTime == 0) _data.createTime = Util::localTimeStamp();
  // Time away is measured from the saved time, and the day boundary is derived from it too, so a
  // boundary passed while the app was closed is reported at the first accepted time.
  _lastSaveTime = _data.time;
  _nextNewDay = GetNextNewDayWithLocalTime(_data.time);
}

void SDateManager::SendGetTimeRequest() {
  _requestPassTime = 0;
  _requestInterval = RequestIntervalFor(_requestCount);
}

void SDateManager::EnterForeground() {
  _requestCount = 0;
  // A zero clock lets the next response be earlier than the last accepted time, and makes its
  // acceptance save at once.
  _curTime = 0;
  _requestTimeOk = false;
  RequestTime();
}

void SDateManager::RequestTime() {
  ++_requestCount;
  if (Util::IsLog)
    engine::Debug::Log("DateManager->requestTime:" + std::to_string(_requestCount) +
                       ", interval:" + sdk::bridge::LogValue(_requestInterval).ToString());
  // The loop runs over a copy, so a handler may add or remove handlers without disturbing it.
  const auto impls = _requestServerTimeImpl;
  for (const auto& [id, impl] : impls) impl();
}

void SDateManager::OnTimeResponse(int64_t t) {
  if (Util::IsLog)
    engine::Debug::Log("DateManager->OnTimeResponse:" + std::to_string(t) + ", curTime:" +
                       DateText(t) + ", nextNewDate:" + DateText(_nextNewDay) +
                       ",ct:" + std::to_string(t) + ", nt:" + std::to_string(_nextNewDay) +
                       ", requestCount:" + std::to_string(_requestCount));
  if (t == 0) return;
  // An answer moves a low count into the slow range: after the first request, 1 becomes 11 and the
  // next wait is 37 seconds instead of 1.
  if (_requestCount < 10) _requestCount += 10;
  _requestInterval = RequestIntervalFor(_requestCount);
  _requestPassTime = 0;
  _requestTimeOk = true;
  SetCurrentTime(t);
}

void SDateManager::SetCurrentTime(int64_t t) {
  // Backward steps are dropped, so a response behind the ticking clock changes nothing; an equal
  // time passes.
  if (t < kUnsetTime || (_curTime != 0 && t < _curTime)) return;
  bool needSave = _curTime == 0;
  if (_data.time == kUnsetTime) _lastSaveTime = t;
  if (_data.createTime == 0) _data.createTime = _data.time;
  // Must be computed before SaveData, which moves _lastSaveTime: last saved at 1000 and now 1600
  // gives 600. With no earlier time on record, the baseline was just set to t and the result is 0.
  _offlineTime = t - _lastSaveTime;
  if (_offlineTime >= 10) {
    if (Util::IsLog) engine::Debug::Log("DateManager-> set offline time:" + std::to_string(_offlineTime));
    needSave = true;
  }
  _curTime = t;
  _data.time = t;
  _isDirty = true;
  _countdownNewDay = _nextNewDay - t;
  // True from the boundary second on. Several missed days still give one event, since the next
  // boundary is computed from the present time.
  const bool newDay = _countdownNewDay == 0 || _nextNewDay < t;
  if (newDay) {
    if (Util::IsLog)
      engine::Debug::Log("DateManager->NewDay curTime:" + DateText(_curTime) + ", nextNewDay:" +
                         DateText(_nextNewDay) + ", offlineTime:" + std::to_string(_offlineTime));
    _nextNewDay = GetNextNewDayWithLocalTime(_curTime);
    _countdownNewDay = _nextNewDay - _curTime;
    if (Util::IsLog) engine::Debug::Log("DateManager->NextNewDay Time:" + DateText(_nextNewDay));
    needSave = true;
  }
  if (needSave) SaveData();
  const auto updates = _onTimeUpdateCallback;
  for (const auto& [id, callback] : updates) callback(_curTime);
  if (newDay) {
    const auto newDays = _onNewDayCallback;
    for (const auto& [id, callback] : newDays) callback();
  }
}

void SDateManager::SaveData() {
  _lastSaveTime = _data.time;
  engine::PlayerPrefs::SetString(kPrefsKey, Base64Encode(_data.ToText()));
  SDataManager::NeedFlushData();
  _isDirty = false;
  _saveInterval = 1;
}

void SDateManager::Update() {
  // Capping a frame at half a second keeps the remainder below one, so one tick per frame is
  // enough: 0.9 + 0.3 ticks and leaves 0.2, while a 5 second stall adds only 0.5.
  _secondTickInterval += std::min(engine::Time::unscaledDeltaTime(), 0.5f);
  if (_secondTickInterval < 1.0f) return;
  _secondTickInterval -= 1.0f;
  SecondTick();
}

void SDateManager::SecondTick() {
  if (_requestTimeOk && _curTime != 0) {
    ++_data.playTime;
    SetCurrentTime(_curTime + 1);
  }
  _requestPassTime += 1;
  if (_requestPassTime >= _requestInterval) {
    _requestPassTime = 0;
    RequestTime();
    // Computed after the handlers have run, because RequestTime raises the count and a response
    // given within that call may raise it further.
    _requestInterval = RequestIntervalFor(_requestCount);
  }
  --_saveInterval;
  // SaveData leaves the interval at 1, so the next tick that finds a pending change writes it:
  // about once a second while the clock runs.
  if (_saveInterval < 1 && _isDirty) {
    _saveInterval = 1;
    SaveData();
  }
}

void SDateManager::AddNewDayCallback(CallbackId id, Callback callback) {
  AddTo(_onNewDayCallback, id, std::move(callback));
}
void SDateManager::RemoveNewDayCallback(CallbackId id) { RemoveFrom(_onNewDayCallback, id); }
void SDateManager::AddTimeUpdateCallback(CallbackId id, TimeUpdateCallback callback) {
  AddTo(_onTimeUpdateCallback, id, std::move(callback));
}
void SDateManager::RemoveTimeUpdateCallback(CallbackId id) { RemoveFrom(_onTimeUpdateCallback, id); }
void SDateManager::AddRequestServerTimeImpl(CallbackId id, Callback callback) {
  AddTo(_requestServerTimeImpl, id, std::move(callback));
}
void SDateManager::RemoveRequestServerTimeImpl(CallbackId id) {
  RemoveFrom(_requestServerTimeImpl, id);
}

void SDateManager::ResetForTests() {
  // Assigns over the shared object, so references from instance() stay valid; the stored record is
  // not touched.
  instance() = SDateManager();
  _requestTimeOk = false;
}

}  // namespace Master
