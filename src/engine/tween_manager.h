#pragma once
// TweenManager: the tween engine's one loop. It makes tweens (they start playing at once),
// keeps every live top-level tween and advances them once per frame: through a persistent
// "[TweenManager]" object made on first use in the current world, or through Update from a
// loop of one's own (tests and benchmarks step it with explicit times).
//
// Capacity: the number of live tweeners and sequences the manager is sized for. Going over
// it is allowed; the capacity then grows (doubling) with a warning in the log, so a game can
// size it once at start-up. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/tween.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

class TweenManager {
 public:
  static constexpr int32_t kDefaultTweenersCapacity = 200;
  static constexpr int32_t kDefaultSequencesCapacity = 50;

  // ---- making tweens ----
  template <class T>
  static std::shared_ptr<ValueTweener<T>> To(std::function<T()> getter,
                                            std::function<void(T)> setter, T endValue,
                                            float duration) {
    auto t = std::make_shared<ValueTweener<T>>(std::move(getter), std::move(setter), endValue,
                                               duration);
    Add(t);
    return t;
  }
  // progress (0..1, eased) to step over duration seconds.
  static std::shared_ptr<FunctionTweener> Virtual(float duration,
                                                  std::function<void(float)> step,
                                                  std::function<void()> startup = {});
  // A tween that only takes time (what timing-only actions use).
  static TweenPtr Empty(float duration);
  static SequencePtr Sequence();
  // callback after delay seconds.
  static TweenPtr DelayedCall(float delay, Tween::Callback callback);
  // Shakes a position around its start: `vibrato` moves per second, each turning by up to
  // `randomness` degrees from the opposite of the last; strength shrinks to 0 with fadeOut.
  // Ends back on the start. z is shaken only when strength.z is not 0.
  static TweenPtr Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                        float duration, Vec3 strength, int32_t vibrato = 10,
                        float randomness = 90, bool fadeOut = true);
  // From the current position through points at even speed along the path. CatmullRom
  // paths are measured in `resolution` pieces per segment (values below 2 become 1).
  static TweenPtr Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                       std::vector<Vec3> points, float duration, PathType type = PathType::Linear,
                       int32_t resolution = 10);

  // ---- the loop ----
  // Advances every playing top-level tween: Normal ones by dt, Unscaled ones by unscaledDt.
  // Tweens made during the pass start with the next one.
  static void Update(float dt, float unscaledDt);
  // The frame step the "[TweenManager]" object runs (engine clocks).
  static void UpdateFromEngineClock();

  // ---- bookkeeping ----
  // Kills every live tween with this target (see Tween::SetTarget); answers how many.
  static int32_t Kill(const void* target, bool complete = false);
  static int32_t KillAll(bool complete = false);
  // Kills everything without callbacks and restores the default capacity (tests).
  static void Reset();
  static void SetTweensCapacity(int32_t tweeners, int32_t sequences);
  static int32_t TweenersCapacity();
  static int32_t SequencesCapacity();
  static int32_t LiveTweeners();
  static int32_t LiveSequences();
  // Top-level tweens the loop holds (killed ones leave at the end of a pass).
  static size_t TotalTweens();
  // Whether the loop makes its "[TweenManager]" object when a tween is made (tests that
  // step the manager themselves turn it off).
  static void SetAutoDriver(bool on);

 private:
  friend class Tween;
  static void Add(const TweenPtr& tween);
  static void Counted(bool isSequence, int delta);
  static void EnsureDriver();
};

// The component on "[TweenManager]" that runs the loop each frame.
class TweenDriver final : public Component {
  BW_COMPONENT(TweenDriver, ::engine::Component)
 public:
  template <class B>
  static void Describe(B&) {}
  void Update() override;
};

}  // namespace engine
