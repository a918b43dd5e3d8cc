#pragma once
// The tween engine: values animated over time. A Tween has a duration, an ease, a loop count
// (restart or yoyo), a start delay and callbacks; a Tweener animates one value through a getter
// and a setter, a Sequence lays tweens, intervals and callbacks out on one timeline.
//
// Time: a tween's play position runs from 0 to Duration(); each frame the TweenManager moves
// every playing tween by the frame's scaled (Normal) or unscaled (Unscaled) time, and leaves
// Manual tweens to their owner (ManualUpdate). Start values are read on the first frame after
// the delay, so a tween built now animates from wherever the value is when it starts.
//
// Lifetime: the manager holds every live top-level tween; callers hold shared pointers that
// stay valid after a kill (IsActive() then answers false). A tween appended to a sequence
// belongs to it: it is no longer updated on its own and cannot be killed on its own.
// Main thread only.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/tween_ease.h"

namespace engine {

enum class LoopType {
  Restart,  // every loop plays from the start
  Yoyo,     // odd loops play backwards
};

enum class UpdateType {
  Normal,    // scaled frame time: stands still at time scale 0
  Unscaled,  // unscaled frame time
  Manual,    // only ManualUpdate or Goto move it
};

class Sequence;

class Tween {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // ---- settings (chainable; meant to be set before the tween starts) ----
  Tween& SetEase(Ease ease);
  // loops < 0 plays forever; 0 and 1 both play once.
  Tween& SetLoops(int32_t loops, LoopType type = LoopType::Restart);
  // Seconds before the first loop starts (not repeated by loops). Negative counts as 0.
  Tween& SetDelay(float seconds);
  Tween& SetUpdate(UpdateType type);
  // Killed on completion (the default); with false a completed tween stays until killed.
  Tween& SetAutoKill(bool autoKill);
  // Any address naming what the tween animates, for TweenManager::Kill(target).
  Tween& SetTarget(const void* target);
  Tween& OnStart(Callback callback);         // first frame after the delay
  Tween& OnUpdate(Callback callback);        // after every render
  Tween& OnStepComplete(Callback callback);  // end of every loop
  Tween& OnComplete(Callback callback);      // end of the last loop
  Tween& OnKill(Callback callback);          // once, when killed (completion included)

  // ---- state ----
  bool IsActive() const { return active_; }  // not killed
  bool IsPlaying() const { return active_ && playing_ && !complete_; }
  bool IsComplete() const { return complete_; }
  bool IsNested() const { return nested_; }
  bool IsSequence() const { return isSequence_; }
  bool HasStarted() const { return started_; }
  // One loop's length; with includeLoops the whole play (-1 for endless loops).
  float Duration(bool includeLoops = true) const;
  // The play position: seconds played after the delay, over all loops (or within the loop).
  float Elapsed(bool includeLoops = true) const;
  float Delay() const { return delay_; }
  float ElapsedDelay() const { return elapsedDelay_; }
  int32_t Loops() const { return loops_; }
  LoopType GetLoopType() const { return loopType_; }
  int32_t CompletedLoops() const { return completedLoops_; }
  Ease GetEase() const { return ease_; }
  UpdateType GetUpdateType() const { return updateType_; }
  const void* Target() const { return target_; }

  // ---- control ----
  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }
  // Ends the tween; with complete it first jumps to its end (OnComplete runs). OnKill runs
  // once. Refused for a tween inside a sequence (kill the sequence).
  void Kill(bool complete = false);
  // Jumps to the end of the last loop and completes (OnComplete runs; a sequence's inner
  // callbacks only withCallbacks). Nothing for endless loops, nested or killed tweens.
  void Complete(bool withCallbacks = false);
  // Moves the play position to `position` seconds (over all loops), skipping what is left of
  // the delay. Forward moves run a sequence's callbacks on the way, backward moves do not.
  void Goto(float position, bool andPlay = false);
  // One frame of dt seconds, as the manager gives a Normal tween: the delay first, then the
  // play position. What Manual tweens are advanced with.
  void ManualUpdate(float dt);

  // The clear-callback operations of the registry: OnComplete({}) and OnKill({}) do the same.
  void ClearCallbacks();

 protected:
  explicit Tween(bool isSequence);

  // Reads start values; called once, just before the first render.
  virtual void Startup() {}
  // Shows the state at time (seconds within one loop, after the ease, 0..duration).
  // prevTime is the time of the previous render in this loop, or -1 at the start of a loop;
  // callbacks laid out between the two run when withCallbacks and time moved forward.
  virtual void Render(float time, float prevTime, bool withCallbacks) = 0;
  // Marks nested tweens killed together with their sequence.
  virtual void KillNested() {}

  float duration_ = 0;

 private:
  friend class Sequence;
  friend class TweenManager;

  void Advance(float dt);
  void GotoFull(double to, bool withCallbacks);
  void RenderLoop(int32_t loop, double prevPos, double pos, bool withCallbacks);
  int32_t LoopIndex(double at) const;
  double TotalDuration() const;  // +inf for endless loops
  void MarkKilled();

  Ease ease_ = Ease::Linear;
  int32_t loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  float delay_ = 0;
  float elapsedDelay_ = 0;
  bool delayComplete_ = true;
  UpdateType updateType_ = UpdateType::Normal;
  bool autoKill_ = true;
  const void* target_ = nullptr;
  double elapsed_ = 0;
  int32_t completedLoops_ = 0;
  bool isSequence_ = false;
  bool active_ = true;
  bool playing_ = true;
  bool started_ = false;
  bool complete_ = false;
  bool nested_ = false;
  bool managed_ = false;   // made by the manager: counted against its capacity
  bool rendered_ = false;  // rendered at least once
  Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

using TweenPtr = std::shared_ptr<Tween>;

// Linear blends of the value kinds a Tweener animates.
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline double TweenLerp(double a, double b, float t) { return a + (b - a) * t; }
inline int64_t TweenLerp(int64_t a, int64_t b, float t) {
  return a + static_cast<int64_t>(std::llround(static_cast<double>(b - a) * t));
}
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) { return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t)}; }
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) {
  return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t), TweenLerp(a.z, b.z, t)};
}
inline Color TweenLerp(Color a, Color b, float t) {
  return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t),
          TweenLerp(a.a, b.a, t)};
}

// Sums for relative end values.
template <class T>
T TweenAdd(T a, T b) {
  return a + b;
}
inline Color TweenAdd(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// A tween of one value from its start (read at start-up) to an end value.
template <class T>
class ValueTweener final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTweener(Getter getter, Setter setter, T endValue, float duration)
      : Tween(false), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {
    duration_ = duration > 0 ? duration : 0;
  }
  // The end value is an offset from the start.
  ValueTweener& SetRelative(bool relative = true) {
    relative_ = relative;
    return *this;
  }
  // Plays from this value instead of the current one (set before the start).
  ValueTweener& From(T startValue) {
    from_ = startValue;
    hasFrom_ = true;
    return *this;
  }
  T StartValue() const { return start_; }
  T EndValue() const { return relative_ ? TweenAdd(start_, end_) : end_; }

 protected:
  void Startup() override {
    start_ = hasFrom_ ? from_ : (getter_ ? getter_() : T{});
    to_ = relative_ ? TweenAdd(start_, end_) : end_;
  }
  void Render(float time, float, bool) override {
    const float t = duration_ > 0 ? time / duration_ : 1.0f;
    if (setter_) setter_(TweenLerp(start_, to_, t));
  }

 private:
  Getter getter_;
  Setter setter_;
  T end_{};
  T start_{};
  T to_{};
  T from_{};
  bool hasFrom_ = false;
  bool relative_ = false;
};

// A tween that hands its eased progress (0..1) to a function; the shapes the value tweeners
// do not cover (paths, shakes, counters) are built on it. startup runs once at the start.
class FunctionTweener final : public Tween {
 public:
  using Step = std::function<void(float progress)>;
  FunctionTweener(float duration, Step step, std::function<void()> startup = {})
      : Tween(false), step_(std::move(step)), startup_(std::move(startup)) {
    duration_ = duration > 0 ? duration : 0;
  }

 protected:
  void Startup() override {
    if (startup_) startup_();
  }
  void Render(float time, float, bool) override {
    if (step_) step_(duration_ > 0 ? time / duration_ : 1.0f);
  }

 private:
  Step step_;
  std::function<void()> startup_;
};

// Tweens, intervals and callbacks on one timeline. The sequence's own ease bends its time,
// its loops repeat the whole timeline.
class Sequence final : public Tween {
 public:
  Sequence() : Tween(true) {}

  // At the end of the timeline. The tween's own delay moves it later; endless loops of a
  // nested tween are cut to one (with a warning). A tween that is killed, already nested, a
  // started sequence's, or this sequence itself is refused (false, with a warning).
  bool Append(const TweenPtr& tween);
  // At the start of the last appended tween, so both play together.
  bool Join(const TweenPtr& tween);
  // At an absolute time of the timeline.
  bool Insert(float atPosition, const TweenPtr& tween);
  void AppendInterval(float seconds);
  void PrependInterval(float seconds);
  void AppendCallback(Callback callback);
  void InsertCallback(float atPosition, Callback callback);

  size_t ChildCount() const { return items_.size(); }

 protected:
  void Render(float time, float prevTime, bool withCallbacks) override;
  void KillNested() override;

 private:
  struct Item {
    float start = 0;
    float length = 0;  // a tween's whole play; 0 for callbacks
    TweenPtr tween;    // null for callbacks
    Callback callback;
  };
  bool Place(float at, const TweenPtr& tween);
  float lastStart_ = 0;
  std::vector<Item> items_;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
