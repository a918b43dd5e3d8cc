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
  return *Running().back();
}

}  // namespace

GTweener& GTweener::SetDelay(float s) {
  delay_ = std::max(0.0f, s);
  return *this;
}
GTweener& GTweener::SetDuration(float s) {
  duration_ = std::max(0.0f, s);
  return *this;
}
GTweener& GTweener::SetEase(EaseType e) {
  ease_ = e;
  return *this;
}
GTweener& GTweener::SetRepeat(int32_t times, bool yoyo) {
  repeat_ = times;
  yoyo_ = yoyo;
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
    if (!started_) {
      started_ = true;
      if (onStart_) onStart_(*this);
    }
    ended_ = true;
    normalized_ = 1;
    const bool reversed = yoyo_ && repeat_ > 0 && repeat_ % 2 == 1;
    value_ = reversed ? start_ : end_;
    WriteTarget();
    if (onUpdate_) onUpdate_(*this);
    killed_ = true;
    if (onComplete_) onComplete_(*this);
    return;
  }
  killed_ = true;
}

void GTweener::WriteTarget() {
  if (!hasTarget_ || prop_ == TweenPropType::None) return;
  auto t = target_.lock();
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

void GTweener::Apply() {
  for (int32_t i = 0; i < dims_; ++i) {
    const auto k = static_cast<size_t>(i);
    value_[k] = start_[k] + (end_[k] - start_[k]) * Evaluate(ease_, normalized_);
  }
  WriteTarget();
  if (onUpdate_) onUpdate_(*this);
}

void GTweener::Advance(float dt) {
  if (killed_ || ended_ || paused_) return;
  if (hasTarget_) {
    auto t = target_.lock();
    if (!t || t->isDisposed()) {
      killed_ = true;  // tweens die with their object
      return;
    }
  }
  elapsed_ += dt;
  if (elapsed_ < delay_) return;
  if (!started_) {
    started_ = true;
    if (onStart_) onStart_(*this);
    if (killed_) return;
  }
  const float t = elapsed_ - delay_;
  bool done = false;
  int32_t round = 0;
  float inRound;
  if (duration_ <= 0) {
    inRound = 1;
    done = true;
    round = std::max(0, repeat_);
  } else {
    round = static_cast<int32_t>(std::floor(t / duration_));
    inRound = t - static_cast<float>(round) * duration_;
    if (repeat_ >= 0 && round > repeat_) {
      done = true;
      round = repeat_;
      inRound = duration_;
    }
    inRound /= duration_;
  }
  const bool reversed = yoyo_ && round % 2 == 1;
  normalized_ = reversed ? 1 - inRound : inRound;
  if (done) normalized_ = reversed ? 0 : 1;
  Apply();
  if (done && !killed_) {
    ended_ = true;
    killed_ = true;
    if (onComplete_) onComplete_(*this);
  }
}

GTweener& GTween::To(float start, float end, float duration) {
  GTweener& t = NewTweener();
  t.start_[0] = start;
  t.end_[0] = end;
  t.value_[0] = start;
  t.dims_ = 1;
  t.duration_ = duration;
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
  t.dims_ = std::clamp(dims, 1, 4);
  t.duration_ = duration;
  return t;
}

GTweener& GTween::DelayedCall(float seconds) {
  GTweener& t = NewTweener();
  t.delay_ = seconds;
  t.duration_ = 0;
  t.ease_ = EaseType::Linear;
  return t;
}

bool GTween::IsTweening(const void* target, TweenPropType prop) {
  return GetTween(target, prop) != nullptr;
}

GTweener* GTween::GetTween(const void* target, TweenPropType prop) {
  if (!target) return nullptr;
  for (auto& t : Running())
    if (!t->killed_ && t->key_ == target && (prop == TweenPropType::None || t->prop_ == prop))
      return t.get();
  return nullptr;
}

void GTween::Kill(const void* target, bool complete, TweenPropType prop) {
  if (!target) return;
  const auto snapshot = Running();
  for (auto& t : snapshot)
    if (!t->killed_ && t->key_ == target && (prop == TweenPropType::None || t->prop_ == prop))
      t->Kill(complete);
}

void GTween::Update(float dt) {
  // Tweeners made during the update start next frame; the running list may grow meanwhile.
  const size_t n = Running().size();
  for (size_t i = 0; i < n && i < Running().size(); ++i) {
    std::shared_ptr<GTweener> t = Running()[i];
    if (!t->manual_) t->Advance(dt);
  }
  std::erase_if(Running(), [](const std::shared_ptr<GTweener>& t) { return t->killed_; });
}

int32_t GTween::runningCount() {
  int32_t n = 0;
  for (auto& t : Running())
    if (!t->killed_) ++n;
  return n;
}

void GTween::Clear() {
  for (auto& t : Running()) t->killed_ = true;
  Running().clear();
}

}  // namespace ui
