/*
 * Answers JSON requests read one per line, so that a program can steer and inspect the running
 * game from outside. Run reads the lines, HandleLine parses each and turns every outcome into a
 * one-line answer, and Dispatch picks the handler by the request's "op". Handlers return only
 * their own result fields and refuse a request by calling Fail, whose exception HandleLine makes
 * into an error answer. Shared helpers check arguments and find the object or component a request
 * is about. Nothing here moves game time except the frame hook, so between requests that run
 * frames the game stands still.
 */
#include "app/driver.h"

#include <cmath>
#include <iostream>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/content.h"
#include "engine/input.h"
#include "engine/json_read.h"
#include "engine/keyboard.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/reflect.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"
#include "ui/groot.h"
#include "ui/ui_automation.h"

namespace app {
namespace {

using engine::Component;
using engine::GameObject;

// A request that cannot be served; the message becomes the answer's "error".
struct RequestError {
  std::string message;
};

// Marked noreturn so that functions with a return value can end in it. RequestError has no base
// class, so a handler for std::exception or FieldError lets it through; the one that catches it is
// in HandleLine.
[[noreturn]] void Fail(std::string message) { throw RequestError{std::move(message)}; }

// The result refers into the request and is valid only as long as the request is. A key that is
// present with null passes here, and the caller's type check has to refuse it.
const json& Require(const json& r, const char* key) {
  if (!r.contains(key)) Fail(std::string("missing argument \"") + key + "\"");
  return r[key];
}

std::string RequireString(const json& r, const char* key) {
  const json& v = Require(r, key);
  if (!v.is_string()) Fail(std::string("argument \"") + key + "\" must be a string");
  return v.get<std::string>();
}

double RequireNumber(const json& r, const char* key) {
  const json& v = Require(r, key);
  if (!v.is_number()) Fail(std::string("argument \"") + key + "\" must be a number");
  return v.get<double>();
}

// The engine computes in float: a number is checked after it has become one, so that a
// value beyond float's range is refused rather than turned into infinity.
float ToFloat(const json& v, const std::string& what) {
  if (!v.is_number()) Fail(what + " must be a number");
  // For example 1e39 is a valid double but lies above float's largest value, about 3.4e38, so it
  // fails the check below.
  const float f = v.get<float>();
  if (!std::isfinite(f)) Fail(what + " is out of range: " + v.dump());
  return f;
}

float RequireFloat(const json& r, const char* key) {
  return ToFloat(Require(r, key), std::string("argument \"") + key + "\"");
}

// The fallback stands in for an absent key only. A null or a value of another type is an error,
// and so is 2.0, which JSON reading keeps as a floating-point number.
int64_t OptionalInt(const json& r, const char* key, int64_t fallback) {
  if (!r.contains(key)) return fallback;
  const json& v = r[key];
  if (!v.is_number_integer()) Fail(std::string("argument \"") + key + "\" must be an integer");
  // Read as a signed 64-bit number, an unsigned one above its range would wrap around.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    Fail(std::string("argument \"") + key + "\" is out of range: " + v.dump());
  return v.get<int64_t>();
}

bool OptionalBool(const json& r, const char* key, bool fallback) {
  if (!r.contains(key)) return fallback;
  if (!r[key].is_boolean()) Fail(std::string("argument \"") + key + "\" must be a boolean");
  return r[key].get<bool>();
}

// The "id" given here is what a later request puts in its target. "active" means active in the
// hierarchy, while in ObjectFields the same key is the object's own flag.
json Describe(const GameObject& o) {
  json comps = json::array();
  for (auto& c : o.components()) comps.push_back(std::string(c->TypeName()));
  const engine::Vec3 p = o.position();
  return {{"id", o.GetInstanceID()},
          {"name", o.name},
          {"active", o.activeInHierarchy()},
          {"parent", o.parent() ? json(o.parent()->GetInstanceID()) : json(nullptr)},
          {"position", json::array({p.x, p.y, p.z})},
          {"components", comps}};
}

GameObject* ObjectById(const json& id) {
  if (!id.is_number_integer()) Fail("\"id\" must be an integer");
  // The table is searched as a whole, so the cast turns a serial that belongs to something other
  // than a GameObject into null. An object already marked destroyed is refused like an unknown
  // one.
  auto* o = dynamic_cast<GameObject*>(engine::HandleTable::FindBySerial(id.get<int64_t>()));
  if (!o || o->IsDestroyed()) Fail("no object with id " + id.dump());
  return o;
}

// What a target names: a component, or the object itself (component "GameObject").
struct Target {
  GameObject* object = nullptr;
  // Null when the request means the object itself; Get, Set and Call branch on this.
  Component* component = nullptr;
};

// Accepts two forms: "id" with "component" for an object already known, or "type" with an optional
// "index" for a search through the world. If "id" is present the other form is not looked at.
Target ResolveTarget(engine::World& world, const json& r) {
  const json& t = Require(r, "target");
  if (!t.is_object()) Fail("\"target\" must be an object");
  if (t.contains("id")) {
    GameObject* o = ObjectById(t["id"]);
    if (!t.contains("component") || !t["component"].is_string()) Fail("target with \"id\" needs a \"component\" name");
    const std::string type = t["component"].get<std::string>();
    if (type == "GameObject") return {o, nullptr};
    Component* c = o->GetComponent(type);
    if (!c) Fail("object " + std::to_string(o->GetInstanceID()) + " has no component " + type);
    return {o, c};
  }
  if (!t.contains("type") || !t["type"].is_string()) Fail("target needs \"type\" or \"id\"");
  const std::string type = t["type"].get<std::string>();
  const int64_t index = OptionalInt(t, "index", 0);
  if (index < 0) Fail("\"index\" must not be negative");
  int64_t seen = 0;
  for (GameObject* o : world.AllObjects(true)) {
    if (o->IsDestroyed()) continue;
    // The index counts matching components, not objects, so two on one object take two numbers.
    // The count goes up only when IsA holds: with index 1 the first match compares 0 and raises
    // the count to 1, and the second match is returned.
    for (auto& c : o->components())
      if (c->GetTypeInfo().IsA(type) && seen++ == index) return {o, c.get()};
  }
  // The search came up empty; asking the registry now tells a misspelt type from a real one that
  // has no live component.
  if (!engine::TypeRegistry::Find(type)) Fail("unknown component type \"" + type + "\"");
  Fail("no live component of type " + type + (index ? " at index " + std::to_string(index) : ""));
}

// The object's own fields, as a component-like view.
json ObjectFields(const GameObject& o) {
  // The keys match those SetObjectField accepts, except "activeInHierarchy" and "childCount",
  // which can be read but not set. Keep the two functions in step when adding a field.
  return {{"name", o.name},
          {"tag", o.tag},
          {"layer", o.layer},
          {"active", o.activeSelf()},
          {"activeInHierarchy", o.activeInHierarchy()},
          {"localPosition", engine::FieldCodec<engine::Vec3>::Encode(o.localPosition)},
          {"position", engine::FieldCodec<engine::Vec3>::Encode(o.position())},
          {"localScale", engine::FieldCodec<engine::Vec2>::Encode(o.localScale)},
          {"rotation", o.localRotation},
          {"childCount", o.childCount()}};
}

void SetObjectField(GameObject& o, const std::string& field, const json& v) {
  engine::IdResolver refs;
  try {
    if (field == "name")
      engine::FieldCodec<std::string>::Decode(v, o.name, refs);
    else if (field == "tag")
      engine::FieldCodec<std::string>::Decode(v, o.tag, refs);
    else if (field == "layer")
      engine::FieldCodec<int32_t>::Decode(v, o.layer, refs);
    else if (field == "active") {
      // Decoded into a local first, because the change has to go through SetActive and a value of
      // the wrong kind must throw before that call.
      bool on = false;
      engine::FieldCodec<bool>::Decode(v, on, refs);
      o.SetActive(on);
    } else if (field == "localPosition")
      engine::FieldCodec<engine::Vec3>::Decode(v, o.localPosition, refs);
    else if (field == "position") {
      // The world position is likewise applied through its setter, after the whole value has been
      // decoded.
      engine::Vec3 p;
      engine::FieldCodec<engine::Vec3>::Decode(v, p, refs);
      o.SetPosition(p);
    } else if (field == "localScale")
      engine::FieldCodec<engine::Vec2>::Decode(v, o.localScale, refs);
    else if (field == "rotation")
      engine::FieldCodec<float>::Decode(v, o.localRotation, refs);
    else
      Fail("GameObject has no writable field \"" + field + "\"");
  } catch (const engine::FieldError& e) {
    Fail(field + ": " + e.what());
  }
}

// The result has at least one part, so callers may use parts[0] unchecked: "a.0.b" gives "a", "0",
// "b" and an empty path gives one empty part. The loop runs while start equals the size too, so
// "a." ends in an empty part rather than losing it.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t dot = path.find('.', start);
    parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Walks into a JSON value by the remaining parts of a dotted path.
json* Walk(json& value, const std::vector<std::string>& parts, size_t from, const std::string& path) {
  // The pointer leads into the caller's value, so Set can write through it and the value must
  // outlive it. With no parts left it is the value itself. Only parts that exist can be reached;
  // nothing is added on the way.
  json* v = &value;
  for (size_t i = from; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (v->is_object()) {
      if (!v->contains(p)) Fail("no field \"" + p + "\" in \"" + path + "\"");
      v = &(*v)[p];
    } else if (v->is_array()) {
      char* end = nullptr;
      const long idx = std::strtol(p.c_str(), &end, 10);
      // strtol alone is too lenient: it reads "" as 0 and "1x" as 1, so an empty part and leftover
      // text are refused separately.
      if (p.empty() || *end || idx < 0 || static_cast<size_t>(idx) >= v->size())
        Fail("index \"" + p + "\" out of range in \"" + path + "\"");
      v = &(*v)[static_cast<size_t>(idx)];
    } else {
      Fail("\"" + path + "\" goes into a value that has no parts");
    }
  }
  return v;
}

}  // namespace

Driver::Driver(engine::World& world, Hooks hooks) : world_(world), hooks_(std::move(hooks)) {}

// Gives back one line without a line break for any request, whether it succeeds or fails, so a
// client can pair answers with requests by order as well as by id.
std::string Driver::HandleLine(const std::string& line) {
  json request;
  json answer;
  {
    // Every reading failure (syntax, a number beyond a double, nesting too deep) is answered
    // here, naming the field; nesting is capped so that no answer has to write a deep value.
    engine::JsonReadFailure failure;
    std::optional<json> parsed = engine::ReadJson(line, failure);
    if (!parsed) {
      const std::string where = failure.field.empty() ? "" : " at \"" + failure.field + "\"";
      // The id is null because nothing of an unreadable request can be relied on to hold one.
      return json{{"id", nullptr},
                  {"ok", false},
                  {"error", "not JSON: the request could not be read" + where + ": " + failure.message}}
          .dump(-1, ' ', false, json::error_handler_t::replace);
    }
    request = std::move(*parsed);
  }
  // Taken before the try block so that error answers carry it too. It is echoed as it came,
  // whatever its JSON type.
  const json id = request.is_object() && request.contains("id") ? request["id"] : json(nullptr);
  try {
    if (!request.is_object()) Fail("a request must be a JSON object");
    answer = Dispatch(request);
    json out = {{"id", id}, {"ok", true}};
    // Handler fields are written over the ones set above, so a handler must not return a top-level
    // "id" or "ok".
    for (auto& [k, v] : answer.items()) out[k] = v;
    // Indent -1 keeps the answer on one line. The replace handler puts a substitute character
    // where a string is not valid UTF-8; the default would throw here instead of answering.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
  } catch (const RequestError& e) {
    return json{{"id", id}, {"ok", false}, {"error", e.message}}.dump(-1, ' ', false, json::error_handler_t::replace);
  } catch (const engine::ContentError& e) {
    return json{{"id", id}, {"ok", false}, {"error", e.what()}}.dump(-1, ' ', false, json::error_handler_t::replace);
  } catch (const std::exception& e) {
    // The prefix sets an unexpected exception apart from a request that was refused on purpose.
    // The request loop goes on after either.
    return json{{"id", id}, {"ok", false}, {"error", std::string("internal error: ") + e.what()}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
  }
}

// Answers requests in order, one at a time, until a quit request, a stop request or the end of
// input. The shutdown hook, if there is one, runs after the loop however it ended.
void Driver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  // A stop request (a signal) interrupts a read in progress, which ends the loop like the end
  // of input does.
  while (!quit_ && !Stopping() && std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines ask nothing
    out << HandleLine(line) << '\n';
    // A client may wait for this answer before it sends its next request, so leaving it in the
    // buffer could make both sides wait for each other.
    out.flush();
  }
  if (hooks_.shutdown) hooks_.shutdown();
}

// Returns just the fields of the operation's own result; an empty object stands for plain success.
json Driver::Dispatch(const json& r) {
  const json& opv = Require(r, "op");
  if (!opv.is_string()) Fail("\"op\" must be a string");
  const std::string op = opv.get<std::string>();
  if (op == "load") return Load(r);
  if (op == "scene") return {{"scene", engine::SceneManager::GetActiveSceneName()}};
  if (op == "step") return Step(r);
  if (op == "advance") return Advance(r);
  if (op == "find") return Find(r);
  if (op == "get") return Get(r);
  if (op == "set") return Set(r);
  if (op == "call") return Call(r);
  if (op == "pointer") return Pointer(r);
  if (op == "drag") return Drag(r);
  if (op == "click") return Click(r);
  if (op == "ui.click") return UiClick(r);
  if (op == "text") return Text(r);
  if (op == "key") return Key(r);
  if (op == "prefs.get") return PrefsGet(r);
  if (op == "prefs.set") return PrefsSet(r);
  if (op == "prefs.delete") return PrefsDelete(r);
  if (op == "prefs.flush") {
    // Without a file nothing reaches the disk: saying ok would report a loss as a success.
    if (!engine::PlayerPrefs::IsOpen())
      Fail("the preferences are not saved: the store is kept in memory only (" +
           engine::PlayerPrefs::Store().NotSavedReason() + ")");
    if (!engine::PlayerPrefs::Save()) Fail("the preference store could not be written");
    return json::object();
  }
  if (op == "log") return Log(r);
  if (op == "screenshot") return Screenshot(r);
  if (op == "autoplay") return Autoplay(r);
  if (op == "quit") {
    // Only a flag is set, so the answer to this request is still written before Run leaves its
    // loop.
    quit_ = true;
    return json::object();
  }
  Fail("unknown op \"" + op + "\"");
}

json Driver::Load(const json& r) {
  const std::string scene = RequireString(r, "scene");
  // Checked before anything is touched, so a wrong name leaves the current scene and input as they
  // were.
  if (!engine::SceneManager::SceneExists(scene)) Fail("no scene named \"" + scene + "\"");
  engine::Input::Reset();
  engine::SceneManager::LoadSceneNow(world_, scene);
  return {{"scene", scene}};
}

// A "dt" in the request holds for that request alone; dt_ stays unchanged. For example 1e-50
// passes as a double but becomes 0 as a float and is refused.
float Driver::FrameDt(const json& r) const {
  if (!r.contains("dt")) return dt_;
  // Checked as the float the engine steps with: a double that is positive can still be 0
  // as a float, and a frame of 0 s never moves time on.
  const float dt = RequireFloat(r, "dt");
  if (!(dt > 0) || dt > 1.0f) Fail("\"dt\" must be above 0 and at most 1 second");
  return dt;
}

// Without a stopRequested hook the answer is no.
bool Driver::Stopping() const { return hooks_.stopRequested && hooks_.stopRequested(); }

// Looks for a stop request before each frame, so a long step or advance can be broken off between
// frames. The request then gets an error answer, and the frames already run are not undone.
void Driver::OneFrame(float dt) {
  if (Stopping()) Fail("interrupted: the game is ending");
  hooks_.frame(dt);
}

void Driver::RunFrames(int64_t frames, float dt) {
  // quit_ ends the run quietly, whereas a stop request ends it with the error from OneFrame.
  for (int64_t i = 0; i < frames && !quit_; ++i) OneFrame(dt);
}

json Driver::Clock() const { return {{"time", engine::Time::time()}, {"realtime", engine::Time::unscaledTime()}}; }

json Driver::Step(const json& r) {
  // Zero frames is allowed and just reports the clock, though a given "dt" is still checked.
  const int64_t frames = OptionalInt(r, "frames", 1);
  if (frames < 0 || frames > kMaxFrames)
    Fail("\"frames\" must be between 0 and " + std::to_string(kMaxFrames));
  RunFrames(frames, FrameDt(r));
  return Clock();
}

json Driver::Advance(const json& r) {
  const double seconds = RequireNumber(r, "seconds");
  if (!(seconds >= 0) || seconds > kMaxSeconds)
    Fail("\"seconds\" must be between 0 and " + std::to_string(static_cast<int>(kMaxSeconds)));
  const float dt = FrameDt(r);
  // Tested before the loop starts, since a tiny "dt" could turn a modest span into an enormous
  // number of frames.
  if (seconds / dt > static_cast<double>(kMaxFrames))
    Fail("\"seconds\" / \"dt\" must be at most " + std::to_string(kMaxFrames) + " frames");
  // Measured on the unscaled clock, so a game that is paused or slowed through its time scale
  // cannot hold the loop up. Only whole frames are run: with frames of 0.25 s, 0.3 s takes two of
  // them. The slack of 1e-9 keeps a rounding error from costing an extra frame.
  const double until = engine::Time::unscaledTime() + seconds;
  while (engine::Time::unscaledTime() + 1e-9 < until) OneFrame(dt);
  return Clock();
}

// "type" and "name" narrow the result together when both are given. An object is listed once
// however many of its components match, and the list is sorted by id, so a place in it is not the
// "index" that ResolveTarget counts.
json Driver::Find(const json& r) {
  json objects = json::array();
  const bool byType = r.contains("type");
  const bool byName = r.contains("name");
  // "id" is also every request's echo id, so it names an object only when it is the sole
  // criterion.
  if (!byType && !byName) {
    if (!r.contains("id")) Fail("find needs \"type\", \"name\" or \"id\"");
    objects.push_back(Describe(*ObjectById(r["id"])));
    return {{"objects", objects}};
  }
  const std::string type = byType ? RequireString(r, "type") : "";
  const std::string name = byName ? RequireString(r, "name") : "";
  // An unknown type is an error, while a known one without objects gives an empty list.
  // "GameObject" is let through as a name for every object.
  if (byType && !engine::TypeRegistry::Find(type) && type != "GameObject") Fail("unknown component type \"" + type + "\"");
  // Creation order: ids grow with creation.
  std::vector<GameObject*> all = world_.AllObjects(true);
  std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  for (GameObject* o : all) {
    if (o->IsDestroyed()) continue;
    if (byName && o->name != name) continue;
    if (byType && type != "GameObject" && !o->GetComponent(type)) continue;
    objects.push_back(Describe(*o));
  }
  return {{"objects", objects}};
}

json Driver::Get(const json& r) {
  const Target t = ResolveTarget(world_, r);
  const std::string field = r.contains("field") ? RequireString(r, "field") : "";
  // This is a JSON copy of all the fields, so walking into it below cannot change the component.
  json all = t.component ? t.component->GetTypeInfo().GetAll(t.component->GetTypeInfo().Self(*t.component))
                         : ObjectFields(*t.object);
  if (field.empty()) return {{"value", all}};
  const auto parts = SplitPath(field);
  // The first part is checked here so that the error can name the type; Walk then starts from the
  // second part.
  if (!all.contains(parts[0]))
    Fail(std::string(t.component ? t.component->TypeName() : "GameObject") + " has no field \"" + parts[0] + "\"");
  return {{"value", *Walk(all[parts[0]], parts, 1, field)}};
}

json Driver::Set(const json& r) {
  const Target t = ResolveTarget(world_, r);
  const std::string field = RequireString(r, "field");
  const json& value = Require(r, "value");
  const auto parts = SplitPath(field);
  if (!t.component) {
    // A vector of the object is written whole: "position" is accepted, "position.x" is not.
    if (parts.size() != 1) Fail("GameObject fields have no parts");
    SetObjectField(*t.object, field, value);
    return json::object();
  }
  const engine::TypeInfo& info = t.component->GetTypeInfo();
  const engine::FieldInfo* f = info.FindField(parts[0]);
  if (!f) Fail(std::string(info.name()) + " has no field \"" + parts[0] + "\"");
  if (!f->set) Fail("field \"" + parts[0] + "\" of " + std::string(info.name()) + " is read-only");
  void* self = info.Self(*t.component);
  json whole = value;
  if (parts.size() > 1) {
    // Fields are written whole, so a dotted path reads the field, replaces the one part and writes
    // everything back. With a field holding [1, 2, 3], the path "list.1" and the value 9 store [1,
    // 9, 3].
    whole = f->get(self);
    *Walk(whole, parts, 1, field) = value;
  }
  engine::IdResolver refs;
  // Read before the write, as this is the value the field gets back if the write fails.
  const json before = f->get(self);
  try {
    f->set(self, whole, refs);
  } catch (const engine::FieldError& e) {
    // A value that failed half way must not leave the field half written.
    try {
      // A failure while restoring is dropped so that the answer reports the first error, the one
      // about the caller's value.
      f->set(self, before, refs);
    } catch (const engine::FieldError&) {
    }
    Fail(field + ": " + e.what());
  }
  return json::object();
}

json Driver::Call(const json& r) {
  const Target t = ResolveTarget(world_, r);
  // Operations are looked up in a component's type information, so a target that names the object
  // itself has none to call.
  if (!t.component) Fail("call needs a component target");
  const std::string method = RequireString(r, "method");
  const json args = r.contains("args") ? r["args"] : json::array();
  if (!args.is_array()) Fail("\"args\" must be an array");
  const engine::TypeInfo& info = t.component->GetTypeInfo();
  const engine::MethodInfo* m = info.FindMethod(method);
  if (!m) Fail(std::string(info.name()) + " has no operation \"" + method + "\"");
  engine::IdResolver refs;
  try {
    // The arguments go on as a JSON list, and what the operation returns becomes "value". A
    // FieldError is answered with the operation's name in front; other exceptions go up to
    // HandleLine.
    return {{"value", m->call(info.Self(*t.component), args, refs)}};
  } catch (const engine::FieldError& e) {
    Fail(method + ": " + e.what());
  }
}

// Turns a request's point into the screen coordinates the input functions take. "space" is read
// from the request, so it covers both ends of a drag, and without it points are world positions.
engine::Vec2 Driver::ToScreen(const json& point, const json& r, const char* what) const {
  engine::Vec2 p;
  if (point.is_array()) {
    if (point.size() != 2 || !point[0].is_number() || !point[1].is_number())
      Fail(std::string("\"") + what + "\" must be [x, y]");
    p = {ToFloat(point[0], std::string("\"") + what + "\""), ToFloat(point[1], std::string("\"") + what + "\"")};
  } else {
    Fail(std::string("\"") + what + "\" must be [x, y]");
  }
  const std::string space = r.contains("space") ? RequireString(r, "space") : "world";
  if (space == "screen") return p;
  if (space != "world") Fail("\"space\" must be \"world\" or \"screen\"");
  return engine::Input::WorldToScreen(p);
}

// Sends a single event and runs no frame. To hold the pointer for a while, a client sends "down",
// then a step, then "up".
json Driver::Pointer(const json& r) {
  const std::string phase = RequireString(r, "phase");
  const json xy = json::array({RequireFloat(r, "x"), RequireFloat(r, "y")});
  const engine::Vec2 p = ToScreen(xy, r, "x, y");
  if (phase == "down")
    engine::Input::PointerDown(world_, p);
  else if (phase == "move")
    engine::Input::PointerMove(world_, p);
  else if (phase == "up")
    engine::Input::PointerUp(world_, p);
  else
    Fail("\"phase\" must be \"down\", \"move\" or \"up\"");
  return json::object();
}

json Driver::Drag(const json& r) {
  // Both ends are converted before the first frame, so the path on the screen stays fixed even if
  // the view moves during the drag.
  const engine::Vec2 from = ToScreen(Require(r, "from"), r, "from");
  const engine::Vec2 to = ToScreen(Require(r, "to"), r, "to");
  const int64_t steps = OptionalInt(r, "steps", 10);
  if (steps < 1 || steps > 10000) Fail("\"steps\" must be between 1 and 10000");
  engine::Input::PointerDown(world_, from);
  // Each move follows a frame, and the last has t = 1. With 4 steps the pointer goes to 1/4, 2/4,
  // 3/4 and the whole way.
  for (int64_t i = 1; i <= steps; ++i) {
    OneFrame(dt_);
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    engine::Input::PointerMove(world_, from + (to - from) * t);
  }
  // A further frame lets the game see the pointer resting on the target before it is released, so
  // a drag takes steps + 1 frames.
  hooks_.frame(dt_);
  engine::Input::PointerUp(world_, to);
  return json::object();
}

json Driver::Click(const json& r) {
  const json xy = json::array({RequireFloat(r, "x"), RequireFloat(r, "y")});
  const engine::Vec2 p = ToScreen(xy, r, "x, y");
  engine::Input::PointerDown(world_, p);
  // The frame between press and release lets code that looks at input once per frame see the
  // pointer down. It calls the hook directly, so a stop request at this point does not keep the
  // release from being sent.
  hooks_.frame(dt_);
  engine::Input::PointerUp(world_, p);
  return json::object();
}

// Looks for a scene object first and for an element of the UI kit only if there is none. A scene
// button or toggle is operated through its component, without a pointer event or a frame, while a
// click on the kit is followed by one frame.
json Driver::UiClick(const json& r) {
  const std::string path = RequireString(r, "path");
  GameObject* o = world_.Find(path);
  if (!o || o->IsDestroyed()) {
    // Not a scene object: a button of the UI kit, clicked as a touch at its centre.
    if (ui::GRoot::HasInstance())
      if (ui::GObject* kit = ui::FindByPath(*ui::GRoot::inst(), path)) {
        // An empty text means the click went through; otherwise it is the reason for the refusal.
        const std::string why = ui::ClickAsPlayer(*ui::GRoot::inst(), *kit);
        if (!why.empty()) Fail(why);
        hooks_.frame(dt_);
        return json::object();
      }
    Fail("no object at path \"" + path + "\"");
  }
  if (!o->activeInHierarchy()) Fail("\"" + path + "\" is not active");
  if (auto* b = o->GetComponent<engine::Button>()) {
    // Click is called directly on the component, so the conditions a player's press depends on are
    // tested here and reported. An object with both a button and a toggle is treated as a button.
    if (!b->interactable || !b->isActiveAndEnabled()) Fail("the button \"" + path + "\" is not interactable");
    b->Click();
    return json::object();
  }
  if (auto* t = o->GetComponent<engine::Toggle>()) {
    if (!t->interactable || !t->isActiveAndEnabled()) Fail("the toggle \"" + path + "\" is not interactable");
    t->Click();
    // The state after the click, which saves the client a separate get.
    return {{"isOn", t->isOn}};
  }
  Fail("\"" + path + "\" is neither a button nor a toggle");
}

json Driver::Text(const json& r) {
  const std::string text = RequireString(r, "text");
  engine::Keyboard::TextInput(text);
  // One frame is run so that the game has had a turn with the typed text when the answer arrives.
  hooks_.frame(dt_);
  return json::object();
}

json Driver::Key(const json& r) {
  const std::string key = RequireString(r, "key");
  if (key.empty()) Fail("\"key\" must name a key");
  uint32_t mods = engine::KeyModNone;
  if (r.contains("mods")) {
    const json& m = r["mods"];
    if (!m.is_array()) Fail("\"mods\" must be a list of \"ctrl\", \"shift\" or \"alt\"");
    for (const json& v : m) {
      // An entry that is not a string becomes an empty name and so ends in the unknown modifier
      // error. Modifiers are combined as bits, so naming one twice changes nothing.
      const std::string name = v.is_string() ? v.get<std::string>() : std::string();
      if (name == "ctrl") mods |= engine::KeyModCtrl;
      else if (name == "shift") mods |= engine::KeyModShift;
      else if (name == "alt") mods |= engine::KeyModAlt;
      else Fail("unknown modifier in \"mods\" (use \"ctrl\", \"shift\" or \"alt\")");
    }
  }
  engine::Keyboard::KeyDown(key, mods);
  // The key stays down for exactly one frame, and its release carries the same modifiers as its
  // press.
  hooks_.frame(dt_);
  engine::Keyboard::KeyUp(key, mods);
  return json::object();
}

json Driver::PrefsGet(const json& r) {
  const std::string key = RequireString(r, "key");
  // The stored type is asked for first so that the value is read with the matching getter. A
  // missing key is not an error; it is answered with the type "absent" and null.
  switch (engine::PlayerPrefs::Type(key)) {
    case engine::PrefType::Int:
      return {{"type", "int"}, {"value", engine::PlayerPrefs::GetInt(key)}};
    case engine::PrefType::Float:
      return {{"type", "float"}, {"value", engine::PlayerPrefs::GetFloat(key)}};
    case engine::PrefType::String:
      return {{"type", "string"}, {"value", engine::PlayerPrefs::GetString(key)}};
    case engine::PrefType::Absent:
      break;
  }
  return {{"type", "absent"}, {"value", nullptr}};
}

json Driver::PrefsSet(const json& r) {
  const std::string key = RequireString(r, "key");
  // Each true counts as 1, so none gives 0 and two kinds at once give 2; both are refused rather
  // than one being picked.
  const int given = r.contains("int") + r.contains("float") + r.contains("string");
  if (given != 1) Fail("prefs.set needs exactly one of \"int\", \"float\" or \"string\"");
  if (r.contains("int")) {
    const json& v = r["int"];
    // An unsigned number read as int64 would wrap around into the range.
    const bool fits = v.is_number_integer() &&
                      (v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                                              : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX);
    // Both 3000000000 and 2.0 end here, the first for its size and the second because it is not an
    // integer.
    if (!fits) Fail("\"int\" must be a 32-bit integer (from -2147483648 to 2147483647), not " + v.dump());
    engine::PlayerPrefs::SetInt(key, v.get<int32_t>());
  } else if (r.contains("float")) {
    engine::PlayerPrefs::SetFloat(key, ToFloat(r["float"], "\"float\""));
  } else {
    engine::PlayerPrefs::SetString(key, RequireString(r, "string"));
  }
  return json::object();
}

json Driver::PrefsDelete(const json& r) {
  // With "all" true a "key" in the same request is ignored; otherwise "key" is required, so a
  // request without arguments deletes nothing.
  if (OptionalBool(r, "all", false)) {
    engine::PlayerPrefs::DeleteAll();
    return json::object();
  }
  engine::PlayerPrefs::DeleteKey(RequireString(r, "key"));
  return json::object();
}

json Driver::Log(const json& r) {
  const int64_t since = OptionalInt(r, "since", 0);
  json lines = json::array();
  for (const engine::LogLine& l : engine::Debug::Since(since))
    lines.push_back({{"n", l.n}, {"level", std::string(engine::LogLevelName(l.level))}, {"text", l.text}});
  // Lines carry their own numbers, and the next number comes with them, so a client can follow the
  // log over several requests.
  return {{"lines", lines}, {"next", engine::Debug::NextLine()}};
}

json Driver::Screenshot(const json& r) {
  const std::string path = RequireString(r, "path");
  if (path.empty()) Fail("\"path\" must not be empty");
  if (!hooks_.screenshot) Fail("screenshots are not available in this build");
  // The hook reports failure as a text and success as an empty one; the autoplay hook follows the
  // same convention.
  const std::string error = hooks_.screenshot(path);
  if (!error.empty()) Fail(error);
  return {{"path", path}};
}

json Driver::Autoplay(const json& r) {
  // "on" has no default, so a bare request neither starts nor stops the bot; "idle" is optional
  // and false if left out.
  const json& on = Require(r, "on");
  if (!on.is_boolean()) Fail("argument \"on\" must be a boolean");
  const bool idle = OptionalBool(r, "idle", false);
  if (!hooks_.autoplay) Fail("there is no battle for the autoplay bot to play");
  const std::string error = hooks_.autoplay(on.get<bool>(), idle);
  if (!error.empty()) Fail(error);
  return json::object();
}

}  // namespace app
