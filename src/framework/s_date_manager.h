#pragma once
// SDateManager: the game's own clock in Unix seconds. It does not trust the device clock: it asks
// a pluggable request routine for the time (the player installs one that reads the SDK's network
// time), retries on a growing schedule until an answer arrives, then advances the clock by one
// second per real second and re-synchronises about once a minute. Each accepted time updates the
// offline gap since the last save, detects a new local day, stores the clock and the play time
// under "S_GameTimeData" and notifies the time-update and new-day callbacks.
//
// Main thread only: a routine that answers later must hand its answer to OnTimeResponse on the
// main thread (through sdk::Loom).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Master {

class SDateManager {
 public:
  static constexpr std::string_view kPrefsKey = "S_GameTimeData";
  // The stored clock's "never set" mark, and the earliest time accepted.
  static constexpr int64_t kUnsetTime = 1555100000;

  struct GameTimeData {
    int64_t time = kUnsetTime;
    int64_t createTime = 0;
    int64_t playTime = 0;
    int64_t loginTime = 0;

    // "time,createTime,playTime,loginTime" in decimal.
    std::string ToText() const;
    // The record of a stored text; defaults when it has fewer than four fields.
    static GameTimeData FromText(std::string_view text);
  };

  using TimeUpdateCallback = std::function<void(int64_t)>;
  using Callback = std::function<void()>;
  // Callbacks are told apart by an id (usually the owner's address), since std::function has no
  // equality; adding an id again replaces its earlier registration.
  using CallbackId = const void*;

  static SDateManager& instance();

  void CheckInit();
  bool isInit() const { return _isInit; }
  // Once per frame (the player calls it): the second tick, on unscaled time.
  void Update();
  // Restarts the request timer; with a request count of 0 the next tick requests.
  void SendGetTimeRequest();
  // The app came back from the background: forget the clock and ask again at once.
  void EnterForeground();
  // The routine's answer in Unix seconds; 0 means that no time is available.
  void OnTimeResponse(int64_t timeStampSeconds);

  void AddNewDayCallback(CallbackId id, Callback callback);
  void RemoveNewDayCallback(CallbackId id);
  void AddTimeUpdateCallback(CallbackId id, TimeUpdateCallback callback);
  void RemoveTimeUpdateCallback(CallbackId id);
  void AddRequestServerTimeImpl(CallbackId id, Callback callback);
  void RemoveRequestServerTimeImpl(CallbackId id);

  int64_t countdownNewDay() const { return _countdownNewDay; }
  static bool requestTimeOk() { return _requestTimeOk; }
  float playTime() const { return static_cast<float>(_data.playTime); }
  int64_t offlineTime() const { return _offlineTime; }
  int64_t curTime() const { return _curTime; }
  int64_t nextNewDay() const { return _nextNewDay; }
  int32_t requestCount() const { return _requestCount; }
  float requestInterval() const { return _requestInterval; }
  const GameTimeData& data() const { return _data; }

  // Seconds between requests for a request count.
  static float RequestIntervalFor(int32_t count);
  // The first local midnight after t, with the zone's base offset o (seconds east of UTC).
  static int64_t GetNextNewDayWithLocalTime(int64_t t, int64_t offsetSeconds);
  static int64_t GetNextNewDayWithLocalTime(int64_t t);
  // The device zone's base offset from UTC in seconds (daylight saving not applied).
  static int64_t BaseUtcOffsetSeconds();

  // Back to a fresh process (tests).
  static void ResetForTests();

 private:
  void RequestTime();
  void SetCurrentTime(int64_t t);
  void SaveData();
  void LoadData();
  void SecondTick();

  template <class F>
  using Slot = std::vector<std::pair<CallbackId, F>>;

  int64_t _curTime = 0;
  bool _isInit = false;
  GameTimeData _data;
  int64_t _lastSaveTime = 0;
  int64_t _nextNewDay = 0;
  int32_t _requestCount = 0;
  int64_t _offlineTime = 0;
  bool _isDirty = false;
  int32_t _saveInterval = 0;
  float _requestPassTime = 0;
  float _requestInterval = 0;
  Slot<TimeUpdateCallback> _onTimeUpdateCallback;
  Slot<Callback> _onNewDayCallback;
  Slot<Callback> _requestServerTimeImpl;
  int64_t _countdownNewDay = 0;
  static inline bool _requestTimeOk = false;
  float _secondTickInterval = 0;
};

}  // namespace Master
