#pragma once
// The actions of tw: descriptions of a tween (move, scale, rotate, fade, shake, bezier jump,
// number counter, callback, delay, remove, sequence) that build the tween for a target when
// run. Three kinds of target: a UI object of the UI kit, a scene object's transform and a
// physics body (our colliders). An action that does not support a target kind builds no tween
// for it (nullptr). Tweens write to their target only while it exists: a transform through a
// handle, a UI object after checking its disposed flag. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"
#include "ui/gobject.h"

namespace Master::tw {

using engine::Ease;
using engine::TweenPtr;

enum class NumberMode : int32_t { Normal = 0, KMBT = 1, Currency = 2, Thousand = 3, ThousandAtom = 4 };

class TWAction : public std::enable_shared_from_this<TWAction> {
 public:
  virtual ~TWAction() = default;

  float _duration = 0;
  Ease _ease = Ease::Linear;
  int32_t _loop = 0;  // handed to the tween engine: 0 and 1 play once, -1 forever
  float _delay = 0;

  virtual TweenPtr ApplyTween(ui::GObject* uiObject) = 0;
  // The tween for a physics body: by default one that only takes the action's time.
  virtual TweenPtr ApplyTween(engine::Collider2D* body);
  virtual TweenPtr ApplyTween(engine::GameObject* transform) = 0;
  // Adds the built tween to a sequence being assembled.
  virtual void ApplySequence(engine::Sequence& sequence, const TweenPtr& tween);

  std::shared_ptr<TWAction> SetLoop(int32_t loop) {
    _loop = loop;
    return shared_from_this();
  }
  std::shared_ptr<TWAction> SetDelay(float delay) {
    _delay = delay;
    return shared_from_this();
  }
  std::shared_ptr<TWAction> SetEase(Ease ease) {
    _ease = ease;
    return shared_from_this();
  }

 protected:
  explicit TWAction(float duration, Ease ease = Ease::Linear) : _duration(duration), _ease(ease) {}
  // Applies the action's delay and, where the action takes them, its ease and loops.
  TweenPtr Finish(TweenPtr tween, bool withEase = true, bool withLoops = true) const;
};

using ActionPtr = std::shared_ptr<TWAction>;

enum class Axis { X, Y, Z };

class TWMoveTo : public TWAction {
 public:
  using TWAction::ApplyTween;
  TWMoveTo(float d, engine::Vec3 to, bool hasZ, bool relative, Ease e)
      : TWAction(d, e), _to(to), _hasZ(hasZ), _relative(relative) {}
  TweenPtr ApplyTween(engine::GameObject* transform) override;
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  engine::Vec3 _to;
  bool _hasZ;
  bool _relative;
};

class TWMoveBy : public TWMoveTo {
 public:
  using TWAction::ApplyTween;
  TWMoveBy(float d, engine::Vec3 by, bool hasZ, Ease e) : TWMoveTo(d, by, hasZ, true, e) {}
};

class TWMoveAxisTo : public TWAction {
 public:
  using TWAction::ApplyTween;
  TWMoveAxisTo(float d, Axis axis, float v, bool relative, Ease e)
      : TWAction(d, e), _axis(axis), _value(v), _relative(relative) {}
  TweenPtr ApplyTween(engine::GameObject* transform) override;
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  Axis _axis;
  float _value;
  bool _relative;
};

class TWMoveAxisBy : public TWMoveAxisTo {
 public:
  using TWAction::ApplyTween;
  TWMoveAxisBy(float d, Axis axis, float v, Ease e) : TWMoveAxisTo(d, axis, v, true, e) {}
};

class TWScaleTo : public TWAction {
 public:
  using TWAction::ApplyTween;
  TWScaleTo(float d, engine::Vec3 to, bool hasZ, bool relative, Ease e)
      : TWAction(d, e), _to(to), _hasZ(hasZ), _relative(relative) {}
  TweenPtr ApplyTween(engine::GameObject* transform) override;
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  engine::Vec3 _to;
  bool _hasZ;  // our transforms scale in x and y only; z is kept for the UI kit's forms
  bool _relative;
};

class TWScaleBy : public TWScaleTo {
 public:
  using TWAction::ApplyTween;
  TWScaleBy(float d, engine::Vec3 by, bool hasZ, Ease e) : TWScaleTo(d, by, hasZ, true, e) {}
};

// Rotation in degrees. axis Z is the plane rotation every target has; X and Y turn only
// targets that have them (our scene objects rotate in the plane only, so for them those
// actions take their time and change nothing).
class TWRotateTo : public TWAction {
 public:
  using TWAction::ApplyTween;
  TWRotateTo(float d, Axis axis, float r, bool relative, Ease e)
      : TWAction(d, e), _axis(axis), _value(r), _relative(relative) {}
  TweenPtr ApplyTween(engine::GameObject* transform) override;
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  Axis _axis;
  float _value;
  bool _relative;
};

class TWRotateBy : public TWRotateTo {
 public:
  using TWAction::ApplyTween;
  TWRotateBy(float d, Axis axis, float r, Ease e) : TWRotateTo(d, axis, r, true, e) {}
};

class TWAlphaTo : public TWAction {
 public:
  using TWAction::ApplyTween;
  TWAlphaTo(float d, float alpha, Ease e) : TWAction(d, e), _alpha(alpha) {}
  TweenPtr ApplyTween(engine::GameObject* transform) override;  // timing only
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  float _alpha;
};

class TWShake : public TWAction {
 public:
  using TWAction::ApplyTween;
  static constexpr int32_t kVibrato = 10;
  static constexpr float kRandomness = 90;
  TWShake(float d, float strength, Ease e) : TWAction(d, e), _strength(strength) {}
  TweenPtr ApplyTween(engine::GameObject* transform) override;
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  float _strength;
};

// The cubic Bezier jump of UI objects (see BezierPoint); no tween for transforms. Takes no
// loops.
class TWBezierFromTo : public TWAction {
 public:
  using TWAction::ApplyTween;
  TWBezierFromTo(float d, engine::Vec2 from, engine::Vec2 to, float length1, float height1, float length2,
                 float height2, float dir)
      : TWAction(d), _from(from), _to(to), _length1(length1), _height1(height1), _length2(length2),
        _height2(height2), _dir(dir) {}
  TweenPtr ApplyTween(engine::GameObject*) override { return nullptr; }
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  // The point at t: P0 = from, P3 = to, D = P3 - P0, N = (-Dy, Dx), s = +1 for dir >= 0 else -1,
  // C1 = P0 + length1 D + s height1 N, C2 = P0 + length2 D + s height2 N; in doubles.
  static engine::Vec2 BezierPoint(engine::Vec2 from, engine::Vec2 to, double length1, double height1,
                                  double length2, double height2, double dir, double t);
  engine::Vec2 _from, _to;
  float _length1, _height1, _length2, _height2, _dir;
};

// The 3D Bezier jump of transforms: the bulge leans along the part of world up that is
// perpendicular to the start-to-end direction, scaled by their distance. No loops.
class TWBezierFromToXZY : public TWAction {
 public:
  using TWAction::ApplyTween;
  TWBezierFromToXZY(float d, engine::Vec3 from, engine::Vec3 to, float length1, float height1, float length2,
                    float height2, float dir)
      : TWAction(d), _from(from), _to(to), _length1(length1), _height1(height1), _length2(length2),
        _height2(height2), _dir(dir) {}
  TweenPtr ApplyTween(engine::GameObject* transform) override;
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  static engine::Vec3 BezierPoint(engine::Vec3 from, engine::Vec3 to, double length1, double height1,
                                  double length2, double height2, double dir, double t);
  engine::Vec3 _from, _to;
  float _length1, _height1, _length2, _height2, _dir;
};

class TWPath : public TWAction {
 public:
  using TWAction::ApplyTween;
  TWPath(float d, std::vector<engine::Vec3> points, Ease e, engine::PathType type, int32_t resolution)
      : TWAction(d, e), _points(std::move(points)), _pathType(type), _resolution(resolution < 2 ? 1 : resolution) {}
  TweenPtr ApplyTween(engine::GameObject* transform) override;  // world position
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  std::vector<engine::Vec3> _points;
  engine::PathType _pathType;
  int32_t _resolution;
};

class TWTextIntFromTo : public TWAction {
 public:
  using TWAction::ApplyTween;
  TWTextIntFromTo(float d, int64_t from, int64_t to, NumberMode mode, std::string prefix, std::string suffix, Ease e)
      : TWAction(d, e), _from(from), _to(to), _numberMode(mode), _prefix(std::move(prefix)), _suffix(std::move(suffix)) {}
  TweenPtr ApplyTween(engine::GameObject*) override { return nullptr; }
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  // The text of one step: the value formatted by the mode, with prefix and suffix when it is
  // not empty (an unknown mode gives "").
  static std::string Format(int64_t value, NumberMode mode, const std::string& prefix, const std::string& suffix);
  // The currency layer's money text (Currency.ToRateMoneyString without trimming), which that
  // layer installs; until then Currency mode shows the plain amount.
  static inline std::function<std::string(double)> currencyMoneyText;
  int64_t _from, _to;
  NumberMode _numberMode;
  std::string _prefix, _suffix;
};

class TWTextTemplateValueFromTo : public TWAction {
 public:
  using TWAction::ApplyTween;
  TWTextTemplateValueFromTo(float d, int64_t from, int64_t to, std::string key, Ease e)
      : TWAction(d, e), _from(from), _to(to), _key(std::move(key)) {}
  TweenPtr ApplyTween(engine::GameObject*) override { return nullptr; }
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  int64_t _from, _to;
  std::string _key;
};

// The authored text of a field with its template variable key set: "{key}" and
// "{key=default}" both become value.
std::string TemplateText(const std::string& authored, const std::string& key, int64_t value);

class TWNumberFromTo : public TWAction {
 public:
  using TWAction::ApplyTween;
  TWNumberFromTo(float d, float from, float to, std::function<void(float)> step, Ease e)
      : TWAction(d, e), _from(from), _to(to), _step(std::move(step)) {}
  TweenPtr ApplyTween(engine::GameObject*) override { return Build(); }
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  TweenPtr ApplyTween(engine::Collider2D*) override { return Build(); }
  TweenPtr Build() const;
  float _from, _to;
  std::function<void(float)> _step;
};

// callback after d seconds. No ease, no loops.
class TWCallback : public TWAction {
 public:
  using TWAction::ApplyTween;
  TWCallback(float d, std::function<void()> callback) : TWAction(d), _callback(std::move(callback)) {}
  TweenPtr ApplyTween(engine::GameObject*) override { return Build(); }
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  TweenPtr ApplyTween(engine::Collider2D*) override { return Build(); }
  TweenPtr Build() const;
  std::function<void()> _callback;
};

// Only inside a sequence: waits d (when above 0), then calls. No tween on its own.
class TWSeqCallback : public TWAction {
 public:
  using TWAction::ApplyTween;
  TWSeqCallback(float d, std::function<void()> callback) : TWAction(d), _callback(std::move(callback)) {}
  TweenPtr ApplyTween(engine::GameObject*) override { return nullptr; }
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  TweenPtr ApplyTween(engine::Collider2D*) override { return nullptr; }
  void ApplySequence(engine::Sequence& sequence, const TweenPtr& tween) override;
  std::function<void()> _callback;
};

class TWDelay : public TWAction {
 public:
  using TWAction::ApplyTween;
  explicit TWDelay(float d) : TWAction(d) {}
  TweenPtr ApplyTween(engine::GameObject*) override { return Build(); }
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  TweenPtr ApplyTween(engine::Collider2D*) override { return Build(); }
  TweenPtr Build() const;
  // An interval of the action's length (its own tween runs out by itself).
  void ApplySequence(engine::Sequence& sequence, const TweenPtr& tween) override;
};

class TWRemoveSelf : public TWAction {
 public:
  using TWAction::ApplyTween;
  explicit TWRemoveSelf(float d) : TWAction(d) {}
  TweenPtr ApplyTween(engine::GameObject* transform) override;  // destroys the object after d
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
};

class TWSequence : public TWAction {
 public:
  using TWAction::ApplyTween;
  explicit TWSequence(std::vector<ActionPtr> actions) : TWAction(0), _actions(std::move(actions)) {}
  TweenPtr ApplyTween(engine::GameObject* transform) override { return Build(transform); }
  TweenPtr ApplyTween(ui::GObject* uiObject) override;
  TweenPtr ApplyTween(engine::Collider2D* body) override { return Build(body); }
  template <class Target>
  TweenPtr Build(Target* target) {
    engine::SequencePtr sequence = engine::TweenManager::Sequence();
    for (const ActionPtr& action : _actions) {
      if (!action) continue;
      const TweenPtr tween = action->ApplyTween(target);
      action->ApplySequence(*sequence, tween);
    }
    sequence->SetTarget(target);
    return Finish(sequence);
  }
  std::vector<ActionPtr> _actions;
};

}  // namespace Master::tw
