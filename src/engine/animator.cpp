/*
 * Reads animator controllers from JSON and plays them on a tree of game objects. ControllerReader
 * checks the data and turns names into indices; Animator loads the result through Ready, and Reset
 * and Index build its per-controller tables. Each frame Step advances the time, lets
 * TryTransitions change the state, and Evaluate writes the sampled tracks to their objects.
 * Triggers and bools set from outside wait in values_ until TryTransitions looks at them.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/content.h"
#include "engine/content_reader.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"

namespace engine {

using nlohmann::json;

namespace {
// Frame times are sums of float steps; a boundary reached within this many seconds counts
// as reached, so sixty steps of 1/60 s end a one-second clip on the sixtieth frame.
constexpr float kAnimatorTimeEpsilon = 1e-4f;
}  // namespace

// For callers that keep no hint: -2 is outside the accepted range, so the key is always searched
// for.
ClipKey ClipTrack::Sample(float time) const {
  int32_t hint = -2;
  return Sample(time, hint);
}

// Needs at least one key, which ReadTrack guarantees. Times before the first key give the first
// key, and times after the last give the last.
ClipKey ClipTrack::Sample(float time, int32_t& hint) const {
  // The index of the last key at or before `time` (-1 before the first): the hint when it
  // still is that key (key times increase, so it is the same index), else searched.
  const auto n32 = static_cast<int32_t>(keys.size());
  int32_t at = hint;
  if (!(at >= -1 && at < n32 && (at < 0 || keys[static_cast<size_t>(at)].time <= time) &&
        (at + 1 >= n32 || time < keys[static_cast<size_t>(at) + 1].time))) {
    // upper_bound finds the first key later than the time, so the one before it is wanted. With
    // keys at 0, 1 and 2, time 1 finds index 2 and gives 1; a time before all keys gives -1.
    auto found = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const ClipKey& k) { return t < k.time; });
    at = static_cast<int32_t>(found - keys.begin()) - 1;
    hint = at;
  }
  if (at < 0) return keys.front();
  const ClipKey& k = keys[static_cast<size_t>(at)];
  if (at + 1 >= n32 || k.curve == ClipCurve::Stepped) return k;
  const ClipKey& n = keys[static_cast<size_t>(at) + 1];
  // Key times strictly increase, so the divisor is never zero. Keys at 0 s and 2 s with values 0
  // and 10 give f = 0.25 and the value 2.5 at 0.5 s.
  const float f = (time - k.time) / (n.time - k.time);
  ClipKey out = k;
  // Rotation is blended as a plain number too: from 350 to 10 it passes through 180, not through
  // 360.
  for (int i = 0; i < 4; ++i) out.value[i] = Lerp(k.value[i], n.value[i], f);
  out.time = time;
  return out;
}

// The reader refuses duplicate names, so the first match is the only one; -1 means there is none.
int32_t AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int32_t>(i);
  return -1;
}

// The index returned also addresses the parameter's current value in Animator::values_.
int32_t AnimatorController::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int32_t>(i);
  return -1;
}

// ---- reading ----------------------------------------------------------------------------

namespace {

// Checks a controller while building it. Fail is expected not to return: the code after a failed
// check uses the value as if it were good. Errors carry the place in the data, which the `at`
// strings build up.
class ControllerReader : public ContentReader {
 public:
  using ContentReader::ContentReader;

  // The order matters: transitions and defaultState are stored as indices, so the states must be
  // read before both, and the parameters before the conditions that name them.
  void Read(const json& root, AnimatorController& c) const {
    Object(root, "");
    OnlyKeys(root, "", {"parameters", "defaultState", "states", "clips", "transitions"});
    ReadParameters(root, c);
    ReadStates(root, c);
    if (root.contains("defaultState")) {
      const std::string name = String(root, "", "defaultState", true);
      c.defaultState = c.FindState(name);
      if (c.defaultState < 0) Fail("defaultState", "no state \"" + name + "\"");
    }
    ReadTransitions(root, c);
  }

 private:
  void ReadParameters(const json& root, AnimatorController& c) const {
    if (!root.contains("parameters")) return;
    const json& params = root["parameters"];
    Array(params, "parameters");
    for (size_t i = 0; i < params.size(); ++i) {
      const std::string at = Index("parameters", i);
      const json& p = params[i];
      Object(p, at);
      OnlyKeys(p, at, {"name", "type", "default"});
      AnimatorParameter param;
      param.name = Name(p, at);
      // Checked before the push, so a parameter is compared only with the earlier ones.
      if (c.FindParameter(param.name) >= 0)
        Fail(Key(at, "name"), "duplicate parameter \"" + param.name + "\"");
      const std::string type = String(p, at, "type", true);
      if (type == "Trigger") {
        param.type = AnimatorParameterType::Trigger;
        if (p.contains("default")) Fail(Key(at, "default"), "a trigger has no default");
      } else if (type == "Bool") {
        param.type = AnimatorParameterType::Bool;
        param.defaultValue = Bool(p, at, "default", false);
      } else {
        Fail(Key(at, "type"), "unknown type \"" + type + "\" (expected Trigger or Bool)");
      }
      c.parameters.push_back(std::move(param));
    }
  }

  void ReadStates(const json& root, AnimatorController& c) const {
    if (!root.contains("states")) Fail("states", "missing");
    const json& states = root["states"];
    Array(states, "states");
    // Animator indexes the current state without checking for an empty list, so an empty
    // controller is refused here.
    if (states.empty()) Fail("states", "a controller needs at least one state");
    const json* clips = nullptr;
    if (root.contains("clips")) {
      clips = &root["clips"];
      Object(*clips, "clips");
    }
    for (size_t i = 0; i < states.size(); ++i) {
      const std::string at = Index("states", i);
      const json& s = states[i];
      Object(s, at);
      OnlyKeys(s, at, {"name", "clip", "speed"});
      AnimatorStateData state;
      state.name = Name(s, at);
      // ReadTransitions takes "any" in `from` as a wildcard, so a state of that name could not be
      // told apart from it.
      if (state.name == "any") Fail(Key(at, "name"), "\"any\" names every state in transitions");
      if (c.FindState(state.name) >= 0)
        Fail(Key(at, "name"), "duplicate state \"" + state.name + "\"");
      state.speed = Number(s, at, "speed", 1);
      if (s.contains("clip")) {
        const json& clip = s["clip"];
        if (clip.is_string()) {
          const std::string clipName = clip.get<std::string>();
          if (!clips || !clips->contains(clipName))
            Fail(Key(at, "clip"), "no clip \"" + clipName + "\" in clips");
          // A named clip is read anew for every state that uses it, and each state owns its copy.
          // Errors point into "clips", not at the state. A clip that no state names is not read.
          state.clip = ReadClip((*clips)[clipName], Key("clips", clipName));
        } else {
          state.clip = ReadClip(clip, Key(at, "clip"));
        }
      }
      c.states.push_back(std::move(state));
    }
  }

  AnimationClip ReadClip(const json& j, const std::string& at) const {
    Object(j, at);
    OnlyKeys(j, at, {"length", "loop", "tracks"});
    AnimationClip clip;
    if (!j.contains("length")) Fail(Key(at, "length"), "missing");
    // The length is read before the tracks because ReadTrack refuses keys beyond it. Zero is
    // allowed and makes a fixed pose, whose keys can only lie at time 0.
    clip.length = Number(j, at, "length", 0);
    if (clip.length < 0) Fail(Key(at, "length"), "must not be negative");
    clip.loop = Bool(j, at, "loop", false);
    if (!j.contains("tracks")) return clip;
    const json& tracks = j["tracks"];
    Array(tracks, Key(at, "tracks"));
    for (size_t i = 0; i < tracks.size(); ++i)
      clip.tracks.push_back(ReadTrack(tracks[i], Index(Key(at, "tracks"), i), clip.length));
    return clip;
  }

  ClipTrack ReadTrack(const json& j, const std::string& at, float length) const {
    Object(j, at);
    OnlyKeys(j, at, {"path", "property", "keys"});
    ClipTrack track;
    // The path is optional; an empty one means the animator's own object.
    track.path = String(j, at, "path", false);
    const std::string property = String(j, at, "property", true);
    static constexpr std::pair<std::string_view, ClipProperty> kProperties[] = {
        {"localPosition", ClipProperty::LocalPosition},
        {"localScale", ClipProperty::LocalScale},
        {"localRotation", ClipProperty::LocalRotation},
        {"active", ClipProperty::Active},
        {"color", ClipProperty::Color},
        {"alpha", ClipProperty::Alpha}};
    bool known = false;
    for (auto& [n, p] : kProperties)
      if (n == property) {
        track.property = p;
        known = true;
      }
    if (!known)
      Fail(Key(at, "property"),
           "unknown property \"" + property +
               "\" (expected localPosition, localScale, localRotation, active, color or alpha)");
    if (!j.contains("keys")) Fail(Key(at, "keys"), "missing");
    const json& keys = j["keys"];
    const std::string kat = Key(at, "keys");
    Array(keys, kat);
    if (keys.empty()) Fail(kat, "a track needs at least one key");
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string one = Index(kat, i);
      const json& k = keys[i];
      Object(k, one);
      OnlyKeys(k, one, {"time", "value", "curve"});
      ClipKey key;
      if (!k.contains("time")) Fail(Key(one, "time"), "missing");
      key.time = Number(k, one, "time", 0);
      if (key.time < 0) Fail(Key(one, "time"), "must not be negative");
      if (key.time > length) Fail(Key(one, "time"), "lies past the clip's length");
      // Equal times are refused as well: Sample searches the keys by time and divides by the gap
      // between neighbours.
      if (i > 0 && key.time <= track.keys.back().time)
        Fail(Key(one, "time"), "keys must be in increasing time order");
      if (!k.contains("value")) Fail(Key(one, "value"), "missing");
      ReadValue(k["value"], Key(one, "value"), track, key, i == 0);
      const std::string curve = String(k, one, "curve", false);
      // Active keys hold whatever the curve says. A blend between off and on would give values
      // such as 0.5, which ApplyTrack would take as on.
      if (curve == "Stepped" || track.property == ClipProperty::Active)
        key.curve = ClipCurve::Stepped;
      else if (!curve.empty() && curve != "Linear")
        Fail(Key(one, "curve"), "unknown curve \"" + curve + "\" (expected Linear or Stepped)");
      track.keys.push_back(key);
    }
    return track;
  }

  // Packs a value of any property into the key's four floats; ApplyTrack unpacks them by the same
  // property, so the two switches must agree on the layout.
  void ReadValue(const json& v, const std::string& at, ClipTrack& track, ClipKey& key,
                 bool first) const {
    switch (track.property) {
      case ClipProperty::LocalPosition:
      case ClipProperty::LocalScale: {
        const bool position = track.property == ClipProperty::LocalPosition;
        if (!v.is_array() || v.size() < 2 || v.size() > (position ? 3u : 2u))
          Fail(at, position ? "expected [x, y] or [x, y, z]" : "expected [x, y]");
        const int32_t n = static_cast<int32_t>(v.size());
        // The first key fixes the count for the whole track, because ApplyTrack decides once per
        // track whether z is written.
        if (first)
          track.components = n;
        else if (n != track.components)
          Fail(at, "every key of a track needs the same number of values");
        for (int32_t i = 0; i < n; ++i)
          key.value[i] = NumberValue(v[static_cast<size_t>(i)], Index(at, static_cast<size_t>(i)));
        break;
      }
      case ClipProperty::LocalRotation:
      case ClipProperty::Alpha:
        key.value[0] = NumberValue(v, at);
        break;
      case ClipProperty::Active:
        if (!v.is_boolean()) Fail(at, "expected a boolean, got " + JsonKindName(v));
        key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
        break;
      case ClipProperty::Color: {
        Color c;
        IdResolver refs;
        // The decoder's own error does not know where in the file the value stands, so it is
        // raised again through Fail with the path.
        try {
          FieldCodec<Color>::Decode(v, c, refs);
        } catch (const FieldError& e) {
          Fail(at, e.what());
        }
        key.value[0] = c.r;
        key.value[1] = c.g;
        key.value[2] = c.b;
        key.value[3] = c.a;
        track.components = 4;
        break;
      }
    }
  }

  void ReadTransitions(const json& root, AnimatorController& c) const {
    if (!root.contains("transitions")) return;
    const json& transitions = root["transitions"];
    Array(transitions, "transitions");
    for (size_t i = 0; i < transitions.size(); ++i) {
      const std::string at = Index("transitions", i);
      const json& t = transitions[i];
      Object(t, at);
      OnlyKeys(t, at, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
      AnimatorTransition tr;
      const std::string from = String(t, at, "from", true);
      // For "any", tr.from keeps its initial value, and Index recognises such transitions by -1.
      if (from != "any") {
        tr.from = c.FindState(from);
        if (tr.from < 0) Fail(Key(at, "from"), "no state \"" + from + "\"");
      }
      const std::string to = String(t, at, "to", true);
      tr.to = c.FindState(to);
      if (tr.to < 0) Fail(Key(at, "to"), "no state \"" + to + "\"");
      // Counted in clip lengths, not seconds, and may exceed 1: with 2, a looping clip plays
      // through twice before the transition can fire.
      if (t.contains("exitTime")) {
        const float e = Number(t, at, "exitTime", 0);
        if (e < 0) Fail(Key(at, "exitTime"), "must not be negative");
        tr.exitTime = e;
      }
      tr.canTransitionToSelf = Bool(t, at, "canTransitionToSelf", true);
      if (t.contains("conditions")) {
        const std::string cat = Key(at, "conditions");
        const json& conds = t["conditions"];
        Array(conds, cat);
        for (size_t k = 0; k < conds.size(); ++k)
          tr.conditions.push_back(ReadCondition(conds[k], Index(cat, k), c));
      }
      // An empty condition list counts as fulfilled, so without an exit time the transition would
      // fire at the first chance on every step.
      if (tr.conditions.empty() && !tr.exitTime)
        Fail(at, "a transition needs a condition or an exit time");
      c.transitions.push_back(std::move(tr));
    }
  }

  AnimatorCondition ReadCondition(const json& j, const std::string& at,
                                  const AnimatorController& c) const {
    Object(j, at);
    AnimatorCondition cond;
    const bool trigger = j.contains("trigger");
    // The two flags are equal when both keys are present and when neither is, so one comparison
    // refuses both cases.
    if (trigger == j.contains("bool"))
      Fail(at, "a condition names either a \"trigger\" or a \"bool\"");
    if (trigger) {
      OnlyKeys(j, at, {"trigger"});
    } else {
      OnlyKeys(j, at, {"bool", "value"});
      // Leaving out `value` asks for true. A trigger's condition has no value, and ConditionsHold
      // does not read it for triggers.
      cond.value = Bool(j, at, "value", true);
    }
    const std::string key = trigger ? "trigger" : "bool";
    const std::string name = String(j, at, key, true);
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) Fail(Key(at, key), "no parameter \"" + name + "\"");
    // ConditionsHold chooses its test by the parameter's type, so a condition written for the
    // other type is refused here.
    const auto type = c.parameters[static_cast<size_t>(cond.parameter)].type;
    if (type != (trigger ? AnimatorParameterType::Trigger : AnimatorParameterType::Bool))
      Fail(Key(at, key), "parameter \"" + name + "\" is a " + (trigger ? "bool" : "trigger"));
    return cond;
  }
};

}  // namespace

// `file` serves both as the place named in errors and as the controller's name. Bad data leaves by
// exception, so no half-read controller is returned.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const json& data,
                                                                    std::string_view file) {
  auto c = std::make_shared<AnimatorController>();
  ControllerReader(std::string(file)).Read(data, *c);
  c->name = std::string(file);
  return c;
}

// Builds a new controller on each call. Errors name the display path, while the controller keeps
// the plain name.
std::shared_ptr<const AnimatorController> AnimatorController::Load(
    std::string_view controllerName) {
  const json& data = Content::Load("animators", controllerName);
  auto c = std::make_shared<AnimatorController>();
  ControllerReader(Content::DisplayPath("animators", controllerName)).Read(data, *c);
  c->name = std::string(controllerName);
  return c;
}

// ---- the component ----------------------------------------------------------------------

void Animator::Awake() {
  // Loading now applies the default pose before the first Update. With nothing assigned, loading
  // is left to the first call that needs a controller.
  if (!controller.is_null()) Ready();
}

void Animator::Update() {
  const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                  : Time::deltaTime();
  // The animator's speed multiplies the state's own speed applied in Step: 2 here and 0.5 there
  // play at the normal rate.
  Step(dt * speed);
}

// fromCode_ makes Ready skip the `controller` field from now on, so a later change to that field
// has no effect. Passing null leaves the animator without a controller.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  fromCode_ = true;
  loaded_ = true;
  Reset(std::move(c));
}

// May load first. The animator shares ownership of the result, so the bare pointer should not be
// kept across a change of controller.
const AnimatorController* Animator::GetController() {
  Ready();
  return controller_.get();
}

namespace {
// The storage of an inline controller object, or null for a name or nothing.
const void* InlineControllerStorage(const nlohmann::json& spec) {
  return spec.is_object() ? &spec.get_ref<const nlohmann::json::object_t&>() : nullptr;
}
}  // namespace

bool Animator::SpecChanged() {
  // Asked every frame. An inline controller keeps its storage until `controller` is assigned
  // again, so while the storage is the one last read nothing can have changed and the deep
  // comparison (a walk of the whole controller) is skipped. A name compares as text.
  const void* storage = InlineControllerStorage(controller);
  if (storage && storage == loadedStorage_) return false;
  if (controller.is_string() && loadedSpec_.is_string())  // the usual case, without the
    return controller.get_ref<const std::string&>() !=     // generic comparison
           loadedSpec_.get_ref<const std::string&>();
  if (loadedSpec_ != controller) return true;
  loadedStorage_ = storage;  // assigned an equal controller: nothing to load again
  return false;
}

// Gate for the calls that need a controller: it loads on first use and again when the field has
// changed, which also resets state and parameters. False means there is none to play.
bool Animator::Ready() {
  if (!fromCode_ && (!loaded_ || SpecChanged())) Load();
  return controller_ != nullptr;
}

void Animator::Load() {
  // Recorded before the attempt, so a controller that fails to load is reported once and tried
  // again only after the field changes, not on every frame.
  loaded_ = true;
  loadedSpec_ = controller;
  loadedStorage_ = InlineControllerStorage(controller);
  std::shared_ptr<const AnimatorController> c;
  try {
    // Null and an empty name both mean no controller and are accepted without a message.
    if (controller.is_string() && !controller.get<std::string>().empty()) {
      c = AnimatorController::Load(controller.get<std::string>());
    } else if (controller.is_object()) {
      c = AnimatorController::Parse(controller,
                                    "the inline controller of \"" + gameObject()->Path() + "\"");
    } else if (!controller.is_null() && !controller.is_string()) {
      Debug::LogError("Animator on \"" + gameObject()->Path() +
                      "\": controller: expected a controller name or an object, got " +
                      JsonKindName(controller));
    }
  } catch (const ContentError& e) {
    Debug::LogError("Animator on \"" + gameObject()->Path() + "\": " + e.what());
  }
  // Also reached after a failure, with null, so the previous controller does not play on.
  Reset(std::move(c));
}

// Starts afresh with the given controller, or with none. The old one may be freed here, and the
// transition lists hold pointers into it, so Index must run before anything uses them.
void Animator::Reset(std::shared_ptr<const AnimatorController> c) {
  controller_ = std::move(c);
  targets_.clear();
  values_.clear();
  state_ = -1;
  time_ = 0;
  Index();
  if (!controller_) return;
  // One value per parameter, in the same order. Triggers start unset; only a bool takes its
  // default.
  for (auto& p : controller_->parameters)
    values_.push_back(p.type == AnimatorParameterType::Bool && p.defaultValue);
  state_ = controller_->defaultState;
  // The default state's pose holds from the start: a panel authored hidden is never seen
  // for a frame. Children may still be missing while a tree is built, so no warnings yet.
  Evaluate(false);
}

// Flattens the controller into tables for the per-frame code. State s owns the entries from its
// start up to the next state's start: states with 2, 0 and 3 tracks give the starts 0, 2, 2, 5.
void Animator::Index() {
  stateTracks_.clear();
  trackPaths_.clear();
  keyHints_.clear();
  anyTransitions_.clear();
  stateTransitions_.clear();
  ownTransitions_.clear();
  if (!controller_) return;
  // Tracks of any state that name the same path share the object found for it.
  std::vector<const std::string*> paths;
  for (auto& state : controller_->states) {
    stateTracks_.push_back(static_cast<uint32_t>(trackPaths_.size()));
    for (auto& track : state.clip.tracks) {
      int32_t index = -1;
      if (!track.path.empty()) {
        auto it = std::find_if(paths.begin(), paths.end(),
                               [&](const std::string* p) { return *p == track.path; });
        // For a new path this is the current size of the list, which is the slot the push below
        // fills.
        index = static_cast<int32_t>(it - paths.begin());
        if (it == paths.end()) paths.push_back(&track.path);
      }
      trackPaths_.push_back(index);
    }
  }
  stateTracks_.push_back(static_cast<uint32_t>(trackPaths_.size()));
  // -2 marks a track not sampled yet; -1 would be a real hint, meaning before the first key.
  keyHints_.assign(trackPaths_.size(), -2);
  targets_.assign(paths.size(), Handle<GameObject>());
  const auto states = static_cast<int32_t>(controller_->states.size());
  // The pointers stay valid because controller_ keeps the controller alive and its vectors are not
  // changed after reading.
  for (auto& t : controller_->transitions)
    if (t.from == -1) anyTransitions_.push_back(&t);
  // Groups transitions by source state and keeps file order within a group. Sources 0, 1, 0 give
  // the order first, third, second, with starts 0, 2, 3.
  for (int32_t s = 0; s < states; ++s) {
    stateTransitions_.push_back(static_cast<uint32_t>(ownTransitions_.size()));
    for (auto& t : controller_->transitions)
      if (t.from == s) ownTransitions_.push_back(&t);
  }
  stateTransitions_.push_back(static_cast<uint32_t>(ownTransitions_.size()));
}

// insert reports whether the key is new, so a problem met on every frame is logged once per
// animator. The set is kept when the controller changes.
void Animator::WarnOnce(const std::string& key, const std::string& text) {
  if (warned_.insert(key).second)
    Debug::LogWarning("Animator on \"" + gameObject()->Path() + "\": " + text);
}

// Turns a name into an index into values_, or gives -1 after a warning, so a wrong name or type
// leaves the values unchanged.
int32_t Animator::Parameter(const std::string& name, AnimatorParameterType type) {
  if (!Ready()) {
    WarnOnce("controller", "no controller, parameter \"" + name + "\" ignored");
    return -1;
  }
  const int32_t i = controller_->FindParameter(name);
  if (i < 0) {
    WarnOnce("parameter:" + name,
             "controller \"" + controller_->name + "\" has no parameter \"" + name + "\"; ignored");
    return -1;
  }
  if (controller_->parameters[static_cast<size_t>(i)].type != type) {
    WarnOnce("type:" + name,
             "parameter \"" + name + "\" is a " +
                 (type == AnimatorParameterType::Bool ? "trigger" : "bool") + ", not a " +
                 (type == AnimatorParameterType::Bool ? "bool" : "trigger") + "; ignored");
    return -1;
  }
  return i;
}

// The trigger stays set until a transition that names it is taken or ResetTrigger clears it.
// Setting it twice before that counts once.
void Animator::SetTrigger(const std::string& name) {
  const int32_t i = Parameter(name, AnimatorParameterType::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)] = true;
}

void Animator::ResetTrigger(const std::string& name) {
  const int32_t i = Parameter(name, AnimatorParameterType::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)] = false;
}

void Animator::SetBool(const std::string& name, bool value) {
  const int32_t i = Parameter(name, AnimatorParameterType::Bool);
  if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

// False also stands for an unknown parameter or a missing controller.
bool Animator::GetBool(const std::string& name) {
  const int32_t i = Parameter(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)];
}

void Animator::Play(const std::string& stateName) {
  Play(stateName, 0);
}

// Jumps to the state without looking at transitions, and leaves parameters as they are. Evaluating
// at once shows the pose now, not at the next Step. Starting at 0.5 in a 2 s clip sets the time to
// 1 s.
void Animator::Play(const std::string& stateName, float normalized) {
  if (!Ready()) {
    WarnOnce("controller", "no controller, state \"" + stateName + "\" not played");
    return;
  }
  const int32_t s = controller_->FindState(stateName);
  if (s < 0) {
    WarnOnce("state:" + stateName,
             "controller \"" + controller_->name + "\" has no state \"" + stateName + "\"");
    return;
  }
  Enter(s, normalized);
  Evaluate(true);
}

// Does not load anything, so it is empty until a controller has been loaded.
std::string Animator::GetCurrentStateName() const {
  if (!controller_ || state_ < 0) return {};
  return controller_->states[static_cast<size_t>(state_)].name;
}

// Not wrapped for loops: 5 s into a 2 s clip is 2.5. A clip without length counts as finished, so
// exit times up to 1 pass at once.
float Animator::normalizedTime() const {
  if (!controller_ || state_ < 0) return 0;
  const float length = controller_->states[static_cast<size_t>(state_)].clip.length;
  return length > 0 ? time_ / length : 1.0f;
}

void Animator::Enter(int32_t state, float normalized) {
  state_ = state;
  time_ = normalized * controller_->states[static_cast<size_t>(state)].clip.length;
}

// Time moves first, so an exit time reached in this frame counts. The pose comes last, so a state
// entered now is shown in the same frame. At most one transition is taken per step.
void Animator::Step(float dt) {
  if (!Ready()) return;
  time_ += dt * controller_->states[static_cast<size_t>(state_)].speed;
  TryTransitions();
  Evaluate(true);
}

// Every condition must hold. A trigger must be set, and a bool must equal the wanted value.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (auto& c : t.conditions) {
    const bool v = values_[static_cast<size_t>(c.parameter)];
    if (controller_->parameters[static_cast<size_t>(c.parameter)].type ==
        AnimatorParameterType::Trigger) {
      if (!v) return false;
    } else if (v != c.value) {
      return false;
    }
  }
  return true;
}

bool Animator::TryTransitions() {
  // Those from "any" state, then the current state's own, each in file order (see Index).
  const auto own = static_cast<size_t>(state_);
  const bool hasOwn = state_ >= 0 && own + 1 < stateTransitions_.size();
  const std::pair<const AnimatorTransition* const*, const AnimatorTransition* const*> lists[] = {
      {anyTransitions_.data(), anyTransitions_.data() + anyTransitions_.size()},
      {hasOwn ? ownTransitions_.data() + stateTransitions_[own] : nullptr,
       hasOwn ? ownTransitions_.data() + stateTransitions_[own + 1] : nullptr}};
  // "Any" transitions are tried first, so they win over the state's own when both could fire.
  for (const bool fromAny : {true, false}) {
    const auto& list = lists[fromAny ? 0 : 1];
    for (const AnimatorTransition* const* at = list.first; at != list.second; ++at) {
      const AnimatorTransition& t = **at;
      // Keeps a bool that stays true from restarting its target state on each step.
      if (fromAny && t.to == state_ && !t.canTransitionToSelf) continue;
      // The allowance absorbs float rounding: 0.99999 already meets an exit time of 1.
      if (t.exitTime && normalizedTime() + kAnimatorTimeEpsilon < *t.exitTime) continue;
      if (!ConditionsHold(t)) continue;
      // Triggers are spent only by the transition taken, after all its conditions have held. A
      // rejected transition leaves them set for later steps.
      for (auto& c : t.conditions)
        if (controller_->parameters[static_cast<size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
          values_[static_cast<size_t>(c.parameter)] = false;
      Enter(t.to, 0);
      return true;
    }
  }
  return false;
}

// Needs a controller and a valid state_. Tracks are applied in file order, so a later track wins
// where two write the same property.
void Animator::Evaluate(bool warnMissing) {
  const AnimationClip& clip = controller_->states[static_cast<size_t>(state_)].clip;
  float t = 0;
  if (clip.length > 0) {
    if (clip.loop) {
      // Takes off the whole rounds: at 2.25 s in a 1 s clip, 0.25 is left. Just short of a
      // boundary, 0.99995 counts as a full round and leaves -0.00005, which the clamp turns into
      // 0.
      t = time_ - std::floor((time_ + kAnimatorTimeEpsilon) / clip.length) * clip.length;
      t = std::clamp(t, 0.0f, clip.length);
    } else {
      // A clip that does not loop holds its last pose once its length is passed.
      t = std::clamp(time_, 0.0f, clip.length);
    }
  }
  const size_t first = stateTracks_[static_cast<size_t>(state_)];
  for (size_t i = 0; i < clip.tracks.size(); ++i)
    ApplyTrack(clip.tracks[i], first + i, t, warnMissing);
}

GameObject* Animator::TrackTarget(const std::string& path, int32_t pathIndex) {
  if (pathIndex < 0) return gameObject();
  // The object found last for the path while it lives, else the path's object now (kept
  // when there is one).
  Handle<GameObject>& found = targets_[static_cast<size_t>(pathIndex)];
  if (GameObject* o = found.Get()) return o;
  GameObject* o = gameObject()->Find(path);
  // A miss is not stored, so a child added later is found the next time the track is applied.
  if (o) found = o;
  return o;
}

void Animator::ApplyTrack(const ClipTrack& track, size_t trackSlot, float time,
                          bool warnMissing) {
  GameObject* o = TrackTarget(track.path, trackPaths_[trackSlot]);
  if (!o) {
    if (warnMissing) WarnOnce("path:" + track.path, "no child \"" + track.path + "\" to animate");
    return;
  }
  // The slot's hint is updated by the call, so steady playback searches only when it passes a key.
  const ClipKey k = track.Sample(time, keyHints_[trackSlot]);
  switch (track.property) {
    case ClipProperty::LocalPosition:
      o->localPosition.x = k.value[0];
      o->localPosition.y = k.value[1];
      // Keys with two numbers leave z as it is.
      if (track.components == 3) o->localPosition.z = k.value[2];
      break;
    case ClipProperty::LocalScale:
      o->localScale = {k.value[0], k.value[1]};
      break;
    case ClipProperty::LocalRotation:
      o->localRotation = k.value[0];
      break;
    case ClipProperty::Active:
      o->SetActive(k.value[0] != 0);
      break;
    case ClipProperty::Color:
    case ClipProperty::Alpha: {
      auto* target = o->GetComponent<IColorTarget>();
      if (!target) {
        if (warnMissing) WarnOnce("tint:" + track.path, "\"" + o->name + "\" has nothing to tint");
        return;
      }
      if (track.property == ClipProperty::Color) {
        target->SetTint({k.value[0], k.value[1], k.value[2], k.value[3]});
      } else {
        // An alpha track changes only the opacity, so the current tint is read first to keep its
        // colour.
        Color c = target->GetTint();
        c.a = k.value[0];
        target->SetTint(c);
      }
      break;
    }
  }
}

}  // namespace engine
