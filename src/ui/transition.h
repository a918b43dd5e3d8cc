#pragma once
// Transition: a keyframed timeline of a component, authored in its package. Each track
// animates one property of one child (or of the component itself) through keyframes
// (time, value, ease to the next key). Play runs it on the kit's clock, a number of times
// (-1 forever), after a delay, then calls onComplete once.
//
// Authored form, in a component's "transitions":
//   {"name": "show", "tracks": [{"target": "frame", "prop": "Alpha",
//                                 "keys": [{"time": 0, "value": [0]},
//                                          {"time": 0.3, "value": [1], "ease": "QuadOut"}]}]}
// prop: "XY", "Scale", "Alpha", "Rotation", "Size", "Visible" (value [0] or [1]).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/tween_ease.h"
#include "ui/gtween.h"

namespace ui {

class GComponent;
class GObject;

class Transition {
 public:
  struct Key {
    float time = 0;
    std::array<float, 2> value{};
    engine::Ease ease = engine::Ease::Linear;  // towards the next key
  };
  struct Track {
    std::string target;  // child name; "" for the component itself
    TweenPropType prop = TweenPropType::Alpha;
    bool visibleTrack = false;
    std::vector<Key> keys;
  };

  Transition(GComponent* owner, std::string name);
  ~Transition();

  const std::string& name() const { return name_; }
  std::vector<Track>& tracks() { return tracks_; }
  // The end of the last key.
  float totalDuration() const;

  void Play(std::function<void()> onComplete = nullptr, int32_t times = 1, float delay = 0);
  // Ends it; with setToComplete the tracks jump to their last keys (onComplete is not called).
  void Stop(bool setToComplete = true, bool processCallback = false);
  bool playing() const { return playing_; }
  // Applies the timeline at a time without playing (authoring tools, tests).
  void Seek(float time);

  // Reads an authored transition; throws std::runtime_error naming what is wrong.
  static std::unique_ptr<Transition> FromJson(GComponent* owner, const nlohmann::json& j,
                                              const std::string& where);

 private:
  void Finish();
  GObject* TargetOf(const Track& t) const;

  GComponent* owner_;
  std::string name_;
  std::vector<Track> tracks_;
  bool playing_ = false;
  int32_t timesLeft_ = 0;
  float delay_ = 0;
  std::function<void()> onComplete_;
  std::shared_ptr<GTweener> driver_;
};

}  // namespace ui
