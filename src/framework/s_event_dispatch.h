#pragma once
// SEventDispatch<T>: the parameterless-callback form of SLockList, used by the player,
// the language layer and the camera adjuster. Callbacks are registered under an owner key
// (usually the owner's `this`) and dropped together with Remove(owner). Main thread only.
#include <functional>

#include "framework/s_lock_list.h"

namespace Master {

template <class T>
class SEventDispatch {
 public:
  using Callback = std::function<void()>;

  SEventDispatch() = default;
  virtual ~SEventDispatch() = default;
  SEventDispatch(const SEventDispatch&) = delete;
  SEventDispatch& operator=(const SEventDispatch&) = delete;

  virtual void Add(ObjKey objKey, T eventType, Callback callback) {
    items.Add(objKey, eventType, std::move(callback));
  }
  virtual void Remove(ObjKey objKey) { items.Remove(objKey); }

  // Calls every callback of the event in registration order (a walk of items[eventType]). An
  // exception in a callback ends the emission and reaches the caller; the event's list then
  // stays locked until a full walk of it completes (SLockList).
  void EmitEvent(T eventType) {
    for (const Callback& callback : items[eventType]) callback();
  }

  SLockList<T, Callback> items;
};

}  // namespace Master
