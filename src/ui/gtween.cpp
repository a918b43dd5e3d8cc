/*
 * Keeps one list of tweeners and steps them by hand. The GTween factories add a tweener and return
 * it for chained settings; Update calls Advance, which moves the inner engine tween, whose Render
 * hands progress back to the tweener to interpolate, write the target and call onUpdate. Once
 * killed_ is set a tweener does no more work, and Update drops it from the list after its pass, so
 * a returned reference should not be kept beyond the tweener's life.
 */
#include "ui/gtween.h"

#include <algorithm>
#include <cmath>

#include "ui/gobject.h"

namespace ui {
namespace {

std::vector<std::shared_ptr<GTweener>>& Running() {
  static std::vector<std::shared_ptr<GTweener>> r;
  return r;
}

GTweener& NewTweener() {
  Running().push_back(std::make_shared<GTweener>());
  // The reference is to the heap object, not to the list slot, so it stays valid when the list
  // grows.
  return *Running().back();
}

}  // namespace

// The engine tween under a tweener: a Manual tween (only the tweener's Advance moves it)
// whose renders hand the eased progress to the tweener.
class GTweener::Engine final : public engine::Tween {
 public:
  explicit Engine(GTweener* owner) : Tween(false), owner_(owner) {
    SetUpdate(engine::UpdateType::Manual);
  }
  void SetLength(float seconds) { duration_ = seconds; }

 protected:
  void Render(float time, float, bool) override {
    // A zero length would divide by zero, so it counts as fully progressed; DelayedCall uses such
    // a tween.
    owner_->Render(duration_ > 0 ? time / duration_ : 1.0f);
  }

 private:
  GTweener* owner_;
};

GTweener::GTweener() : tween_(std::make_shared<Engine>(this)) {
  tween_->SetEase(engine::Ease::OutQuad);
  tween_->OnStart([this] {
    if (!killed_ && onStart_) onStart_(*this);
  });
  tween_->OnComplete([this] {
    if (killed_) return;
    // Both flags are set before the callback, so a Kill from inside it returns at once and
    // onComplete cannot run twice.
    ended_ = true;
    killed_ = true;
    if (onComplete_) onComplete_(*this);
  });
}

float GTweener::duration() const { return tween_->Duration(false); }
float GTweener::delay() const { return tween_->Delay(); }

GTweener& GTweener::SetDelay(float s) {
  tween_->SetDelay(std::max(0.0f, s));
  return *this;
}
GTweener& GTweener::SetDuration(float s) {
  tween_->SetLength(std::max(0.0f, s));
  return *this;
}
GTweener& GTweener::SetEase(engine::Ease e) {
  tween_->SetEase(e);
  return *this;
}
GTweener& GTweener::SetRepeat(int32_t times, bool yoyo) {
  // The kit counts repeats after the first play; the engine counts plays.
  tween_->SetLoops(times < 0 ? -1 : times + 1,
                   yoyo ? engine::LoopType::Yoyo : engine::LoopType::Restart);
  return *this;
}
GTweener& GTweener::SetPaused(bool p) {
  paused_ = p;
  return *this;
}
GTweener& GTweener::SetManual(bool m) {
  manual_ = m;
  return *this;
}
GTweener& GTweener::OnUpdate(std::function<void(GTweener&)> f) {
  onUpdate_ = std::move(f);
  return *this;
}
GTweener& GTweener::OnStart(std::function<void(GTweener&)> f) {
  onStart_ = std::move(f);
  return *this;
}
GTweener& GTweener::OnComplete(std::function<void(GTweener&)> f) {
  onComplete_ = std::move(f);
  return *this;
}

GTweener& GTweener::SetTarget(std::shared_ptr<GObject> target, TweenPropType prop) {
  // key_ is only compared in lookups, while the weak pointer is what reaches the object without
  // owning it. hasTarget_ tells an expired target from one that was never set.
  key_ = target.get();
  target_ = target;
  hasTarget_ = target != nullptr;
  prop_ = prop;
  return *this;
}

GTweener& GTweener::SetTarget(const void* key) {
  key_ = key;
  target_.reset();
  hasTarget_ = false;
  prop_ = TweenPropType::None;
  return *this;
}

void GTweener::Kill(bool complete) {
  if (killed_) return;
  if (complete && !ended_) {
    // The engine jumps a finite tween to its end (start, end render and completion); an
    // endless one has no end, so it is shown at its end value and completed here.
    if (tween_->Loops() >= 0) tween_->Complete();
    // If the engine's completion ran, killed_ is already set and this is skipped. Otherwise the
    // steps are made up here in the usual order: start, end render, completion.
    if (!killed_) {
      if (!tween_->HasStarted() && onStart_) onStart_(*this);
      Render(1);
      // onUpdate may have killed the tweener during Render, and then onComplete must not run.
      if (!killed_) {
        ended_ = true;
        killed_ = true;
        if (onComplete_) onComplete_(*this);
      }
    }
  }
  killed_ = true;
  tween_->Kill();
}

void GTweener::WriteTarget() {
  if (!hasTarget_ || prop_ == TweenPropType::None) return;
  // During Advance the target is held already; other writes (kill with complete) look it up.
  std::shared_ptr<GObject> held;
  GObject* t = advancing_;
  if (!t) {
    held = target_.lock();
    t = held.get();
  }
  if (!t || t->isDisposed()) return;
  const Value& v = value_;
  switch (prop_) {
    case TweenPropType::None:
      break;
    case TweenPropType::X:
      t->SetX(v[0]);
      break;
    case TweenPropType::Y:
      t->SetY(v[0]);
      break;
    case TweenPropType::XY:
      t->SetXY(v[0], v[1]);
      break;
    case TweenPropType::Width:
      t->SetWidth(v[0]);
      break;
    case TweenPropType::Height:
      t->SetHeight(v[0]);
      break;
    case TweenPropType::Size:
      t->SetSize(v[0], v[1]);
      break;
    case TweenPropType::ScaleX:
      t->SetScaleX(v[0]);
      break;
    case TweenPropType::ScaleY:
      t->SetScaleY(v[0]);
      break;
    case TweenPropType::Scale:
      t->SetScale(v[0], v[1]);
      break;
    case TweenPropType::Rotation:
      t->SetRotation(v[0]);
      break;
    case TweenPropType::Alpha:
      t->SetAlpha(v[0]);
      break;
  }
}

void GTweener::Render(float progress) {
  if (killed_) return;
  normalized_ = progress;
  for (int32_t i = 0; i < dims_; ++i) {
    const auto k = static_cast<size_t>(i);
    // From 10 to 30 at progress 0.25 this gives 15. Progress is not clamped here, so a value above
    // 1 goes past the end.
    value_[k] = start_[k] + (end_[k] - start_[k]) * progress;
  }
  // The target is written before onUpdate, so the callback sees the object already moved.
  WriteTarget();
  if (onUpdate_) onUpdate_(*this);
}

void GTweener::Advance(float dt) {
  if (killed_ || ended_ || paused_) return;
  // Holds the object through ManualUpdate, so advancing_ stays valid even if a callback drops the
  // last other reference.
  std::shared_ptr<GObject> t;
  if (hasTarget_) {
    t = target_.lock();
    if (!t || t->isDisposed()) {
      killed_ = true;  // tweens die with their object
      tween_->Kill();
      return;
    }
  }
  advancing_ = t.get();
  tween_->ManualUpdate(dt);
  advancing_ = nullptr;
}

GTweener& GTween::To(float start, float end, float duration) {
  GTweener& t = NewTweener();
  t.start_[0] = start;
  t.end_[0] = end;
  t.value_[0] = start;
  t.dims_ = 1;
  t.SetDuration(duration);
  return t;
}

GTweener& GTween::To(float sx, float sy, float ex, float ey, float duration) {
  GTweener& t = To4({sx, sy, 0, 0}, {ex, ey, 0, 0}, 2, duration);
  return t;
}

GTweener& GTween::To4(const GTweener::Value& start, const GTweener::Value& end, int32_t dims,
                      float duration) {
  GTweener& t = NewTweener();
  t.start_ = start;
  t.end_ = end;
  t.value_ = start;
  // The value arrays hold four floats; the clamp keeps Render's loop inside them.
  t.dims_ = std::clamp(dims, 1, 4);
  t.SetDuration(duration);
  return t;
}

GTweener& GTween::DelayedCall(float seconds) {
  GTweener& t = NewTweener();
  t.SetDelay(seconds);
  t.SetDuration(0);
  t.SetEase(engine::Ease::Linear);
  return t;
}

bool GTween::IsTweening(const void* target, TweenPropType prop) {
  return GetTween(target, prop) != nullptr;
}

GTweener* GTween::GetTween(const void* target, TweenPropType prop) {
  if (!target) return nullptr;
  // Killed tweeners can stay listed until Update ends, so they are skipped. None matches any
  // property, and the earliest match is returned.
  for (auto& t : Running())
    if (!t->killed_ && t->key_ == target && (prop == TweenPropType::None || t->prop_ == prop))
      return t.get();
  return nullptr;
}

void GTween::Kill(const void* target, bool complete, TweenPropType prop) {
  if (!target) return;
  // Completion callbacks may add tweeners and move the list's storage, so the loop runs over a
  // copy, which also keeps each tweener alive. Those added meanwhile are not killed.
  const auto snapshot = Running();
  for (auto& t : snapshot)
    if (!t->killed_ && t->key_ == target && (prop == TweenPropType::None || t->prop_ == prop))
      t->Kill(complete);
}

void GTween::Update(float dt) {
  // Tweeners made during the update start next frame; the running list may grow meanwhile.
  const size_t n = Running().size();
  // The second bound covers a callback that calls Clear and empties the list. The local shared_ptr
  // keeps the current tweener alive in that case.
  for (size_t i = 0; i < n && i < Running().size(); ++i) {
    std::shared_ptr<GTweener> t = Running()[i];
    if (!t->manual_) t->Advance(dt);
  }
  std::erase_if(Running(), [](const std::shared_ptr<GTweener>& t) { return t->killed_; });
}

// Paused and manual tweeners count too.
int32_t GTween::runningCount() {
  int32_t n = 0;
  for (auto& t : Running())
    if (!t->killed_) ++n;
  return n;
}

void GTween::Clear() {
  for (auto& t : Running()) {
    // Set first, so the start and complete hooks do nothing from here on.
    t->killed_ = true;
    t->tween_->Kill();
  }
  Running().clear();
}

}  // namespace ui
