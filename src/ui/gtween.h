#pragma once
// The UI kit's tweeners: a value (1 to 4 floats) carried from a start to an end over a
// duration with an ease, after a delay, repeated (yoyo optional), with update and complete
// callbacks. Each one is a tween of the engine's tween engine (its timing, loops and eases),
// driven by hand on the kit's clock (GRoot's unscaled frame time), so dialogs animate while
// the game is paused. A tweener bound to a GObject dies when the object is disposed.
//
// Callbacks may start and kill tweeners. A killed tweener does nothing more (kill with
// complete = true first jumps to the end and runs onComplete once).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween.h"

namespace ui {

class GObject;

// What a tweener bound to an object writes on each update.
enum class TweenPropType {
  None,
  X,
  Y,
  XY,
  Width,
  Height,
  Size,
  ScaleX,
  ScaleY,
  Scale,
  Rotation,
  Alpha
};

class GTweener : public std::enable_shared_from_this<GTweener> {
 public:
  using Value = std::array<float, 4>;
  GTweener();

  GTweener& SetDelay(float seconds);
  GTweener& SetDuration(float seconds);
  GTweener& SetEase(engine::Ease ease);
  // times: -1 loops forever; 0 plays once.
  GTweener& SetRepeat(int32_t times, bool yoyo = false);
  GTweener& SetTarget(std::shared_ptr<GObject> target, TweenPropType prop = TweenPropType::None);
  // Also dies with this object, without writing to it (for tweeners that drive callbacks).
  GTweener& SetTarget(const void* key);
  GTweener& OnUpdate(std::function<void(GTweener&)> f);
  GTweener& OnStart(std::function<void(GTweener&)> f);
  GTweener& OnComplete(std::function<void(GTweener&)> f);
  GTweener& SetPaused(bool paused);
  // The tweener is driven by the caller's Advance only (transitions nest tweeners that way).
  GTweener& SetManual(bool manual);

  // Stops it; with complete, jumps to the end value and runs onComplete first.
  void Kill(bool complete = false);
  bool killed() const { return killed_; }
  bool completed() const { return ended_; }

  const Value& startValue() const { return start_; }
  const Value& endValue() const { return end_; }
  const Value& value() const { return value_; }
  // The eased progress from the start value (0) to the end value (1).
  float normalizedTime() const { return normalized_; }
  float duration() const;
  float delay() const;
  const void* targetKey() const { return key_; }
  std::shared_ptr<GObject> target() const { return target_.lock(); }

  // Moves the tweener by dt seconds (the manager does this every frame).
  void Advance(float dt);

 private:
  friend class GTween;
  class Engine;  // the engine tween that times this tweener
  void Render(float progress);
  void WriteTarget();

  Value start_{}, end_{}, value_{};
  int32_t dims_ = 1;
  float normalized_ = 0;
  bool paused_ = false;
  bool manual_ = false;
  bool ended_ = false;
  bool killed_ = false;
  std::shared_ptr<Engine> tween_;
  std::weak_ptr<GObject> target_;
  GObject* advancing_ = nullptr;  // the target, held while Advance runs
  bool hasTarget_ = false;
  const void* key_ = nullptr;
  TweenPropType prop_ = TweenPropType::None;
  std::function<void(GTweener&)> onUpdate_, onStart_, onComplete_;
};

class GTween {
 public:
  // New running tweeners from a start to an end value.
  static GTweener& To(float start, float end, float duration);
  static GTweener& To(float sx, float sy, float ex, float ey, float duration);
  static GTweener& To4(const GTweener::Value& start, const GTweener::Value& end, int32_t dims,
                       float duration);
  // A tweener that only waits (its delay is the duration) and then completes.
  static GTweener& DelayedCall(float seconds);

  // Tweeners of a target (an object or a key), optionally of one property only.
  static bool IsTweening(const void* target, TweenPropType prop = TweenPropType::None);
  static void Kill(const void* target, bool complete = false,
                   TweenPropType prop = TweenPropType::None);
  static GTweener* GetTween(const void* target, TweenPropType prop = TweenPropType::None);

  // Runs every tweener by dt (GRoot does this every frame) and drops the finished ones.
  static void Update(float dt);
  static int32_t runningCount();
  // Kills everything without completing (tests, scene switches).
  static void Clear();
};

}  // namespace ui
