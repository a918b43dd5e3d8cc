#pragma once
// State-machine animation of an object and its children. An animator controller (authored
// JSON, content/animators/**/<name>.json, or inline in the component) declares parameters
// (triggers and bools), states each playing a clip of keyframed tracks, and transitions
// between states guarded by parameter conditions and an optional exit time. Game code only
// pokes parameters ("show" true, trigger "left") and the authored controller decides what
// moves.
//
//   {
//     "parameters": [{"name": "show", "type": "Bool", "default": false},
//                    {"name": "shake", "type": "Trigger"}],
//     "defaultState": "Hidden",
//     "states": [
//       {"name": "Hidden", "speed": 1, "clip": {"length": 0.25, "loop": false, "tracks": [
//         {"path": "Panel", "property": "localScale",
//          "keys": [{"time": 0, "value": [1, 1]}, {"time": 0.25, "value": [0, 0]}]},
//         {"path": "Panel", "property": "active",
//          "keys": [{"time": 0, "value": true}, {"time": 0.25, "value": false}]}]}},
//       {"name": "Shown", "clip": "pop"}
//     ],
//     "clips": {"pop": {"length": 0.3, "tracks": [...]}},
//     "transitions": [
//       {"from": "Hidden", "to": "Shown", "conditions": [{"bool": "show", "value": true}]},
//       {"from": "any", "to": "Shake", "conditions": [{"trigger": "shake"}]},
//       {"from": "Shake", "to": "Shown", "exitTime": 1}
//     ]
//   }
//
// Track properties: "localPosition" ([x, y] keeps z, or [x, y, z]), "localScale" [x, y],
// "localRotation" (degrees), "active" (bool, always stepped), "color" (tint of the target's
// IColorTarget: "#rrggbb(aa)" or [r, g, b(, a)]) and "alpha" (its alpha only). "path" is a
// child path from the animator's object ("" for the object itself). Keys may carry
// "curve": "Linear" (default) or "Stepped"; before its first key a track holds the first
// key's value. Values are absolute, and a state writes only what its clip keys: everything
// else keeps its value.
//
// Each frame the current state's time advances, then the first transition whose conditions
// hold fires (those from "any" state before the current state's own, in file order; at most
// one per frame), and the clip is applied at the resulting time. A firing transition
// consumes the triggers it tested; a trigger nothing tests stays set until one does or it
// is reset. Transitions are instant: the new state's clip starts at time 0.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/color_target.h"
#include "engine/component.h"
#include "engine/reflect.h"

namespace engine {

// Implemented by components whose tint animations may drive (sprite renderers, UI images,
// figures). Animator colour and alpha tracks find it on the track's object.
enum class AnimatorUpdateMode { Normal, UnscaledTime };
enum class AnimatorParameterType { Trigger, Bool };
enum class ClipProperty { LocalPosition, LocalScale, LocalRotation, Active, Color, Alpha };
enum class ClipCurve { Linear, Stepped };

struct ClipKey {
  float time = 0;
  float value[4] = {0, 0, 0, 0};
  ClipCurve curve = ClipCurve::Linear;
};

struct ClipTrack {
  std::string path;
  ClipProperty property = ClipProperty::LocalPosition;
  int32_t components = 1;     // numbers per value: 2 or 3 for a position, 4 for a colour
  std::vector<ClipKey> keys;  // increasing times, at least one
  // The value at a time; before the first key, the first key's value.
  ClipKey Sample(float time) const;
  // The same, starting from the key found last time (`hint`, updated): a state's clip plays
  // forward, so the key in force is mostly the one of the frame before.
  ClipKey Sample(float time, int32_t& hint) const;
};

struct AnimationClip {
  float length = 0;  // seconds
  bool loop = false;
  std::vector<ClipTrack> tracks;
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultValue = false;
};

struct AnimatorStateData {
  std::string name;
  AnimationClip clip;
  float speed = 1;
};

struct AnimatorCondition {
  int32_t parameter = 0;
  bool value = true;  // what a bool must equal; a trigger must be set
};

struct AnimatorTransition {
  int32_t from = -1;  // -1: any state
  int32_t to = 0;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;  // normalized time the source state must have reached
  // An "any" transition may restart the state it leads to (a re-fired trigger restarts
  // a shake); switch it off for transitions on bools, which would restart every frame.
  bool canTransitionToSelf = true;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateData> states;
  std::vector<AnimatorTransition> transitions;
  int32_t defaultState = 0;

  // Loads content/animators/**/<name>.json; throws ContentError naming the file and field.
  static std::shared_ptr<const AnimatorController> Load(std::string_view controllerName);
  // Reads a controller from JSON; `file` is the name errors carry.
  static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& data,
                                                         std::string_view file);

  int32_t FindState(std::string_view stateName) const;
  int32_t FindParameter(std::string_view parameterName) const;
};

class Animator : public Component {
  BW_COMPONENT(Animator, ::engine::Component)
 public:
  // A controller's content name, or the controller itself inline as an object. Read again
  // when assigned a different value (an inline controller edited in place is not re-read).
  nlohmann::json controller;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;

  template <class B>
  static void Describe(B& b) {
    b.Field("controller", &Animator::controller);
    b.Field("updateMode", &Animator::updateMode);
    b.Field("speed", &Animator::speed);
    b.Property("normalizedTime", [](const Animator& a) { return a.normalizedTime(); });
    b.Method("SetTrigger", &Animator::SetTrigger);
    b.Method("ResetTrigger", &Animator::ResetTrigger);
    b.Method("SetBool", &Animator::SetBool);
    b.Method("GetBool", &Animator::GetBool);
    b.Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
    b.Method("GetCurrentStateName", &Animator::GetCurrentStateName);
  }

  // Parameters. Names the controller lacks (or of the other kind) are ignored with a
  // warning, logged once per animator and name.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name);

  // Jumps to a state at once (no transition), at a fraction of its clip.
  void Play(const std::string& stateName);
  void Play(const std::string& stateName, float normalizedTime);
  // "" while there is no controller.
  std::string GetCurrentStateName() const;
  // Time in the current state over its clip's length: 1 at the end of the first play, 2
  // at the end of the second loop. 1 for a state without length.
  float normalizedTime() const;

  // Uses a controller built in code instead of `controller`.
  void SetController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* GetController();

  // One frame of dt seconds (already chosen by updateMode and scaled by speed).
  void Step(float dt);

  void Awake() override;
  void Update() override;

 private:
  bool Ready();
  bool SpecChanged();
  void Load();
  void Reset(std::shared_ptr<const AnimatorController> c);
  void Enter(int32_t state, float normalizedTime);
  bool TryTransitions();
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Evaluate(bool warnMissing);
  void ApplyTrack(const ClipTrack& track, size_t trackSlot, float time, bool warnMissing);
  GameObject* TrackTarget(const std::string& path, int32_t pathIndex);
  // Numbers the controller's track paths and sorts its transitions by source, once per
  // controller (Reset).
  void Index();
  int32_t Parameter(const std::string& name, AnimatorParameterType type);
  void WarnOnce(const std::string& key, const std::string& text);

  std::shared_ptr<const AnimatorController> controller_;
  nlohmann::json loadedSpec_;
  const void* loadedStorage_ = nullptr;  // the inline controller object loadedSpec_ was read from
  bool loaded_ = false;
  bool fromCode_ = false;
  std::vector<bool> values_;  // per parameter: bool value or trigger set
  int32_t state_ = -1;
  float time_ = 0;  // seconds in the current state
  // Per distinct track path of the controller: the object last found for it.
  std::vector<Handle<GameObject>> targets_;
  // Per state, where its tracks start in the two lists below (one more entry at the end).
  std::vector<uint32_t> stateTracks_;
  std::vector<int32_t> trackPaths_;  // per track: index into targets_, -1 for the object itself
  std::vector<int32_t> keyHints_;    // per track: the key its last sample used
  // Transitions from "any" state, then per state (stateTransitions_ starts), in file order.
  std::vector<const AnimatorTransition*> anyTransitions_;
  std::vector<uint32_t> stateTransitions_;
  std::vector<const AnimatorTransition*> ownTransitions_;
  std::set<std::string> warned_;
};

}  // namespace engine

BW_ENUM_NAMES(engine::AnimatorUpdateMode, {engine::AnimatorUpdateMode::Normal, "Normal"},
              {engine::AnimatorUpdateMode::UnscaledTime, "UnscaledTime"});
