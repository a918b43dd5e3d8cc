#pragma once
// SPlayer: the process-wide player that the boot component (UserLoginObj) starts. CheckInit
// brings up the SDK layer, the main-thread queue, the data store and the server-time service,
// creates the persistent "SPlayer" host whose SPlayerComponent pumps the frame, and runs the
// presenters' start-up passes. From then on Update (once per frame) steps the framework timer,
// the update callbacks, the presenters, the server time and the data store, ticks once a second
// and publishes the running flag. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "framework/s_event_dispatch.h"
#include "framework/s_presenter.h"
#include "framework/s_timer.h"

namespace Master {

class SPlayerComponent;

class SPlayer {
 public:
  enum class EventType : int32_t {
    OnGameInitFinish = 0,
    OnSecondTick = 1,
    OnRunningChange = 2,
    OnUpdate = 3,
    OnNewDay = 4,
  };

  // The player's event dispatcher: one registration operation per event, each taking an owner
  // key and a parameterless callback.
  class Listener : public SEventDispatch<EventType> {
   public:
    // Called at once (and not registered) when the player already finished game init.
    void OnGameInitFinish(ObjKey objKey, Callback callback);
    void OnSecondTick(ObjKey objKey, Callback callback);
    void OnRunningChange(ObjKey objKey, Callback callback);
    void OnUpdate(ObjKey objKey, Callback callback);
    void OnNewDay(ObjKey objKey, Callback callback);
  };

  using UpdateCallback = std::function<void()>;
  // An update callback is identified by this id, since std::function has no equality.
  using UpdateId = const void*;

  SPlayer() = default;
  // A host that outlives the player (a scene torn down after it) must not point back at it.
  virtual ~SPlayer();
  SPlayer(const SPlayer&) = delete;
  SPlayer& operator=(const SPlayer&) = delete;

  // The player, created on first use.
  static SPlayer& instance();
  static Listener& listener();
  static STimer& timer();

  // Start-up; runs once (a second call returns at once).
  void CheckInit();
  void OnEnterMainScene();
  void OnExitMainScene();

  // Frame step; called by SPlayerComponent every frame. Does nothing before CheckInit.
  void Update();

  // Presenters, kept sorted by Priority (highest first).
  template <class T>
  T* AddPresenter(std::unique_ptr<T> presenter);
  template <class T>
  T* GetPresenter() const {
    for (const auto& p : s_presenters)
      if (std::type_index(typeid(*p)) == std::type_index(typeid(T))) return static_cast<T*>(p.get());
    return nullptr;
  }
  bool HasPresenter(std::type_index type) const;
  const std::vector<std::unique_ptr<SPresenter>>& presenters() const { return s_presenters; }

  // Per-frame callbacks without an owner; re-adding the same id moves it to the end.
  void AddUpdate(UpdateId id, UpdateCallback callback);
  void RemoveUpdate(UpdateId id);
  // Drops everything registered under objKey in the presenters' containers and the listener.
  void RemoveAllListener(ObjKey objKey);

  virtual void OnGameInitFinish();
  // Installed as the server-time service's request routine.
  virtual void RequestServerTime();
  // Hands a Unix-second time to the server-time service.
  virtual void ResponseServerTime(int64_t time);

  // Pause requests: while any is outstanding the game does not count as running.
  static void AddPauseGame();
  static void CostPauseGame();
  static bool isPauseGameOtherTag() { return _isPauseGameOtherTag; }
  static void SetIsPauseGameOtherTag(bool value);
  // True when the game's own flag is on, no pause is outstanding and the other tag is clear.
  static bool isRunning();
  static void SetIsRunning(bool value);

  static int64_t curTime() { return _curTime; }
  static void SetCurTime(int64_t time) { _curTime = time; }
  static bool isTimeOk();
  bool isInitValid() const { return _isInit; }
  bool IsEnterMainScene() const { return _isEnterMainScene; }
  bool isGameInitFinish() const { return _isGameInitFinish; }
  bool isInitAllPresenter() const { return _isInitAllPresenter; }
  float totalPlayTime() const;
  float offlineTime() const;
  int64_t countdownNewDay() const;
  SPlayerComponent* component() const { return _component; }

  // Told the name of each start-up step as CheckInit reaches it (tools and tests).
  static inline std::function<void(std::string_view step)> onBootStep;

  // Whether RequestServerTime asks the SDK for network time.
  static inline bool useNetworkTime = true;
  // Selects the data store's key prefix.
  static inline bool IsEmptyPackage = false;

  // Back to a fresh process (tests): drops the player, its presenters and its statics.
  static void ResetForTests();
  // Changes with every reset, so cached presenter pointers know when they went stale.
  static uint64_t generation() { return s_generation; }

 protected:
  // Installed into the server-time service by CheckInit.
  virtual void OnTimeUpdate(int64_t time);
  virtual void OnNewDay();

 private:
  friend class SPlayerComponent;
  static void UpdateRunningState();
  void LoadAllPresenter();
  void AppendPresenter(std::unique_ptr<SPresenter> presenter);

  static inline std::vector<std::unique_ptr<SPresenter>> s_presenters;
  static inline std::vector<ISRemoveAbleContainer*> s_presenterListeners;
  static inline std::vector<std::pair<UpdateId, UpdateCallback>> s_updateCallback;
  static inline int64_t _curTime = 0;
  static inline int32_t _pauseGame = 0;
  static inline bool _isPauseGameOtherTag = false;
  static inline bool _isRunning = true;
  static inline int32_t _runningState = 1;
  static inline uint64_t s_generation = 1;

  bool _isInit = false;
  float _secondTickInterval = 0;
  bool _isGameInitFinish = false;
  bool _isInitAllPresenter = false;
  SPlayerComponent* _component = nullptr;
  bool _isEnterMainScene = false;
};

// The presenter's "listener" member, when it has one that is an event container, joins the
// containers RemoveAllListener clears.
template <class T>
T* SPlayer::AddPresenter(std::unique_ptr<T> presenter) {
  T* raw = presenter.get();
  if constexpr (requires { raw->listener; }) {
    if constexpr (std::is_convertible_v<decltype(&raw->listener), ISRemoveAbleContainer*>)
      s_presenterListeners.push_back(&raw->listener);
  } else if constexpr (requires { raw->listener(); }) {
    if constexpr (std::is_convertible_v<decltype(&raw->listener()), ISRemoveAbleContainer*>)
      s_presenterListeners.push_back(&raw->listener());
  }
  AppendPresenter(std::move(presenter));
  return raw;
}

}  // namespace Master

namespace Master {

// Presenter<T>: a presenter reached through T::Instance(), found in the player's list on first
// use and cached until the player is reset.
template <class T>
class Presenter : public SPresenter {
 public:
  static T* Instance() {
    if (!_instance || _generation != SPlayer::generation()) {
      _instance = SPlayer::instance().GetPresenter<T>();
      _generation = SPlayer::generation();
    }
    return _instance;
  }

 private:
  static inline T* _instance = nullptr;
  static inline uint64_t _generation = 0;
};

}  // namespace Master
