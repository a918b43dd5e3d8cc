#pragma once
// Loom: the one place where threads meet the game. Any thread may queue work onto the main
// thread; the queue's component (on the persistent "Loom" object) runs it once per frame,
// between frames' game logic, optionally after a delay in game time. RunAsync runs work on a
// pool thread, at most MaxThreads jobs at once; a caller beyond that waits for a free slot.
//
// Threads: QueueOnMainThread and RunAsync are safe from any thread and never touch the engine
// (the queues are process-wide and guarded by their own locks; a delay is measured from the
// game time of the last frame start the queue saw). Everything else is main thread only. The
// main thread holds a lock only while it swaps a batch out, never while it runs the batch.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/reflect.h"

namespace sdk {

class Loom : public ::engine::Component {
  BW_COMPONENT(Loom, ::engine::Component)
 public:
  using Action = std::function<void()>;

  static constexpr int32_t MaxThreads = 8;

  struct DelayedQueueItem {
    double Time = 0;  // game time (seconds) at which the item is due
    Action action;
  };

  // Creates the queue object on first use (main thread); null when no world is playing.
  static Loom* Current();

  // Runs action on the main thread at the queue's next run (delay 0), or in the first run whose
  // game time is at least `time` seconds after the last frame start. Any thread.
  static void QueueOnMainThread(Action action);
  static void QueueOnMainThread(Action action, float time);

  // Runs action on a pool thread; waits while MaxThreads jobs are running. An error the job
  // raises is caught and reported to the log on the main thread. Any thread.
  static void RunAsync(Action action);

  // Pool jobs started and not yet finished.
  static int32_t numThreads() { return _numThreads.load(); }
  // Actions waiting for the next run, delayed ones included (tests, the benchmark).
  static size_t PendingCount();

  // One run of the queue: the batch of plain actions in queue order, then the delayed items that
  // are due. An action that throws is logged and the rest of the batch still runs.
  static void RunQueue();

  // Waits for the pool jobs, then drops the queues and the queue object's record (tests).
  static void ResetForTests();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static void Initialize();
  static void RunGuarded(const Action& action);

  static inline Loom* _current = nullptr;
  static inline bool _initialized = false;
  static inline std::atomic<int32_t> _numThreads{0};
  // Game time at the start of the latest frame, readable from any thread.
  static inline std::atomic<double> _gameTime{0};

  static inline std::mutex _actionsLock;
  static inline std::vector<Action> _actions;
  static inline std::vector<Action> _currentActions;
  static inline std::mutex _delayedLock;
  static inline std::vector<DelayedQueueItem> _delayed;
  static inline std::vector<DelayedQueueItem> _currentDelayed;
};

}  // namespace sdk
