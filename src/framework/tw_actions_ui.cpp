// The UI-object forms of the tw actions. The kit's objects are 2D: a z given to a move is
// not theirs, and they turn in the plane only. Every setter writes only while its object is
// alive and not disposed.
#include <memory>

#include "framework/tw_actions.h"
#include "ui/gtext_field.h"

namespace Master::tw {
namespace {

using engine::TweenManager;
using engine::Vec2;
using engine::Vec3;
using ui::GObject;

// Builds a tween that reads and writes one value of a UI object through get and set. Both lambdas
// hold a weak pointer and lock it on each call, so a running tween neither keeps the object alive
// nor touches it after disposal; a lost object reads as T{}.
template <class T, class Get, class Set>
std::shared_ptr<engine::ValueTweener<T>> UiTween(GObject* target, Get get, Set set, T end, float d) {
  std::weak_ptr<GObject> weak = target->weak_from_this();
  auto tween = TweenManager::To<T>(
      [weak, get]() -> T {
        const auto o = weak.lock();
        return o && !o->isDisposed() ? get(*o) : T{};
      },
      [weak, set](T v) {
        const auto o = weak.lock();
        if (o && !o->isDisposed()) set(*o, v);
      },
      end, d);
  tween->SetTarget(target);
  return tween;
}

// Adapter for the Vec3 based Shake and Path tweens; p.z is dropped. The weak pointer lets the
// tween outlive the object.
std::function<void(Vec3)> XYSetter(GObject* target) {
  std::weak_ptr<GObject> weak = target->weak_from_this();
  return [weak](Vec3 p) {
    const auto o = weak.lock();
    if (o && !o->isDisposed()) o->SetXY(p.x, p.y);
  };
}

std::function<Vec3()> XYGetter(GObject* target) {
  std::weak_ptr<GObject> weak = target->weak_from_this();
  return [weak] {
    const auto o = weak.lock();
    return o ? Vec3{o->x(), o->y(), 0} : Vec3{};
  };
}

// An empty tween that just takes up time. The move along z and the relative turn about x or y
// return it in place of null, so they still last d seconds.
TweenPtr Timing(GObject* target, float d) {
  TweenPtr t = TweenManager::Empty(d);
  t->SetTarget(target);
  return t;
}

// The authored text with the variable replaced: "{key}" and "{key=default}" both take value.
std::string WithVar(std::string text, const std::string& key, const std::string& value) {
  // Trace: with key n and value 25, "Win {n=0}!" matches at 4, after is 6 and close is 8, so five
  // characters are replaced, giving "Win 25!". The search resumes at 6, behind the inserted value,
  // so a value that itself contains the placeholder is not replaced again.
  for (size_t at = 0; (at = text.find('{' + key, at)) != std::string::npos;) {
    const size_t after = at + 1 + key.size();
    // The search hits longer names too: key n also finds "{name}". The character right after the
    // key decides whether it is the same variable.
    if (after >= text.size() || (text[after] != '}' && text[after] != '=')) {
      at = after;
      continue;
    }
    const size_t close = text.find('}', after);
    // A placeholder with no closing brace stays as it is, and so does the text after it.
    if (close == std::string::npos) break;
    text.replace(at, close - at + 1, value);
    at += value.size();
  }
  return text;
}

}  // namespace

TweenPtr TWMoveTo::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  auto t = UiTween<Vec2>(
      o, [](const GObject& g) { return g.xy(); }, [](GObject& g, Vec2 v) { g.SetXY(v.x, v.y); }, Vec2{_to.x, _to.y},
      _duration);
  t->SetRelative(_relative);
  return Finish(t);
}

TweenPtr TWMoveAxisTo::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  if (_axis == Axis::Z) return Finish(Timing(o, _duration));
  const bool isX = _axis == Axis::X;
  auto t = UiTween<float>(
      o, [isX](const GObject& g) { return isX ? g.x() : g.y(); },
      [isX](GObject& g, float v) { isX ? g.SetX(v) : g.SetY(v); }, _value, _duration);
  t->SetRelative(_relative);
  return Finish(t);
}

TweenPtr TWScaleTo::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  auto t = UiTween<Vec2>(
      o, [](const GObject& g) { return Vec2{g.scaleX(), g.scaleY()}; },
      [](GObject& g, Vec2 v) { g.SetScale(v.x, v.y); }, Vec2{_to.x, _to.y}, _duration);
  t->SetRelative(_relative);
  return Finish(t);
}

TweenPtr TWRotateTo::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  if (_axis != Axis::Z) {
    if (!_relative) return nullptr;  // turning a UI object to an angle about x or y is not supported
    return Finish(Timing(o, _duration));
  }
  auto t = UiTween<float>(
      o, [](const GObject& g) { return g.rotation(); }, [](GObject& g, float v) { g.SetRotation(v); }, _value,
      _duration);
  t->SetRelative(_relative);
  return Finish(t);
}

TweenPtr TWAlphaTo::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  return Finish(UiTween<float>(
      o, [](const GObject& g) { return g.alpha(); }, [](GObject& g, float v) { g.SetAlpha(v); }, _alpha, _duration));
}

TweenPtr TWShake::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  TweenPtr t = TweenManager::Shake(XYGetter(o), XYSetter(o), _duration, Vec3{_strength, _strength, 0}, kVibrato,
                                   kRandomness, true);
  t->SetTarget(o);
  return Finish(t);
}

TweenPtr TWBezierFromTo::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  std::weak_ptr<GObject> weak = o->weak_from_this();
  // The fields are copied because the lambda runs later; it does not capture this, so the action
  // itself need not outlive the call.
  const Vec2 from = _from, to = _to;
  const double l1 = _length1, h1 = _height1, l2 = _length2, h2 = _height2, dir = _dir;
  TweenPtr t = TweenManager::Virtual(_duration, [weak, from, to, l1, h1, l2, h2, dir](float p) {
    const auto g = weak.lock();
    if (!g || g->isDisposed()) return;
    const Vec2 at = BezierPoint(from, to, l1, h1, l2, h2, dir, p);
    g->SetXY(at.x, at.y);
  });
  t->SetTarget(o);
  return Finish(t, true, false);
}

// There is no UI form of this action, so the caller gets null and has to allow for it.
TweenPtr TWBezierFromToXZY::ApplyTween(GObject*) { return nullptr; }

TweenPtr TWPath::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  TweenPtr t = TweenManager::Path(XYGetter(o), XYSetter(o), _points, _duration, _pathType, _resolution);
  t->SetTarget(o);
  return Finish(t);
}

TweenPtr TWTextIntFromTo::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  const NumberMode mode = _numberMode;
  const std::string prefix = _prefix, suffix = _suffix;
  auto t = UiTween<int64_t>(
      o, [](const GObject&) { return int64_t{0}; },
      [mode, prefix, suffix](GObject& g, int64_t v) { g.SetText(Format(v, mode, prefix, suffix)); }, _to, _duration);
  // The getter above returns a fixed 0, since the shown text is not parsed back into a number; the
  // start value has to come from here.
  t->From(_from);
  return Finish(t);
}

TweenPtr TWTextTemplateValueFromTo::ApplyTween(GObject* o) {
  // This form reads designText and so needs a text field; any other object gets null.
  auto* field = o ? o->As<ui::GTextField>() : nullptr;
  if (!field || field->isDisposed()) return nullptr;
  const std::string key = _key;
  auto t = UiTween<int64_t>(
      o, [](const GObject&) { return int64_t{0}; },
      [key](GObject& g, int64_t v) {
        auto* f = g.As<ui::GTextField>();
        // Each update starts again from designText where there is one: the text written by the
        // last update has its placeholder already replaced by a number.
        const std::string authored = f->designText.empty() ? f->text() : f->designText;
        f->SetText(WithVar(authored, key, std::to_string(v)));
      },
      _to, _duration);
  t->From(_from);
  return Finish(t);
}

// Gives other code the same substitution as the tween, so that a caller can show the first value
// before the tween runs.
std::string TemplateText(const std::string& authored, const std::string& key, int64_t value) {
  return WithVar(authored, key, std::to_string(value));
}

// Build needs no object here; SetTarget is what ties the tween to o. The callback and delay forms
// below work the same way.
TweenPtr TWNumberFromTo::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  TweenPtr t = Build();
  t->SetTarget(o);
  return t;
}

TweenPtr TWCallback::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  TweenPtr t = Build();
  t->SetTarget(o);
  return t;
}

TweenPtr TWSeqCallback::ApplyTween(GObject*) { return nullptr; }

TweenPtr TWDelay::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  TweenPtr t = Build();
  t->SetTarget(o);
  return t;
}

TweenPtr TWRemoveSelf::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  std::weak_ptr<GObject> weak = o->weak_from_this();
  TweenPtr t = TweenManager::Empty(_duration);
  // Disposal waits for completion. The object may be gone by then, hence the weak pointer and the
  // second check.
  t->OnComplete([weak] {
    if (const auto g = weak.lock(); g && !g->isDisposed()) g->Dispose();
  });
  t->SetTarget(o);
  return Finish(t, false, false);
}

TweenPtr TWSequence::ApplyTween(GObject* o) {
  if (!o || o->isDisposed()) return nullptr;
  return Build(o);
}

}  // namespace Master::tw
