/*
 * Holds the list of running tweens and moves them forward frame by frame. The factory functions
 * build a tween and pass it to Add, which counts it, lists it and makes sure a driver object
 * exists in the current world. The driver's Update feeds the engine clocks into the manager's
 * Update, which advances the listed tweens and then drops the dead and nested ones. Shake and Path
 * are function tweens whose startup prepares shared data that their step reads. All of it works on
 * one static state.
 */
#include "engine/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {
namespace {

// The capacities are thresholds for the warning and the growth, not limits. The live counts are
// kept separately from the list's size, because killed tweens stay listed until a pass removes
// them.
struct ManagerState {
  std::vector<TweenPtr> tweens;
  int32_t tweenersCapacity = TweenManager::kDefaultTweenersCapacity;
  int32_t sequencesCapacity = TweenManager::kDefaultSequencesCapacity;
  int32_t liveTweeners = 0;
  int32_t liveSequences = 0;
  bool autoDriver = true;
  bool updating = false;
  Handle<TweenDriver> driver;
  World* driverWorld = nullptr;
};

// Built on the first call, so it can be used from other static initialisers.
ManagerState& TheTweenManagerState() {
  static ManagerState state;
  return state;
}

void Grow(int32_t& capacity, int32_t live, const char* what) {
  if (live <= capacity) return;
  const int32_t old = capacity;
  // Normally doubles, so the 201st tweener raises 200 to 400. The live count wins if the capacity
  // was set far below it: with 10 set and 51 live, it becomes 51.
  capacity = std::max(capacity * 2, live);
  Debug::LogWarning("TweenManager: more than " + std::to_string(old) + " live " + what +
                    ", capacity raised to " + std::to_string(capacity) +
                    " (size it with SetTweensCapacity at start-up)");
}

}  // namespace

void TweenManager::Add(const TweenPtr& tween) {
  ManagerState& s = TheTweenManagerState();
  tween->managed_ = true;
  Counted(tween->IsSequence(), +1);
  s.tweens.push_back(tween);
  EnsureDriver();
}

// Clamped at 0, so a decrement that arrives after Reset has zeroed the counts cannot make them
// negative. Only an increase can trigger growth and its warning.
void TweenManager::Counted(bool isSequence, int delta) {
  ManagerState& s = TheTweenManagerState();
  if (isSequence) {
    s.liveSequences = std::max(0, s.liveSequences + delta);
    if (delta > 0) Grow(s.sequencesCapacity, s.liveSequences, "sequences");
  } else {
    s.liveTweeners = std::max(0, s.liveTweeners + delta);
    if (delta > 0) Grow(s.tweenersCapacity, s.liveTweeners, "tweeners");
  }
}

void TweenManager::EnsureDriver() {
  ManagerState& s = TheTweenManagerState();
  if (!s.autoDriver) return;
  World* world = World::Current();
  // With no world yet the tween stays listed, and the next Add tries again.
  if (!world) return;
  // A driver counts only for the world it was made in, so a change of current world gets a new
  // one.
  if (s.driver && s.driverWorld == world) return;
  GameObject* host = world->CreateObject("[TweenManager]");
  s.driver = host->AddComponent<TweenDriver>();
  s.driverWorld = world;
  world->DontDestroyOnLoad(host);
}

// The manager's list shares ownership, so the tween keeps running even if the caller drops the
// returned pointer.
std::shared_ptr<FunctionTweener> TweenManager::Virtual(float duration,
                                                       std::function<void(float)> step,
                                                       std::function<void()> startup) {
  auto t = std::make_shared<FunctionTweener>(duration, std::move(step), std::move(startup));
  Add(t);
  return t;
}

TweenPtr TweenManager::Empty(float duration) { return Virtual(duration, {}); }

SequencePtr TweenManager::Sequence() {
  // The qualified name is needed because the member function Sequence hides the type here.
  auto s = std::make_shared<engine::Sequence>();
  Add(s);
  return s;
}

// The whole wait sits in the delay; the tween itself has zero duration and completes after it.
TweenPtr TweenManager::DelayedCall(float delay, Tween::Callback callback) {
  TweenPtr t = Empty(0);
  t->SetDelay(delay);
  t->OnComplete(std::move(callback));
  return t;
}

TweenPtr TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                             float duration, Vec3 strength, int32_t vibrato, float randomness,
                             bool fadeOut) {
  struct Shaking {
    Vec3 start;
    std::vector<Vec3> offsets;  // the way points, the last one back on the start
  };
  // Shared, so that startup and step, stored as separate function objects, see the same data.
  auto state = std::make_shared<Shaking>();
  // A vibrato of 10 over 0.5 seconds gives 5 way points. At least 2 are needed: one move away and
  // the return.
  const int32_t count =
      std::max(2, static_cast<int32_t>(std::lround(static_cast<float>(vibrato) * duration)));
  // The start is read when this runs, not when Shake is called. Clearing the offsets lets it run
  // again with a fresh set.
  auto startup = [state, getter, strength, count, randomness, fadeOut]() {
    state->start = getter ? getter() : Vec3{};
    state->offsets.clear();
    float angle = Random::Range(0.0f, 360.0f);
    for (int32_t i = 0; i < count; ++i) {
      if (i == count - 1) {
        state->offsets.push_back({});
        break;
      }
      // With 5 way points the fading scales are 1, 0.8, 0.6 and 0.4, and the fifth is the return
      // to the start.
      const float scale = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
      // Each move turns back, by up to `randomness` degrees off the straight reverse.
      angle = angle - 180.0f + Random::Range(-randomness, randomness);
      const float rad = angle * std::numbers::pi_v<float> / 180.0f;
      // z is drawn independently of the angle, and uses no random number when its strength is 0.
      const float z = strength.z != 0 ? Random::Range(-1.0f, 1.0f) * strength.z * scale : 0.0f;
      state->offsets.push_back(
          {std::cos(rad) * strength.x * scale, std::sin(rad) * strength.y * scale, z});
    }
  };
  auto step = [state, setter](float p) {
    if (!setter || state->offsets.empty()) return;
    const float n = static_cast<float>(state->offsets.size());
    // Each way point gets an equal share of the progress. With 5 of them, p = 0.5 gives at = 2.5,
    // halfway from offsets[1] to offsets[2]. At p = 1 the index is held at 4 and f becomes 1,
    // which lands on the start.
    const float at = std::clamp(p, 0.0f, 1.0f) * n;
    const size_t i = std::min(static_cast<size_t>(at), state->offsets.size() - 1);
    const Vec3 from = i == 0 ? Vec3{} : state->offsets[i - 1];
    const float f = std::clamp(at - static_cast<float>(i), 0.0f, 1.0f);
    setter(state->start + TweenLerp(from, state->offsets[i], f));
  };
  return Virtual(duration, step, startup);
}

TweenPtr TweenManager::Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                            std::vector<Vec3> points, float duration, PathType type,
                            int32_t resolution) {
  struct Walk {
    std::vector<Vec3> samples;
    std::vector<float> lengths;  // cumulative length at each sample
  };
  auto walk = std::make_shared<Walk>();
  // One piece makes each Catmull-Rom segment a straight line between its two points.
  const int32_t pieces = resolution < 2 ? 1 : resolution;
  auto startup = [walk, getter, points = std::move(points), type, pieces]() {
    std::vector<Vec3> way;
    way.push_back(getter ? getter() : Vec3{});
    way.insert(way.end(), points.begin(), points.end());
    walk->samples.clear();
    walk->samples.push_back(way[0]);
    for (size_t i = 0; i + 1 < way.size(); ++i) {
      if (type == PathType::Linear) {
        walk->samples.push_back(way[i + 1]);
        continue;
      }
      // Catmull-Rom through way[i]..way[i+1], the ends doubled as their own neighbours.
      const Vec3 p0 = way[i == 0 ? 0 : i - 1];
      const Vec3 p1 = way[i];
      const Vec3 p2 = way[i + 1];
      const Vec3 p3 = way[std::min(i + 2, way.size() - 1)];
      // Starts at 1 because t = 0 is way[i], already stored as the previous sample. Two points at
      // 10 pieces give 21 samples.
      for (int32_t k = 1; k <= pieces; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(pieces);
        const float t2 = t * t;
        const float t3 = t2 * t;
        walk->samples.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                                 (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                                0.5f);
      }
    }
    // Kept the same size as samples and never decreasing, which the binary search in step relies
    // on.
    walk->lengths.assign(1, 0.0f);
    for (size_t i = 1; i < walk->samples.size(); ++i)
      walk->lengths.push_back(walk->lengths.back() + Distance(walk->samples[i - 1], walk->samples[i]));
  };
  auto step = [walk, setter](float p) {
    if (!setter || walk->samples.empty()) return;
    const float total = walk->lengths.back();
    // No points, or points all on the start, leave no length to divide by.
    if (walk->samples.size() == 1 || total <= 0) {
      setter(walk->samples.back());
      return;
    }
    const float at = std::clamp(p, 0.0f, 1.0f) * total;
    // Finds the sample that ends the current stretch. With lengths 0, 3, 7 and p = 0.5, at is 3.5,
    // i is 2 and f is 0.5 / 4 = 0.125. At distance 0 the search gives index 0, raised to 1 so that
    // i - 1 exists.
    const auto it = std::lower_bound(walk->lengths.begin(), walk->lengths.end(), at);
    const size_t i = std::max<size_t>(1, static_cast<size_t>(it - walk->lengths.begin()));
    if (i >= walk->samples.size()) {
      setter(walk->samples.back());
      return;
    }
    const float seg = walk->lengths[i] - walk->lengths[i - 1];
    const float f = seg > 0 ? (at - walk->lengths[i - 1]) / seg : 1.0f;
    setter(TweenLerp(walk->samples[i - 1], walk->samples[i], f));
  };
  return Virtual(duration, step, startup);
}

void TweenManager::Update(float dt, float unscaledDt) {
  ManagerState& s = TheTweenManagerState();
  // An inner pass would also erase entries while the outer loop is still indexing them.
  if (s.updating) return;  // a callback asking for a pass inside a pass
  s.updating = true;
  // Fixed before the loop, so tweens added by callbacks wait for the next pass.
  const size_t count = s.tweens.size();
  for (size_t i = 0; i < count; ++i) {
    // The vector may grow (new tweens) but never shrinks during the pass, and it keeps the
    // tween alive, so a plain pointer is safe here.
    Tween* t = s.tweens[i].get();
    if (!t->active_ || t->nested_ || !t->playing_ || t->complete_) continue;
    // Manual tweens stay listed but are not moved here.
    if (t->updateType_ == UpdateType::Manual) continue;
    t->Advance(t->updateType_ == UpdateType::Unscaled ? unscaledDt : dt);
  }
  s.updating = false;
  // Erased only after the loop, so the indices hold during it. Nested tweens lose the manager's
  // reference too.
  std::erase_if(s.tweens, [](const TweenPtr& t) { return !t->active_ || t->nested_; });
}

void TweenManager::UpdateFromEngineClock() { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

int32_t TweenManager::Kill(const void* target, bool complete) {
  // A copy, because callbacks run by a kill may add tweens and reallocate the list. Checking
  // IsActive at each step keeps a tween killed by an earlier callback out of the count.
  const std::vector<TweenPtr> all = TheTweenManagerState().tweens;
  int32_t killed = 0;
  for (const TweenPtr& t : all) {
    if (!t->IsActive() || t->IsNested() || t->Target() != target) continue;
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

int32_t TweenManager::KillAll(bool complete) {
  const std::vector<TweenPtr> all = TheTweenManagerState().tweens;
  int32_t killed = 0;
  for (const TweenPtr& t : all) {
    if (!t->IsActive() || t->IsNested()) continue;
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

// The driver and the autoDriver setting are left as they are.
void TweenManager::Reset() {
  ManagerState& s = TheTweenManagerState();
  const std::vector<TweenPtr> all = std::move(s.tweens);
  s.tweens.clear();
  for (const TweenPtr& t : all) {
    if (!t->IsActive() || t->IsNested()) continue;
    t->ClearCallbacks();
    t->MarkKilled();
  }
  // Zeroed after the loop, so whatever the kills did to the counts is overwritten.
  s.liveTweeners = 0;
  s.liveSequences = 0;
  s.tweenersCapacity = kDefaultTweenersCapacity;
  s.sequencesCapacity = kDefaultSequencesCapacity;
}

void TweenManager::SetTweensCapacity(int32_t tweeners, int32_t sequences) {
  ManagerState& s = TheTweenManagerState();
  s.tweenersCapacity = std::max(1, tweeners);
  s.sequencesCapacity = std::max(1, sequences);
  // Both kinds share one list, hence the sum. Reserving never shrinks it.
  s.tweens.reserve(static_cast<size_t>(s.tweenersCapacity + s.sequencesCapacity));
}

int32_t TweenManager::TweenersCapacity() { return TheTweenManagerState().tweenersCapacity; }
int32_t TweenManager::SequencesCapacity() { return TheTweenManagerState().sequencesCapacity; }
int32_t TweenManager::LiveTweeners() { return TheTweenManagerState().liveTweeners; }
int32_t TweenManager::LiveSequences() { return TheTweenManagerState().liveSequences; }

// Skips killed and nested tweens still waiting to be erased, so the number drops as soon as one is
// killed.
size_t TweenManager::TotalTweens() {
  const ManagerState& s = TheTweenManagerState();
  return static_cast<size_t>(std::count_if(s.tweens.begin(), s.tweens.end(), [](const TweenPtr& t) {
    return t->IsActive() && !t->IsNested();
  }));
}

// Affects later Adds only; a driver already made keeps running.
void TweenManager::SetAutoDriver(bool on) { TheTweenManagerState().autoDriver = on; }

void TweenDriver::Update() { TweenManager::UpdateFromEngineClock(); }

}  // namespace engine
