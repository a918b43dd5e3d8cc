/*
 * Plays a keyframed timeline by letting one linear tween run from 0 to the total duration and
 * passing its value to Seek, which sets every track's property for that time. FromJson builds the
 * tracks and sorts their keys; Seek and totalDuration both rely on that order. Play, Finish and
 * Stop share playing_, driver_ and onComplete_: a run ends either in Finish, from the tween, or in
 * Stop, from a caller, and both clear this state before a callback runs.
 */
#include "ui/transition.h"

#include <algorithm>
#include <stdexcept>

#include "ui/gcomponent.h"

namespace ui {

Transition::Transition(GComponent* owner, std::string n) : owner_(owner), name_(std::move(n)) {}

Transition::~Transition() {
  // The tween's callbacks capture this, so it must not go on running after the transition is gone.
  if (driver_) driver_->Kill();
}

float Transition::totalDuration() const {
  float d = 0;
  // The last key of a track is its latest because keys are sorted by time; code that edits
  // tracks() has to keep them so. Tracks ending at 0.3 and 0.5 give 0.5.
  for (const Track& t : tracks_)
    if (!t.keys.empty()) d = std::max(d, t.keys.back().time);
  return d;
}

// Resolved again on each Seek rather than cached, so no pointer to a removed child is kept. A
// track whose target is not found is skipped there.
GObject* Transition::TargetOf(const Track& t) const {
  if (!owner_) return nullptr;
  if (t.target.empty()) return owner_;
  return owner_->GetChildByPath(t.target);
}

void Transition::Seek(float time) {
  for (const Track& t : tracks_) {
    if (t.keys.empty()) continue;
    GObject* o = TargetOf(t);
    if (!o) continue;
    // The key pair around `time`.
    std::array<float, 2> v = t.keys.front().value;
    if (time >= t.keys.back().time) {
      v = t.keys.back().value;
    } else {
      for (size_t i = 0; i + 1 < t.keys.size(); ++i) {
        const Key& a = t.keys[i];
        const Key& b = t.keys[i + 1];
        // Half-open, so a time that falls on a key belongs to the pair starting there. Of two keys
        // with the same time the later one wins, which makes a jump. Before the first key no pair
        // matches and the first value stays.
        if (time >= a.time && time < b.time) {
          const float span = b.time - a.time;
          const float p = span > 0 ? engine::EaseEvaluate(a.ease, (time - a.time) / span) : 1;
          // With 0 at time 0 and 1 at time 0.3, a linear ease at 0.15 gives p = 0.5 and the value
          // 0.5.
          v = {a.value[0] + (b.value[0] - a.value[0]) * p,
               a.value[1] + (b.value[1] - a.value[1]) * p};
          // Visibility does not blend: it holds the earlier key's value until the next key is
          // reached.
          if (t.visibleTrack) v = a.value;
          break;
        }
      }
    }
    if (t.visibleTrack) {
      o->SetVisible(v[0] != 0);
      continue;
    }
    switch (t.prop) {
      case TweenPropType::XY:
        o->SetXY(v[0], v[1]);
        break;
      case TweenPropType::Scale:
        o->SetScale(v[0], v[1]);
        break;
      case TweenPropType::Alpha:
        o->SetAlpha(v[0]);
        break;
      case TweenPropType::Rotation:
        o->SetRotation(v[0]);
        break;
      case TweenPropType::Size:
        o->SetSize(v[0], v[1]);
        break;
      default:
        break;
    }
  }
}

void Transition::Play(std::function<void()> onComplete, int32_t times, float delay) {
  // Drops a run in progress where it stands, without calling its onComplete.
  Stop(false);
  playing_ = true;
  timesLeft_ = times;
  delay_ = delay;
  onComplete_ = std::move(onComplete);
  // Shows the first keys at once, so they also hold during the delay.
  Seek(0);
  const float total = totalDuration();
  // Going from 0 to total in total seconds with a linear ease makes the tween's value the elapsed
  // time; the easing of the keys is applied in Seek.
  GTweener& t = GTween::To(0, total, total).SetEase(engine::Ease::Linear).SetDelay(delay);
  if (owner_) t.SetTarget(owner_->shared_from_this());
  // The tween counts repeats after the first run: times = 3 becomes 2 repeats.
  if (times != 1) t.SetRepeat(times < 0 ? -1 : times - 1);
  t.OnUpdate([this](GTweener& tw) { Seek(tw.value()[0]); });
  t.OnComplete([this](GTweener&) { Finish(); });
  driver_ = t.shared_from_this();
}

void Transition::Finish() {
  playing_ = false;
  driver_.reset();
  // Moved out and cleared before the call, so the callback may call Play again and its new
  // onComplete_ is not overwritten afterwards.
  auto cb = std::move(onComplete_);
  onComplete_ = nullptr;
  if (cb) cb();
}

void Transition::Stop(bool setToComplete, bool processCallback) {
  if (!playing_) return;
  playing_ = false;
  if (driver_) driver_->Kill();
  driver_.reset();
  if (setToComplete) Seek(totalDuration());
  auto cb = std::move(onComplete_);
  onComplete_ = nullptr;
  if (processCallback && cb) cb();
}

std::unique_ptr<Transition> Transition::FromJson(GComponent* owner, const nlohmann::json& j,
                                                 const std::string& where) {
  // Throws, so the lines after each check can rely on what was checked.
  auto fail = [&](const std::string& m) { throw std::runtime_error(where + ": " + m); };
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
    fail("a transition needs a \"name\"");
  auto t = std::make_unique<Transition>(owner, j["name"].get<std::string>());
  if (!j.contains("tracks") || !j["tracks"].is_array())
    fail("transition " + t->name() + " needs \"tracks\"");
  for (const auto& tj : j["tracks"]) {
    Track tr;
    if (!tj.is_object()) fail("a track must be an object");
    tr.target = tj.value("target", "");
    const std::string prop = tj.value("prop", "");
    if (prop == "XY")
      tr.prop = TweenPropType::XY;
    else if (prop == "Scale")
      tr.prop = TweenPropType::Scale;
    else if (prop == "Alpha")
      tr.prop = TweenPropType::Alpha;
    else if (prop == "Rotation")
      tr.prop = TweenPropType::Rotation;
    else if (prop == "Size")
      tr.prop = TweenPropType::Size;
    else if (prop == "Visible")
      tr.visibleTrack = true;
    else
      fail("transition " + t->name() + ": unknown prop \"" + prop + "\"");
    if (!tj.contains("keys") || !tj["keys"].is_array())
      fail("transition " + t->name() + ": a track needs \"keys\"");
    for (const auto& kj : tj["keys"]) {
      Key k;
      if (!kj.is_object() || !kj.contains("time") || !kj["time"].is_number())
        fail("transition " + t->name() + ": a key needs a \"time\"");
      k.time = kj["time"].get<float>();
      const auto& v = kj.value("value", nlohmann::json::array());
      if (!v.is_array() || v.empty())
        fail("transition " + t->name() + ": a key needs a \"value\" list");
      // Numbers past the second are ignored; with a single number the second value stays 0.
      for (size_t i = 0; i < std::min<size_t>(2, v.size()); ++i) {
        if (!v[i].is_number()) fail("transition " + t->name() + ": key values must be numbers");
        k.value[i] = v[i].get<float>();
      }
      if (kj.contains("ease")) {
        const auto ease = kj["ease"].is_string()
                              ? engine::EaseFromName(kj["ease"].get<std::string>())
                              : std::nullopt;
        if (!ease)
          fail("transition " + t->name() + ": unknown ease " + kj["ease"].dump());
        k.ease = *ease;
      }
      tr.keys.push_back(k);
    }
    // Stable, so keys with equal times keep their authored order, on which jumps in Seek depend.
    std::stable_sort(tr.keys.begin(), tr.keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    t->tracks_.push_back(std::move(tr));
  }
  return t;
}

}  // namespace ui
