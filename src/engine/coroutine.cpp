/*
 * Runs sequences across frames and recycles their memory. Start files a coroutine in a record and
 * resumes it at once; when it awaits a wait, the awaiter finds the scheduler through g_active and
 * SuspendCurrent writes the wait into the current record. Tick later resumes the records that are
 * due. Each time control comes back, Resume decides whether the sequence is waiting again or must
 * be finished, which destroys its frame and frees the slot.
 */
#include "engine/coroutine.h"

#include <array>
#include <exception>
#include <new>
#include <string>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/time.h"

namespace engine {
namespace detail {
namespace {
constexpr size_t kClassSize = 64;
constexpr size_t kClasses = 16;  // frames up to 1 KiB are pooled
// The link is stored in the freed block itself, so the free lists need no memory of their own.
struct FreeNode {
  FreeNode* next;
};
// Shared by all schedulers and not locked, so frames must not be allocated or freed on two threads
// at once.
std::array<FreeNode*, kClasses>& Pools() {
  static std::array<FreeNode*, kClasses> pools{};
  return pools;
}
}  // namespace

void* AllocateFrame(size_t size) {
  // Rounds up to whole classes: 100 bytes gives (100 + 63) / 64 = 2, so the second list and a
  // 128-byte block.
  const size_t cls = (size + kClassSize - 1) / kClassSize;
  if (cls == 0 || cls > kClasses) return ::operator new(size);
  FreeNode*& head = Pools()[cls - 1];
  if (head) {
    FreeNode* n = head;
    head = n->next;
    return n;
  }
  // The full class size is allocated, not just size, so the block fits whichever frame of this
  // class reuses it.
  return ::operator new(cls * kClassSize);
}

// size must be the one given to AllocateFrame, or the block lands in the wrong list.
void FreeFrame(void* p, size_t size) noexcept {
  const size_t cls = (size + kClassSize - 1) / kClassSize;
  if (cls == 0 || cls > kClasses) {
    ::operator delete(p);
    return;
  }
  auto* n = static_cast<FreeNode*>(p);
  n->next = Pools()[cls - 1];
  Pools()[cls - 1] = n;
}
}  // namespace detail

// Runs inside the coroutine's catch handler, so the bare throw recovers the exception's type.
// Returning normally leads on to final_suspend, so when a nested task fails, its parent continues
// as if the task had completed.
void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("sequence stopped by an error: ") + e.what());
  } catch (...) {
    Debug::LogError("sequence stopped by an unknown error");
  }
}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

struct CoroutineScheduler::Record {
  std::coroutine_handle<Task::promise_type> root;
  // The innermost suspended coroutine, which is not root while a nested task is waiting.
  std::coroutine_handle<> resumeAt;
  Handle<Component> owner;
  // Tells a sequence started without an owner from one whose owner has since gone; owner is empty
  // in both.
  bool owned = false;
  WaitKind kind = WaitKind::None;
  // Seconds on the matching clock for Scaled and Realtime, a frame number for Frame.
  double until = 0;
  std::function<bool()> predicate;
  uint64_t suspendedTick = 0;
  uint32_t generation = 1;
  bool live = false;
  bool running = false;
  bool cancelled = false;
};

namespace {
CoroutineScheduler* g_active = nullptr;
// Float frame steps summed in double land a hair short of round numbers; a wait of 2 s must
// end on the frame where the clock reads 2 s, not one frame later.
constexpr double kCoroutineTimeEpsilon = 1e-6;
}  // namespace

// Slot 0 is a placeholder, as index 0 means no sequence.
CoroutineScheduler::CoroutineScheduler() : records_(1) {}

CoroutineScheduler::~CoroutineScheduler() {
  StopAll();
  if (g_active == this) g_active = nullptr;
}

CoroutineScheduler* CoroutineScheduler::Active() { return g_active; }

CoroutineHandle CoroutineScheduler::Start(Task task, Component* owner) {
  // The record now owns the frame, so the Task parameter destroys nothing when it goes out of
  // scope.
  auto root = task.Release();
  if (!root) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& r = records_[index];
  r.root = root;
  r.resumeAt = root;
  r.owner = owner;
  r.owned = owner != nullptr;
  r.kind = WaitKind::None;
  r.live = true;
  r.cancelled = false;
  r.running = false;
  ++live_;
  // Built before Resume, because a sequence that ends in its first step raises the generation; the
  // handle returned is then already stale.
  CoroutineHandle handle{index, r.generation};
  if (owner) owner->TrackCoroutine(handle);
  Resume(index);
  return handle;
}

// Calls nest when a running sequence starts another, so the outer scheduler and index are saved
// and put back.
void CoroutineScheduler::Resume(uint32_t index) {
  CoroutineScheduler* previousActive = g_active;
  const uint32_t previous = current_;
  g_active = this;
  current_ = index;
  {
    Record& r = records_[index];
    r.running = true;
    // Cleared so that a kind still None afterwards shows that no new wait was filed; nothing would
    // wake such a sequence, so it is finished below.
    r.kind = WaitKind::None;
    auto at = r.resumeAt;
    at.resume();
  }
  // records_ may have grown while the sequence ran; index again.
  Record& r = records_[index];
  r.running = false;
  current_ = previous;
  g_active = previousActive;
  if (r.cancelled || r.root.done() || r.kind == WaitKind::None) Finish(index);
}

// The slot is fully released before the frame is destroyed, since destructors of the sequence's
// locals may call back into the scheduler. The raised generation makes old handles stale: {3, 1}
// no longer matches once slot 3 is at generation 2.
void CoroutineScheduler::Finish(uint32_t index) {
  Record& r = records_[index];
  if (!r.live) return;
  auto root = r.root;
  r.root = {};
  r.resumeAt = {};
  r.predicate = nullptr;
  r.live = false;
  ++r.generation;
  --live_;
  free_.push_back(index);
  if (root) root.destroy();  // also destroys nested tasks held in its frame
}

void CoroutineScheduler::SuspendCurrent(std::coroutine_handle<> at, WaitKind kind, double until,
                                        std::function<bool()> predicate) {
  if (current_ == 0) {
    Debug::LogError("a wait was awaited outside a started sequence; it will never resume");
    return;
  }
  Record& r = records_[current_];
  r.resumeAt = at;
  r.kind = kind;
  r.until = until;
  r.predicate = std::move(predicate);
  // Keeps a sequence to one step per Tick: one that awaits Wait(0) while tick 7 resumes it is
  // skipped for the rest of 7 and is due in 8.
  r.suspendedTick = tick_;
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
  if (!IsRunning(handle)) return;
  Record& r = records_[handle.index];
  // A frame cannot be destroyed while its own code is still on the call stack.
  if (r.running) {
    r.cancelled = true;  // finished by Resume once the sequence suspends
    return;
  }
  Finish(handle.index);
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
  return handle.index != 0 && handle.index < records_.size() &&
         records_[handle.index].live && records_[handle.index].generation == handle.generation;
}

bool CoroutineScheduler::Due(const Record& r) const {
  switch (r.kind) {
    case WaitKind::Scaled:
      return Time::time() + kCoroutineTimeEpsilon >= r.until;
    case WaitKind::Realtime:
      return Time::unscaledTime() + kCoroutineTimeEpsilon >= r.until;
    case WaitKind::Frame:
      // Strictly greater, so a wait filed in frame 10 ends in frame 11 at the earliest.
      return static_cast<double>(Time::frameCount()) > r.until;
    case WaitKind::Predicate:
      return r.predicate && r.predicate();
    case WaitKind::None:
      return false;
  }
  return false;
}

void CoroutineScheduler::Tick() {
  const uint64_t tick = ++tick_;
  // Fixed up front, so slots added by sequences started during this pass are left for the next
  // Tick.
  const size_t count = records_.size();
  for (uint32_t i = 1; i < count; ++i) {
    Record& r = records_[i];
    if (!r.live || r.running || r.suspendedTick == tick) continue;
    if (r.owned && !r.owner) {  // owner gone without telling us: never resume
      Finish(i);
      continue;
    }
    if (Due(r)) Resume(i);
  }
}

void CoroutineScheduler::StopAll() {
  for (uint32_t i = 1; i < records_.size(); ++i)
    if (records_[i].live) {
      if (records_[i].running)
        records_[i].cancelled = true;
      else
        Finish(i);
    }
}

// The end time is absolute: Wait(2) awaited at 5.0 is stored as 7.0.
void Wait::await_suspend(std::coroutine_handle<> h) const {
  if (auto* s = CoroutineScheduler::Active())
    s->SuspendCurrent(h, CoroutineScheduler::WaitKind::Scaled, Time::time() + seconds);
}

void WaitRealtime::await_suspend(std::coroutine_handle<> h) const {
  if (auto* s = CoroutineScheduler::Active())
    s->SuspendCurrent(h, CoroutineScheduler::WaitKind::Realtime, Time::unscaledTime() + seconds);
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  if (auto* s = CoroutineScheduler::Active())
    s->SuspendCurrent(h, CoroutineScheduler::WaitKind::Frame,
                      static_cast<double>(Time::frameCount()));
}

// Reached when await_ready has already found the predicate false. The predicate moves into the
// record, where Tick keeps testing it.
void WaitUntil::await_suspend(std::coroutine_handle<> h) {
  if (auto* s = CoroutineScheduler::Active())
    s->SuspendCurrent(h, CoroutineScheduler::WaitKind::Predicate, 0, std::move(predicate));
}

}  // namespace engine
