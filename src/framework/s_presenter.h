#pragma once
// SPresenter: the base of the framework's presenters. The player creates the registered
// presenter types at start-up, keeps them sorted by Priority and calls them in that order at
// every pass (awake, init, enter), every frame, every second tick, on a new day, after an offline
// gap and when the main scene is entered or left. All hooks default to doing nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "framework/s_lock_list.h"
#include "framework/util.h"

namespace Master {

// An event container whose registrations can be dropped by owner key.
class ISRemoveAbleContainer {
 public:
  virtual ~ISRemoveAbleContainer() = default;
  virtual void Remove(ObjKey objKey) = 0;
};

class SPresenter {
 public:
  virtual ~SPresenter() = default;

  virtual int32_t Priority() { return 0; }
  // dt: the frame's scaled delta in seconds.
  virtual void Update(float /*dt*/) {}
  virtual void OnSecondTick() {}
  virtual std::string logTag() const { return "Presenter"; }
  virtual void OnAwake() {}
  virtual void OnInit() = 0;
  virtual void OnNewDay() {}
  // offlineTime: whole seconds.
  virtual void OnOfflineTimeTick(int64_t /*offlineTime*/) {}
  virtual void OnEnter() {}
  virtual void OnEnterMainScene() {}
  virtual void OnExitMainScene() {}

  template <class... Ts>
  std::string ToLogMessage(const Ts&... values) const {
    return Util::ToLogMessage(logTag(), values...);
  }
  template <class... Ts>
  void LogDebug(const Ts&... values) const {
    Util::LogDebug(logTag(), values...);
  }
};

// The presenter types the player creates at start-up (LoadAllPresenter), in registration order.
// A presenter type registers itself once, usually from a static initialiser in its own file:
//   static const bool registered = Master::SPresenterTypes::Register<MyPresenter>();
class SPresenterTypes {
 public:
  struct Entry {
    std::type_index type;
    std::function<std::unique_ptr<SPresenter>()> create;
  };

  template <class T>
  static bool Register() {
    for (const Entry& e : List())
      if (e.type == std::type_index(typeid(T))) return false;
    List().push_back({std::type_index(typeid(T)), [] { return std::make_unique<T>(); }});
    return true;
  }
  static std::vector<Entry>& List() {
    static std::vector<Entry> list;
    return list;
  }
};

}  // namespace Master
