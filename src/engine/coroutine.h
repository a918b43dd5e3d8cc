#pragma once
// Timed sequences as C++20 coroutines. A sequence is a function returning `Task` that
// suspends on `Wait` (scaled seconds), `WaitRealtime` (unscaled seconds), `NextFrame` or
// `WaitUntil`, and may `co_await` another Task to run it as a nested step. Started through
// `Component::StartCoroutine`, it belongs to that component: it is cancelled when the
// component is destroyed or its object deactivated, and can be stopped through its handle.
// A cancelled sequence never resumes; its frame (and so its locals) is destroyed at once,
// or right after it suspends when it cancels itself.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;

namespace detail {
// Recycles coroutine frames by size class; battles start and end many short sequences.
void* AllocateFrame(size_t size);
void FreeFrame(void* p, size_t size) noexcept;
}  // namespace detail

class [[nodiscard]] Task {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the sequence awaiting this one, if nested

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(size_t size) { return detail::AllocateFrame(size); }
    static void operator delete(void* p, size_t size) noexcept { detail::FreeFrame(p, size); }
  };

  Task() = default;
  Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Task& operator=(Task&& o) noexcept;
  ~Task();

  // Awaiting a Task from a sequence runs it to completion as part of that sequence.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() const noexcept {}

  bool Valid() const { return static_cast<bool>(handle_); }
  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

// Names one started sequence; stale once it has finished or was stopped.
struct CoroutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const CoroutineHandle&) const = default;
};

class CoroutineScheduler {
 public:
  CoroutineScheduler();
  ~CoroutineScheduler();
  CoroutineScheduler(const CoroutineScheduler&) = delete;
  CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

  // Runs the task at once up to its first suspension. owner may be null (unowned).
  CoroutineHandle Start(Task task, Component* owner);
  void Stop(CoroutineHandle handle);
  bool IsRunning(CoroutineHandle handle) const;
  // Resumes every sequence whose wait is over; called once per frame.
  void Tick();
  // Stops everything (scene teardown, world destruction).
  void StopAll();
  size_t LiveCount() const { return live_; }

  // Used by the awaiters below: the sequence being resumed right now.
  enum class WaitKind { None, Scaled, Realtime, Frame, Predicate };
  void SuspendCurrent(std::coroutine_handle<> at, WaitKind kind, double until,
                      std::function<bool()> predicate = {});
  static CoroutineScheduler* Active();

 private:
  struct Record;
  void Resume(uint32_t index);
  void Finish(uint32_t index);
  bool Due(const Record& r) const;

  std::vector<Record> records_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  uint32_t current_ = 0;  // index of the record being resumed, 0 for none
  uint64_t tick_ = 1;
};

// Awaitables. Each must be awaited from inside a sequence started by a scheduler.
struct Wait {
  double seconds;
  explicit Wait(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct WaitRealtime {
  double seconds;
  explicit WaitRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

}  // namespace engine
