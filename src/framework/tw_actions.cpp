/*
 * Turns the action descriptions into engine tweens for scene objects, and holds the curve and
 * number-text helpers they need. A transform action's ApplyTween wraps the object in a handle,
 * asks TweenManager for a tween whose callbacks look that handle up on each use, sets the target
 * and passes the result through Finish for ease, loops and delay. Inside a sequence,
 * TWSequence::Build calls ApplyTween and then ApplySequence on each child, so an action may
 * replace its built tween with an interval or a callback. A null tween means the action has
 * nothing to run on that target.
 */
#include "framework/tw_actions.h"

#include <cmath>

#include "engine/world.h"
#include "framework/util.h"

namespace Master::tw {
namespace {

using engine::GameObject;
using engine::Handle;
using engine::TweenManager;
using engine::Vec2;
using engine::Vec3;

// Returns a reference so that one helper serves both reading and writing a component.
float& AxisOf(Vec3& v, Axis axis) { return axis == Axis::X ? v.x : (axis == Axis::Y ? v.y : v.z); }

// A getter and a setter of a transform property that read a default and write nothing once
// the object is gone.
template <class T, class Get, class Set>
std::shared_ptr<engine::ValueTweener<T>> TransformTween(GameObject* target, Get get, Set set, T end, float d) {
  Handle<GameObject> h = target;
  return TweenManager::To<T>(
      [h, get]() -> T {
        GameObject* o = h.Get();
        return o ? get(*o) : T{};
      },
      [h, set](T v) {
        if (GameObject* o = h.Get()) set(*o, v);
      },
      end, d);
}

}  // namespace

// The body is not read; the tween still takes the action's ease, loops and delay.
TweenPtr TWAction::ApplyTween(engine::Collider2D*) { return Finish(TweenManager::Empty(_duration)); }

// A null tween is skipped and takes no time: a 2 second text counter in a scene object's sequence
// adds no 2 second gap.
void TWAction::ApplySequence(engine::Sequence& sequence, const TweenPtr& tween) {
  if (tween) sequence.Append(tween);
}

// Null passes through, so callers need not test the engine's result. The delay is applied in every
// case; a caller that passes false for ease or loops makes SetEase or SetLoop have no effect on
// its action.
TweenPtr TWAction::Finish(TweenPtr tween, bool withEase, bool withLoops) const {
  if (!tween) return nullptr;
  if (withEase) tween->SetEase(_ease);
  if (withLoops) tween->SetLoops(_loop);
  tween->SetDelay(_delay);
  return tween;
}

TweenPtr TWMoveTo::ApplyTween(GameObject* transform) {
  if (!transform) return nullptr;
  Vec3 end = _to;
  if (!_hasZ) {
    // x and y only: z stays where it is when the tween starts.
    auto t = TransformTween<Vec2>(
        transform, [](const GameObject& o) { return o.localPosition.xy(); },
        [](GameObject& o, Vec2 v) { o.localPosition = {v.x, v.y, o.localPosition.z}; }, Vec2{end.x, end.y},
        _duration);
    // TWMoveBy arrives here with _relative true, and _to is then an offset: from (5, 2), a move by
    // (3, 0) ends at (8, 2).
    t->SetRelative(_relative);
    t->SetTarget(transform);
    return Finish(t);
  }
  auto t = TransformTween<Vec3>(
      transform, [](const GameObject& o) { return o.localPosition; },
      [](GameObject& o, Vec3 v) { o.localPosition = v; }, end, _duration);
  t->SetRelative(_relative);
  t->SetTarget(transform);
  return Finish(t);
}

TweenPtr TWMoveAxisTo::ApplyTween(GameObject* transform) {
  if (!transform) return nullptr;
  const Axis axis = _axis;
  // The getter works on a copy because AxisOf needs a mutable vector and the object is const here.
  // The setter touches one component only, so tweens on different axes can run on the same object
  // together.
  auto t = TransformTween<float>(
      transform, [axis](const GameObject& o) { Vec3 p = o.localPosition; return AxisOf(p, axis); },
      [axis](GameObject& o, float v) { AxisOf(o.localPosition, axis) = v; }, _value, _duration);
  t->SetRelative(_relative);
  t->SetTarget(transform);
  return Finish(t);
}

TweenPtr TWScaleTo::ApplyTween(GameObject* transform) {
  if (!transform) return nullptr;
  auto t = TransformTween<Vec2>(
      transform, [](const GameObject& o) { return o.localScale; },
      [](GameObject& o, Vec2 v) { o.localScale = v; }, Vec2{_to.x, _to.y}, _duration);
  t->SetRelative(_relative);
  t->SetTarget(transform);
  return Finish(t);
}

TweenPtr TWRotateTo::ApplyTween(GameObject* transform) {
  if (!transform) return nullptr;
  // An empty tween rather than null keeps the time slot; with null, the later steps of a sequence
  // would start early.
  if (_axis != Axis::Z) {
    // Scene objects turn in the plane only: nothing to turn about x or y.
    auto t = TweenManager::Empty(_duration);
    t->SetTarget(transform);
    return Finish(t);
  }
  auto t = TransformTween<float>(
      transform, [](const GameObject& o) { return o.localRotation; },
      [](GameObject& o, float v) { o.localRotation = v; }, _value, _duration);
  t->SetRelative(_relative);
  t->SetTarget(transform);
  return Finish(t);
}

TweenPtr TWAlphaTo::ApplyTween(GameObject* transform) {
  auto t = TweenManager::To<float>([] { return 0.0f; }, [](float) {}, _alpha, _duration);
  t->SetTarget(transform);
  return Finish(t);
}

TweenPtr TWShake::ApplyTween(GameObject* transform) {
  if (!transform) return nullptr;
  Handle<GameObject> h = transform;
  auto t = TweenManager::Shake(
      [h] { return h ? h->localPosition : Vec3{}; },
      [h](Vec3 p) {
        if (GameObject* o = h.Get()) o->localPosition = p;
      },
      _duration, Vec3{_strength, _strength, _strength}, kVibrato, kRandomness, true);
  t->SetTarget(transform);
  return Finish(t);
}

Vec2 TWBezierFromTo::BezierPoint(Vec2 from, Vec2 to, double length1, double height1, double length2,
                                 double height2, double dir, double t) {
  const double s = dir >= 0 ? 1.0 : -1.0;
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  // The normal is the direction turned a quarter turn and left unnormalized, which is what makes
  // the heights scale with distance.
  const double nx = -dy;
  const double ny = dx;
  const double c1x = from.x + length1 * dx + s * height1 * nx;
  const double c1y = from.y + length1 * dy + s * height1 * ny;
  const double c2x = from.x + length2 * dx + s * height2 * nx;
  const double c2y = from.y + length2 * dy + s * height2 * ny;
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
  return {static_cast<float>(a * from.x + b * c1x + c * c2x + d * to.x),
          static_cast<float>(a * from.y + b * c1y + c * c2y + d * to.y)};
}

Vec3 TWBezierFromToXZY::BezierPoint(Vec3 from, Vec3 to, double length1, double height1, double length2,
                                    double height2, double dir, double t) {
  const double s = dir >= 0 ? 1.0 : -1.0;
  const double d[3] = {static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y,
                       static_cast<double>(to.z) - from.z};
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // The part of world up perpendicular to the direction (world x when they are parallel).
  double n[3] = {0, 1, 0};
  // Equal end points would divide by zero. Skipping this leaves len at 0, so every offset below
  // vanishes and the result stays at the start point.
  if (len > 0) {
    // Subtracts from world up its share along the direction. For d = (3, 4, 0), len is 5 and along
    // 0.8, so n = (-0.48, 0.36, 0) with length 0.6.
    const double along = d[1] / len;
    n[0] = -along * d[0] / len;
    n[1] = 1 - along * d[1] / len;
    n[2] = -along * d[2] / len;
  }
  double nlen = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A vertical path leaves almost nothing of n, and dividing by that length would give a
  // meaningless normal.
  if (nlen < 1e-9) {
    n[0] = 1, n[1] = 0, n[2] = 0;
    nlen = 1;
  }
  const double p0[3] = {from.x, from.y, from.z};
  const double p3[3] = {to.x, to.y, to.z};
  double out[3];
  const double u = 1 - t;
  for (int i = 0; i < 3; ++i) {
    // Normalized, then stretched to the travel distance, so heights mean the same as in the 2D
    // curve: the example above becomes (-4, 3, 0).
    const double ni = n[i] / nlen * len;
    const double c1 = p0[i] + length1 * d[i] + s * height1 * ni;
    const double c2 = p0[i] + length2 * d[i] + s * height2 * ni;
    out[i] = u * u * u * p0[i] + 3 * t * u * u * c1 + 3 * t * t * u * c2 + t * t * t * p3[i];
  }
  return {static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2])};
}

TweenPtr TWBezierFromToXZY::ApplyTween(GameObject* transform) {
  if (!transform) return nullptr;
  Handle<GameObject> h = transform;
  const Vec3 from = _from, to = _to;
  // Copied by value, so the running tween depends neither on the action's lifetime nor on later
  // changes to it.
  const double l1 = _length1, h1 = _height1, l2 = _length2, h2 = _height2, dir = _dir;
  // Each step is computed from the stored end points, not from where the object stands, so the
  // jump begins at _from.
  auto t = TweenManager::Virtual(_duration, [h, from, to, l1, h1, l2, h2, dir](float p) {
    if (GameObject* o = h.Get()) o->localPosition = BezierPoint(from, to, l1, h1, l2, h2, dir, p);
  });
  t->SetTarget(transform);
  return Finish(t, true, false);
}

TweenPtr TWPath::ApplyTween(GameObject* transform) {
  if (!transform) return nullptr;
  Handle<GameObject> h = transform;
  // Reads and writes the world position, unlike the moves above, which use localPosition; the two
  // differ under a parent.
  auto t = TweenManager::Path(
      [h] { return h ? h->position() : Vec3{}; },
      [h](Vec3 p) {
        if (GameObject* o = h.Get()) o->SetPosition(p);
      },
      _points, _duration, _pathType, _resolution);
  t->SetTarget(transform);
  return Finish(t);
}

std::string TWTextIntFromTo::Format(int64_t value, NumberMode mode, const std::string& prefix,
                                    const std::string& suffix) {
  std::string text;
  switch (mode) {
    case NumberMode::Normal: text = std::to_string(value); break;
    case NumberMode::KMBT: text = Util::ToKMBTUnitString(value); break;
    // The value counts ten-thousandths: 12345 is shown as the amount 1.2345. The hook is tested on
    // each call, so installing it later takes effect at the next step.
    case NumberMode::Currency:
      // The currency layer's money text of value / 10000 (not built yet): the plain amount
      // with up to four decimals until it is.
      text = currencyMoneyText ? currencyMoneyText(static_cast<double>(value) / 10000.0)
                               : Util::NumberToString(static_cast<double>(value) / 10000.0, 4, true);
      break;
    case NumberMode::Thousand: text = Util::ToThousandsString(value); break;
    case NumberMode::ThousandAtom: text = Util::ToThousandAtomString(value, 3); break;
    default: return {};
  }
  // Keeps a prefix or suffix from appearing without a number.
  if (text.empty()) return text;
  return prefix + text + suffix;
}

TweenPtr TWNumberFromTo::Build() const {
  // The callback is copied into the tween, which may outlive this action. It is tested before each
  // call because calling an empty std::function throws.
  auto step = _step;
  auto t = TweenManager::To<float>([from = _from] { return from; },
                                   [step](float v) {
                                     if (step) step(v);
                                   },
                                   _to, _duration);
  return Finish(t);
}

// The callback hangs on completion, so a tween killed early does not call it.
TweenPtr TWCallback::Build() const {
  auto t = TweenManager::Empty(_duration);
  t->OnComplete(_callback);
  return Finish(t, false, false);
}

// The interval must go in before the callback, or the call would come at the start of the wait.
// The tween argument is unused.
void TWSeqCallback::ApplySequence(engine::Sequence& sequence, const TweenPtr&) {
  if (_duration > 0) sequence.AppendInterval(_duration);
  sequence.AppendCallback(_callback);
}

TweenPtr TWDelay::Build() const { return Finish(TweenManager::Empty(_duration), false, false); }

void TWDelay::ApplySequence(engine::Sequence& sequence, const TweenPtr&) { sequence.AppendInterval(_duration); }

TweenPtr TWRemoveSelf::ApplyTween(GameObject* transform) {
  if (!transform) return nullptr;
  Handle<GameObject> h = transform;
  auto t = TweenManager::Empty(_duration);
  // The object is looked up again at completion; if it is already gone or belongs to no world,
  // nothing happens.
  t->OnComplete([h] {
    if (GameObject* o = h.Get())
      if (engine::World* w = o->world()) w->Destroy(o);
  });
  t->SetTarget(transform);
  return Finish(t, false, false);
}

}  // namespace Master::tw
