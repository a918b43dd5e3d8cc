/*
 * Plays tweens by moving a position along all their loops and rendering the state there. Advance
 * uses up the delay, then GotoFull, which Goto and Complete also reach, starts the tween if
 * needed, splits the move at loop boundaries, and runs the callbacks. RenderLoop turns a position
 * within a loop into eased time for the virtual Render. A Sequence is itself a tween whose Render
 * drives its children through their own GotoFull. User callbacks may kill the tween, so active_ is
 * tested again after them before any more work is done.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/log.h"
#include "engine/tween_manager.h"

namespace engine {
namespace {

// Runs a callback through a copy, so the callback may replace or clear itself.
void Fire(const Tween::Callback& callback) {
  if (!callback) return;
  const Tween::Callback copy = callback;
  copy();
}

// More loops than this crossed in one step are skipped to the last one (a tiny loop under a
// long frame must not stall it); their step callbacks are not run.
constexpr int32_t kMaxLoopsPerStep = 1000;

}  // namespace

Tween::Tween(bool isSequence) : isSequence_(isSequence) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetLoops(int32_t loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max<int32_t>(1, loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = seconds > 0 ? seconds : 0;
  // A delay set after the start is stored but holds nothing back, since the wait is already over.
  if (!started_) {
    elapsedDelay_ = 0;
    delayComplete_ = delay_ <= 0;
  }
  return *this;
}

Tween& Tween::SetUpdate(UpdateType type) {
  updateType_ = type;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  target_ = target;
  return *this;
}

Tween& Tween::OnStart(Callback callback) {
  onStart_ = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return *this;
}
Tween& Tween::OnStepComplete(Callback callback) {
  onStepComplete_ = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(Callback callback) {
  onKill_ = std::move(callback);
  return *this;
}

void Tween::ClearCallbacks() {
  onComplete_ = nullptr;
  onKill_ = nullptr;
}

double Tween::TotalDuration() const {
  // Infinity lets GotoFull clamp to the total without a special case for endless loops.
  return loops_ < 0 ? std::numeric_limits<double>::infinity()
                    : static_cast<double>(duration_) * loops_;
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return duration_;
  return loops_ < 0 ? -1.0f : duration_ * static_cast<float>(loops_);
}

int32_t Tween::LoopIndex(double at) const {
  if (duration_ <= 0 || at <= 0) return 0;
  double loop = std::floor(at / duration_);
  // The very end belongs to the last loop, not to one past it. With duration 2 and 3 loops,
  // position 6 gives 3, clamped to 2, so the last loop is shown at its end. The cap below keeps
  // endless loops within int32_t.
  if (loops_ >= 0 && loop >= loops_) loop = loops_ - 1;
  return static_cast<int32_t>(std::min(loop, 2.0e9));
}

float Tween::Elapsed(bool includeLoops) const {
  if (includeLoops) return static_cast<float>(elapsed_);
  return static_cast<float>(elapsed_ - static_cast<double>(LoopIndex(elapsed_)) * duration_);
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (nested_) {
    Debug::LogWarning("Tween: a tween inside a sequence cannot be killed on its own");
    return;
  }
  if (complete) Complete();
  if (!active_) return;  // completion killed it already (auto-kill)
  MarkKilled();
}

void Tween::MarkKilled() {
  // Cleared before any callback runs, so a Kill from inside OnKill returns at once.
  active_ = false;
  if (managed_) TweenManager::Counted(isSequence_, -1);
  KillNested();
  // Moved out first, so it runs once and may set or clear onKill_ while running.
  Callback onKill = std::move(onKill_);
  onKill_ = nullptr;
  if (onKill) onKill();
}

void Tween::Complete(bool withCallbacks) {
  if (!active_ || nested_ || loops_ < 0) return;
  delayComplete_ = true;
  elapsedDelay_ = delay_;
  GotoFull(TotalDuration(), withCallbacks);
}

void Tween::Goto(float position, bool andPlay) {
  if (!active_ || nested_) return;
  delayComplete_ = true;
  elapsedDelay_ = delay_;
  playing_ = andPlay;
  // A position behind the current one is a rewind, which runs no sequence callbacks.
  GotoFull(position, position >= elapsed_);
}

void Tween::ManualUpdate(float dt) {
  if (!active_ || nested_ || !playing_) return;
  Advance(dt);
}

void Tween::Advance(float dt) {
  if (!(dt >= 0)) dt = 0;  // negative or NaN frames do not run time backwards
  if (!delayComplete_) {
    elapsedDelay_ += dt;
    if (elapsedDelay_ < delay_) return;
    // Time left over after the delay goes into play. With delay 0.5, 0.4 already waited and dt
    // 0.25, play moves by 0.15.
    dt = elapsedDelay_ - delay_;
    elapsedDelay_ = delay_;
    delayComplete_ = true;
  }
  if (complete_) return;
  GotoFull(elapsed_ + dt, true);
}

// Positions here are seconds within one loop, and prevPos -1 means the loop has not been rendered
// yet. Odd yoyo loops are mirrored: with duration 2, position 0.5 becomes 1.5 and a fresh loop
// comes from 2, so Render sees time running backwards.
void Tween::RenderLoop(int32_t loop, double prevPos, double pos, bool withCallbacks) {
  const bool reversed = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  double a = prevPos;
  double b = pos;
  if (reversed) {
    b = duration_ - pos;
    a = prevPos < 0 ? duration_ : duration_ - prevPos;
  }
  const auto eased = [this](double at) -> float {
    // The -1 marker must bypass the ease, or Render could not tell a loop's start from time 0.
    if (at < 0) return -1.0f;
    if (duration_ <= 0) return 0.0f;
    return EaseEvaluate(ease_, static_cast<float>(at / duration_)) * duration_;
  };
  rendered_ = true;
  Render(eased(b), eased(a), withCallbacks);
}

void Tween::GotoFull(double to, bool withCallbacks) {
  if (!active_) return;
  if (!started_) {
    // Set before the callback, so a Goto from OnStart does not start the tween a second time.
    started_ = true;
    Startup();
    Fire(onStart_);
    if (!active_) return;
  }
  const double total = TotalDuration();
  if (!(to >= 0)) to = 0;
  if (to > total) to = total;
  // A completed tween that was kept alive does not repeat its completion callbacks.
  if (complete_ && to >= total) return;
  const double from = elapsed_;
  const bool first = !rendered_;
  // Stored before rendering, so callbacks that read Elapsed see the new position.
  elapsed_ = to;

  if (duration_ <= 0) {
    // An instant tween: one render per step; endless ones count a loop per step.
    RenderLoop(0, first ? -1 : 0, 0, withCallbacks);
    if (!active_) return;
    Fire(onUpdate_);
    if (!active_) return;
    if (loops_ < 0) {
      ++completedLoops_;
      Fire(onStepComplete_);
      return;
    }
  } else if (to >= from) {
    int32_t fromLoop = LoopIndex(from);
    const int32_t toLoop = LoopIndex(to);
    // On the first render -1 lets a sequence callback placed at time 0 run, since callbacks need a
    // start greater than prevTime.
    double prevPos = first ? -1 : from - static_cast<double>(fromLoop) * duration_;
    if (toLoop - fromLoop > kMaxLoopsPerStep) {
      fromLoop = toLoop - 1;
      prevPos = -1;
    }
    // Finishes each loop that is crossed, then renders the one landed in. With duration 1 and 3
    // loops, going from 0.5 to 2.25 renders loop 0 from 0.5 to 1, loop 1 from its start to 1, and
    // loop 2 from its start to 0.25.
    for (int32_t loop = fromLoop; loop < toLoop; ++loop) {
      RenderLoop(loop, prevPos, duration_, withCallbacks);
      if (!active_) return;
      completedLoops_ = loop + 1;
      Fire(onStepComplete_);
      if (!active_) return;
      prevPos = -1;
    }
    RenderLoop(toLoop, prevPos, to - static_cast<double>(toLoop) * duration_, withCallbacks);
    if (!active_) return;
    Fire(onUpdate_);
    if (!active_) return;
  } else {
    // Backward jump: states only, no callbacks on the way.
    const int32_t fromLoop = LoopIndex(from);
    const int32_t toLoop = LoopIndex(to);
    // Landing in an earlier loop counts as coming from that loop's end, so the rewind covers
    // everything after the target.
    const double prevPos =
        toLoop == fromLoop ? from - static_cast<double>(fromLoop) * duration_ : duration_;
    complete_ = false;
    completedLoops_ = toLoop;
    RenderLoop(toLoop, prevPos, to - static_cast<double>(toLoop) * duration_, false);
    if (!active_) return;
    Fire(onUpdate_);
    if (!active_) return;
  }

  // The final loop's step callback runs here, because the loop above stops before toLoop.
  if (loops_ >= 0 && to >= total) {
    completedLoops_ = loops_;
    complete_ = true;
    Fire(onStepComplete_);
    if (!active_) return;
    Fire(onComplete_);
    if (!active_) return;
    // Nested tweens stay alive after completing, as their sequence may loop or rewind and play
    // them again.
    if (autoKill_ && !nested_) MarkKilled();
  }
}

// ---- Sequence ----

bool Sequence::Place(float at, const TweenPtr& tween) {
  const char* refused = nullptr;
  // The null test must come first, as the later ones read the tween.
  if (!tween)
    refused = "no tween";
  else if (tween.get() == this)
    refused = "a sequence cannot hold itself";
  else if (!tween->active_)
    refused = "the tween was killed";
  else if (tween->nested_)
    refused = "the tween is in a sequence already";
  else if (tween->started_)
    refused = "the tween has started";
  else if (HasStarted())
    refused = "the sequence has started";
  if (refused) {
    Debug::LogWarning(std::string("Sequence: tween not added: ") + refused);
    return false;
  }
  if (tween->loops_ < 0) {
    Debug::LogWarning("Sequence: endless loops are not possible inside a sequence; playing once");
    tween->loops_ = 1;
  }
  tween->nested_ = true;
  tween->autoKill_ = false;
  tween->playing_ = true;
  // The child's delay becomes part of its place on the timeline. At 1 with delay 0.5, duration 2
  // and 2 loops, it starts at 1.5, has length 4 and extends the sequence to at least 5.5.
  const float start = std::max(0.0f, at) + tween->delay_;
  tween->delay_ = 0;
  tween->elapsedDelay_ = 0;
  tween->delayComplete_ = true;
  // Read once, so a child's loops, and the contents of a nested sequence, must be settled before
  // it is added.
  const float length = tween->duration_ * static_cast<float>(tween->loops_);
  // Kept sorted by start (stable), so a forward pass meets callbacks in time order.
  const auto pos = std::upper_bound(items_.begin(), items_.end(), start,
                                    [](float s, const Item& item) { return s < item.start; });
  items_.insert(pos, Item{start, length, tween, {}});
  duration_ = std::max(duration_, start + length);
  return true;
}

bool Sequence::Append(const TweenPtr& tween) {
  // Taken before Place extends the duration. It leaves out the tween's own delay, so a joined
  // tween lines up with the time before that delay.
  const float at = duration_;
  if (!Place(at, tween)) return false;
  lastStart_ = at;
  return true;
}

bool Sequence::Join(const TweenPtr& tween) { return Place(lastStart_, tween); }

bool Sequence::Insert(float atPosition, const TweenPtr& tween) {
  if (!Place(atPosition, tween)) return false;
  lastStart_ = std::max(0.0f, atPosition);
  return true;
}

void Sequence::AppendInterval(float seconds) {
  if (HasStarted() || !(seconds > 0)) return;
  duration_ += seconds;
}

void Sequence::PrependInterval(float seconds) {
  if (HasStarted() || !(seconds > 0)) return;
  // Shifting all items equally keeps them sorted, and moving lastStart_ along keeps Join aligned.
  for (Item& item : items_) item.start += seconds;
  lastStart_ += seconds;
  duration_ += seconds;
}

void Sequence::AppendCallback(Callback callback) { InsertCallback(duration_, std::move(callback)); }

void Sequence::InsertCallback(float atPosition, Callback callback) {
  if (HasStarted()) {
    Debug::LogWarning("Sequence: callback not added: the sequence has started");
    return;
  }
  const float at = std::max(0.0f, atPosition);
  const auto pos = std::upper_bound(items_.begin(), items_.end(), at,
                                    [](float s, const Item& item) { return s < item.start; });
  items_.insert(pos, Item{at, 0, nullptr, std::move(callback)});
  // lastStart_ is left alone, so Join still refers to the last tween, not to this callback.
  duration_ = std::max(duration_, at);
}

void Sequence::Render(float time, float prevTime, bool withCallbacks) {
  if (time >= prevTime) {
    for (size_t i = 0; i < items_.size(); ++i) {
      const Item& item = items_[i];
      if (!item.tween) {
        // The range excludes prevTime and includes time, so a callback at 1 runs in the step from
        // 0.5 to 1 and not again from 1 to 1.5.
        if (withCallbacks && item.start > prevTime && item.start <= time) {
          Fire(item.callback);
          if (!IsActive()) return;
        }
        continue;
      }
      if (time < item.start || prevTime > item.start + item.length) continue;
      if (prevTime < 0 && item.tween->rendered_) {
        // A new loop of this sequence: the child plays again from its start (its start
        // values stay the ones read the first time).
        item.tween->elapsed_ = 0;
        item.tween->completedLoops_ = 0;
        item.tween->complete_ = false;
        item.tween->rendered_ = false;
      }
      // Clamped to the length, so a long step that passes the child's end still completes it.
      item.tween->GotoFull(std::min<double>(time - item.start, item.length), withCallbacks);
      if (!IsActive()) return;
    }
    return;
  }
  // Rewinds in reverse order, so when several children animate the same value the earliest one
  // writes last. Children that never started have no start values and nothing to undo.
  for (size_t i = items_.size(); i-- > 0;) {
    const Item& item = items_[i];
    if (!item.tween || !item.tween->HasStarted()) continue;
    if (item.start > prevTime || item.start + item.length < time) continue;
    // Clamped to 0, which puts a child back at its start when the rewind goes past it.
    item.tween->GotoFull(std::max<double>(time - item.start, 0), false);
    if (!IsActive()) return;
  }
}

// Uses MarkKilled because Kill refuses nested tweens; a nested sequence passes it on to its own
// children.
void Sequence::KillNested() {
  for (const Item& item : items_)
    if (item.tween && item.tween->active_) item.tween->MarkKilled();
}

}  // namespace engine
