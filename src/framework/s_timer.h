#pragma once
// STimer: a keyed list of repeating or counted timers, stepped once per frame by the
// player (SPlayer.timer). Timers may be added, removed or reset from inside a timer callback.
// Main thread only; `_isLocked` is a re-entrancy guard, not a thread lock.
//
// Lifetimes: the list owns its nodes through `_next` (shared), `_prev` is a plain back link. A
// node removed during a walk keeps its `_next` until the walk has passed it, and the walk holds
// the node it stands on, so removing any timer (the running one included) from a callback never
// leaves the walk on a freed node. Callbacks are copied before they run, so replacing or dropping
// a timer's callback from inside that callback is safe.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Master {

class STimer {
 public:
  using Callback = std::function<void()>;

  class TimerNode {
   public:
    std::shared_ptr<TimerNode> _next;  // links of the timer list
    TimerNode* _prev = nullptr;
    float _interval = 0;     // seconds between runs
    float _passTime = 0;     // seconds accumulated toward the next run
    std::string _key;        // empty: no key; keyed timers are also in the key map
    int32_t _runIndex = 0;   // runs so far
    int32_t _runCount = 0;   // runs wanted; 0 or less means forever
    Callback _listener;      // called on each run
    bool _disposed = false;  // removed
    bool _running = true;    // false while paused
    bool _tagToAdd = false;  // waiting in the delayed-add list
  };

  STimer() = default;
  ~STimer();
  STimer(const STimer&) = delete;
  STimer& operator=(const STimer&) = delete;

  // Starts a timer, or restarts in place the live timer that has this key (its callback, interval
  // and run count replaced, its counters reset). An empty key makes an unkeyed timer. Called from
  // a callback of the running step, a new timer waits until the end of that step.
  void SetTimer(float interval, Callback callback, std::string_view key = {}, int32_t runCount = 0);

  // The operations on a key do nothing (and answer 0 or false) for an unknown or removed key.
  void RemoveTimer(std::string_view key);
  void PauseTimerByKey(std::string_view key);
  void ResumeTimerByKey(std::string_view key);
  void ReClock(std::string_view key);  // passTime = 0
  void SetInterval(std::string_view key, float interval);
  void SetPassTime(std::string_view key, float passTime);
  void CallTimer(std::string_view key);  // passTime = interval: runs on the next step
  float GetPassTime(std::string_view key) const;
  float GetLeftTime(std::string_view key) const;  // interval - passTime
  int32_t GetRunIndex(std::string_view key) const;
  bool HasTimer(std::string_view key) const;

  // One step of delta seconds: every running timer accumulates delta and runs at most once.
  void Update(float delta);
  // Removes every linked timer and empties the key map.
  void Clear();
  // Linked timers.
  int32_t Count() const { return _count; }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using NodePtr = std::shared_ptr<TimerNode>;

  TimerNode* Find(std::string_view key) const;
  NodePtr FindShared(std::string_view key) const;
  void Append(const NodePtr& node);
  void Unlink(TimerNode& node);
  void RemoveNode(NodePtr node);
  void Step(const NodePtr& node, float delta);

  bool _isLocked = false;
  NodePtr _head;
  TimerNode* _tail = nullptr;
  // Key -> live node. An empty map stands for the design's "not created yet".
  std::unordered_map<std::string, NodePtr, KeyHash, std::equal_to<>> _timers;
  // Nodes created during a locked walk, in creation order.
  std::vector<NodePtr> _delayAddList;
  int32_t _count = 0;
};

}  // namespace Master
