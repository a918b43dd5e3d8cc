#include "engine/skeleton_pose_ahead.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/skeleton_animation.h"
#include "engine/usable_cores.h"

namespace engine {

namespace {

// A skeleton's claim while it is handed out: free until a thread takes it; the walk's thread
// poses what it takes at once, the helper marks its pose done when it is written.
constexpr uint8_t kPoseFree = 0;
constexpr uint8_t kPoseByWalk = 1;
constexpr uint8_t kPoseByHelper = 2;
constexpr uint8_t kPoseHelperDone = 3;

// Fewer waiting figures than this are posed faster than the helper wakes up.
constexpr size_t kPoseAheadMinimum = 24;
// The fewest cores the process may run on for the helper to be used.
constexpr size_t kPoseAheadCores = 3;

}  // namespace

// The helper thread and the batch it works on. One per process, never destroyed: the
// thread sleeps between batches and ends with the process. A forked child has no helper
// thread, so it makes its own (the parent's is left as it is, unused).
struct SkeletonPoseAhead::Helper {
  pid_t pid = 0;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  uint64_t generation = 0;  // raised for every batch handed out
  bool inBatch = false;     // the helper is working on the batch (under `mutex`)
  std::atomic<bool> stop{false};
  std::vector<Skeleton*> skeletons;
  std::unique_ptr<std::atomic<uint8_t>[]> claims;
  size_t capacity = 0;
  size_t count = 0;
  size_t posed = 0;  // by the helper in its last batch (under `mutex`)

  void Run();
  static inline Helper* instance = nullptr;
  static Helper& Get();
};

void SkeletonPoseAhead::Helper::Run() {
  uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    wake.wait(lock, [&] { return generation != seen; });
    seen = generation;
    if (stop.load(std::memory_order_relaxed)) continue;  // ended before the helper woke
    inBatch = true;
    const size_t n = count;
    lock.unlock();
    size_t done = 0;
    // From the back: the walk takes them from the front, in the order they were drawn.
    for (size_t i = n; i-- > 0;) {
      if (stop.load(std::memory_order_relaxed)) break;
      std::atomic<uint8_t>& claim = claims[i];
      uint8_t expected = kPoseFree;
      if (claim.load(std::memory_order_relaxed) != kPoseFree ||
          !claim.compare_exchange_strong(expected, kPoseByHelper, std::memory_order_acquire))
        continue;
      skeletons[i]->PoseNoted();
      claim.store(kPoseHelperDone, std::memory_order_release);
      ++done;
    }
    lock.lock();
    posed = done;
    inBatch = false;
    idle.notify_all();
  }
}

namespace {

SkeletonPoseAhead::Mode g_poseAheadMode = SkeletonPoseAhead::Mode::Normal;
bool g_poseAheadRunning = false;  // between a Begin that handed a batch out and its End

}  // namespace

SkeletonPoseAhead::Helper& SkeletonPoseAhead::Helper::Get() {
  if (!instance || instance->pid != getpid()) {
    auto* helper = new Helper;  // kept for the life of the process
    helper->pid = getpid();
    std::thread([helper] { helper->Run(); }).detach();
    instance = helper;
  }
  return *instance;
}

namespace {

// Asks for the bones and slots of the skeleton the walk will most likely read next (the
// next in the last walk's order): the helper posed it on another core, so its lines come
// from that core's cache, which takes longer than the walk's other reads.
void FetchNextPose(const Skeleton* next, const std::vector<Bone>& bones,
                   const std::vector<Slot>& slots) {
  if (!next) return;
  const char* b = reinterpret_cast<const char*>(bones.data());
  for (size_t at = 0; at < bones.size() * sizeof(Bone); at += 64) __builtin_prefetch(b + at);
  const char* s = reinterpret_cast<const char*>(slots.data());
  for (size_t at = 0; at < slots.size() * sizeof(Slot); at += 64) __builtin_prefetch(s + at);
}

}  // namespace

void Skeleton::SettleAhead() {
  std::atomic<uint8_t>& claim = *aheadClaim_;
  aheadClaim_ = nullptr;
  {
    // The vectors themselves (not their elements) are not changed by a pose, so reading
    // them while the helper may be posing that skeleton is safe.
    const SkeletonPoseAhead::Helper& h = *SkeletonPoseAhead::Helper::instance;
    const size_t next = static_cast<size_t>(&claim - h.claims.get()) + 1;
    if (next < h.count) {
      const Skeleton* n = h.skeletons[next];
      FetchNextPose(n, n->bones_, n->slots_);
    }
  }
  uint8_t expected = kPoseFree;
  if (claim.compare_exchange_strong(expected, kPoseByWalk, std::memory_order_acquire)) {
    if (posePending_) PoseNoted();
    return;
  }
  // The helper is posing it: one skeleton's work.
  for (int spins = 0; claim.load(std::memory_order_acquire) != kPoseHelperDone; ++spins)
    if (spins > 64) std::this_thread::yield();
}

void SkeletonPoseAhead::Begin(std::span<Skeleton* const> waiting) {
  if (g_poseAheadRunning || g_poseAheadMode == Mode::Off) return;
  const bool all = g_poseAheadMode == Mode::HelperPosesAll;
  if (!all && waiting.size() < kPoseAheadMinimum) return;
  // The cores this process may use, asked once per process (a forked child asks again).
  static pid_t coresPid = 0;
  static size_t cores = 1;
  if (coresPid != getpid()) {
    coresPid = getpid();
    cores = UsableCores();
  }
  // On two cores the window's blending helper needs the second one: measured with both cores
  // shared with other busy programs, posing ahead there made the frames slower, not faster.
  if (!all && cores < kPoseAheadCores) return;  // no helper thread is made
  Helper& h = Helper::Get();
  {
    std::lock_guard<std::mutex> lock(h.mutex);
    // The helper is out of the last batch (End waited for it), so the batch is ours to fill.
    if (h.capacity < waiting.size()) {
      h.capacity = std::max(waiting.size(), 2 * h.capacity);
      h.claims = std::make_unique<std::atomic<uint8_t>[]>(h.capacity);
    }
    h.skeletons.assign(waiting.begin(), waiting.end());
    for (size_t i = 0; i < waiting.size(); ++i) {
      h.claims[i].store(kPoseFree, std::memory_order_relaxed);
      waiting[i]->aheadClaim_ = &h.claims[i];
    }
    h.count = waiting.size();
    h.posed = 0;
    h.stop.store(false, std::memory_order_relaxed);
    ++h.generation;
  }
  h.wake.notify_one();
  g_poseAheadRunning = true;
  if (all) {
    // Wait until the helper has been through the whole batch.
    std::unique_lock<std::mutex> lock(h.mutex);
    h.idle.wait(lock, [&] {
      return !h.inBatch &&
             std::all_of(h.claims.get(), h.claims.get() + h.count, [](const auto& c) {
               return c.load(std::memory_order_relaxed) == kPoseHelperDone;
             });
    });
  }
}

void SkeletonPoseAhead::End() {
  if (!g_poseAheadRunning) return;
  g_poseAheadRunning = false;
  Helper& h = *Helper::instance;
  h.stop.store(true, std::memory_order_relaxed);
  {
    std::unique_lock<std::mutex> lock(h.mutex);
    h.idle.wait(lock, [&] { return !h.inBatch; });
  }
  for (size_t i = 0; i < h.count; ++i) h.skeletons[i]->aheadClaim_ = nullptr;
  h.count = 0;
}

void SkeletonPoseAhead::SetModeForTests(Mode mode) {
  g_poseAheadMode = mode;
}

size_t SkeletonPoseAhead::LastHelperPoses() {
  if (!Helper::instance) return 0;
  std::lock_guard<std::mutex> lock(Helper::instance->mutex);
  return Helper::instance->posed;
}

}  // namespace engine
