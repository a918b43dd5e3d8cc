/*
 * Carries work between threads and the game loop through two process-wide queues and a worker
 * pool. QueueOnMainThread files an action as plain or delayed, and Update calls RunQueue to run
 * what is ready. RunAsync goes the other way, to a Pool worker, which reports a failed job by
 * queueing a log action for the main thread. Queueing does not create the Loom object; Current()
 * does, once a world exists.
 */
#include "sdk/loom.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <string>
#include <thread>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

namespace sdk {

namespace {

std::atomic<std::thread::id> g_mainThread{};

bool OnMainThread() { return std::this_thread::get_id() == g_mainThread.load(); }

// The worker threads behind RunAsync. Threads are started on demand, never more than
// MaxThreads, and live until the process ends; the slot count (Loom::_numThreads) is what
// RunAsync waits on.
class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    jobReady_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  // Takes a slot (waiting while all are taken) and hands the job to an idle worker.
  void Submit(std::atomic<int32_t>& busy, Loom::Action job) {
    {
      std::unique_lock lock(mutex_);
      slotFree_.wait(lock, [&] { return busy.load() < Loom::MaxThreads; });
      // The slot is taken at submission, not when a worker starts, so queued and running jobs
      // together never exceed MaxThreads.
      busy.fetch_add(1);
      jobs_.push_back(std::move(job));
      // idle_ still counts a woken worker that has not yet claimed its job. With one idle worker
      // and two queued jobs, 1 < 2 starts another thread.
      if (idle_ < jobs_.size() && threads_.size() < static_cast<size_t>(Loom::MaxThreads))
        threads_.emplace_back([this, &busy] { Work(busy); });
    }
    jobReady_.notify_one();
  }

  // Blocks until no job holds a slot.
  void WaitIdle(std::atomic<int32_t>& busy) {
    std::unique_lock lock(mutex_);
    slotFree_.wait(lock, [&] { return busy.load() == 0; });
  }

 private:
  void Work(std::atomic<int32_t>& busy) {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      jobReady_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
      --idle_;
      if (jobs_.empty()) return;  // stopping
      Loom::Action job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      // An exception leaving a thread function would end the process. Its message is copied
      // because the exception is gone by the time the queued action runs.
      try {
        job();
      } catch (const std::exception& e) {
        Loom::QueueOnMainThread([what = std::string(e.what())] {
          engine::Debug::LogWarning("Loom: a pool job failed: " + what);
        });
      } catch (...) {
        Loom::QueueOnMainThread([] { engine::Debug::LogWarning("Loom: a pool job failed"); });
      }
      job = nullptr;  // release what the job captured before the slot is given back
      lock.lock();
      busy.fetch_sub(1);
      // Submit and WaitIdle wait on this for different conditions, so waking a single waiter could
      // pick the wrong one.
      slotFree_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable jobReady_;
  std::condition_variable slotFree_;
  std::deque<Loom::Action> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stop_ = false;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

Loom* Loom::Current() {
  Initialize();
  return _current;
}

void Loom::Initialize() {
  if (_initialized) return;
  engine::World* world = engine::World::Current();
  if (!world) return;  // nothing is playing yet
  // Set before the host exists, so a nested Current() cannot create a second one.
  _initialized = true;
  g_mainThread.store(std::this_thread::get_id());
  _gameTime.store(engine::Time::time());
  engine::GameObject* host = world->CreateObject("Loom");
  world->DontDestroyOnLoad(host);
  _current = host->AddComponent<Loom>();
}

void Loom::Awake() {
  _current = this;
  _initialized = true;
  g_mainThread.store(std::this_thread::get_id());
}

void Loom::OnDestroy() {
  // A Loom that has been replaced must not clear its successor's record.
  if (_current != this) return;
  _current = nullptr;
  _initialized = false;
}

void Loom::Update() {
  _gameTime.store(engine::Time::time());
  RunQueue();
}

void Loom::QueueOnMainThread(Action action) { QueueOnMainThread(std::move(action), 0.0f); }

void Loom::QueueOnMainThread(Action action, float time) {
  if (!action) return;
  if (time == 0) {
    std::lock_guard lock(_actionsLock);
    _actions.push_back(std::move(action));
    return;
  }
  // Other threads use the stored frame time to stay out of the engine. A delay of 1.5 queued at
  // game time 10 is due at 11.5.
  const double now = OnMainThread() ? engine::Time::time() : _gameTime.load();
  std::lock_guard lock(_delayedLock);
  _delayed.push_back({now + time, std::move(action)});
}

void Loom::RunAsync(Action action) {
  if (!action) return;
  ThePool().Submit(_numThreads, std::move(action));
}

size_t Loom::PendingCount() {
  size_t n = 0;
  {
    std::lock_guard lock(_actionsLock);
    n += _actions.size();
  }
  std::lock_guard lock(_delayedLock);
  return n + _delayed.size();
}

void Loom::RunGuarded(const Action& action) {
  try {
    action();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Loom: a queued action failed: ") + e.what());
  } catch (...) {
    engine::Debug::LogError("Loom: a queued action failed");
  }
}

void Loom::RunQueue() {
  {
    std::lock_guard lock(_actionsLock);
    _currentActions.clear();
    _currentActions.swap(_actions);
  }
  // Moved out first: an action may queue more work (for the next run) or even run the queue.
  std::vector<Action> batch = std::move(_currentActions);
  _currentActions.clear();
  for (const Action& a : batch) RunGuarded(a);

  const double now = engine::Time::time();
  {
    std::lock_guard lock(_delayedLock);
    _currentDelayed.clear();
    // Due items run in the order they were queued, not by due time: with now at 6, an item due at
    // 5 runs before one due at 4.5 if it was queued first.
    std::erase_if(_delayed, [&](DelayedQueueItem& item) {
      if (item.Time > now) return false;
      _currentDelayed.push_back(std::move(item));
      return true;
    });
  }
  std::vector<DelayedQueueItem> due = std::move(_currentDelayed);
  _currentDelayed.clear();
  for (const DelayedQueueItem& item : due) RunGuarded(item.action);
}

void Loom::ResetForTests() {
  // Must come first, because a job still running could queue more actions after the clearing.
  // Called from a pool job, it would wait for that job's own slot.
  ThePool().WaitIdle(_numThreads);
  {
    std::lock_guard lock(_actionsLock);
    _actions.clear();
  }
  {
    std::lock_guard lock(_delayedLock);
    _delayed.clear();
  }
  _current = nullptr;
  _initialized = false;
  _gameTime.store(0);
}

}  // namespace sdk
