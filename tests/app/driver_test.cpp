/*
 * Drives app::Driver through its JSON line interface and checks the answers along with their
 * effects on a world loaded from fixture scenes. A test component with fields, an object
 * reference, a callable operation and pointer counters gives the requests something to read,
 * change and click. The fixture resets the engine's static state, installs a fake camera and
 * hooks, then builds the driver. Requests mostly travel as text through HandleLine, whose frame
 * hook ticks the world and counts frames. Tests that use objects load the "Lane" scene first, and
 * their expected numbers depend on its contents.
 */
#include "app/driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/button.h"
#include "engine/collider.h"
#include "engine/content.h"
#include "engine/engine_components.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/reflect.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"

using json = nlohmann::json;

namespace {

// A component with a bit of everything the driver reaches: fields, an object reference,
// an operation with arguments, pointer handling.
class Counter : public engine::Component {
  BW_COMPONENT(Counter, ::engine::Component)
 public:
  int32_t count = 0;
  engine::Handle<engine::GameObject> cell;
  std::vector<int32_t> history;
  int32_t downs = 0, clicks = 0, drops = 0, dragBegins = 0, dragEnds = 0;
  template <class B>
  static void Describe(B& b) {
    // Entries registered with Field can be written through "set", while those below with just a
    // getter lambda refuse it: the bad-line table expects "is read-only" for clicks.
    b.Field("count", &Counter::count);
    b.Field("cell", &Counter::cell);
    b.Field("history", &Counter::history);
    b.Property("clicks", [](const Counter& c) { return c.clicks; });
    b.Property("drops", [](const Counter& c) { return c.drops; });
    // Packs two counts into one number so a single read checks both: one begin and one end give 1
    // * 100 + 1 = 101. The two stay distinguishable while there are fewer than 100 ends.
    b.Property("drags", [](const Counter& c) { return c.dragBegins * 100 + c.dragEnds; });
    b.Method("Add", &Counter::Add);
  }
  // Returns the running total, not the argument, and records the argument in history. With count
  // at 40, Add(2) returns 42 and appends 2.
  int32_t Add(int32_t n) {
    count += n;
    history.push_back(n);
    return count;
  }
  bool WantsPointer() const override { return true; }
  void OnPointerDown(engine::PointerEventData&) override { ++downs; }
  void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
  void OnBeginDrag(engine::PointerEventData&) override { ++dragBegins; }
  void OnEndDrag(engine::PointerEventData&) override { ++dragEnds; }
  void OnDrop(engine::PointerEventData&) override { ++drops; }
};

class DriverTest : public ::testing::Test {
 protected:
  // Time, Input, SceneManager and PlayerPrefs are reached through static calls, so whatever an
  // earlier test left there would leak into this one without these resets.
  void SetUp() override {
    engine::Time::Reset();
    engine::RegisterEngineComponents();
    engine::TypeRegistry::Register<Counter>();
    engine::Content::SetRoot(BW_TEST_FIXTURES);
    engine::Input::Reset();
    engine::SceneManager::Reset();
    // A camera showing 100 screen pixels per world unit, so drags pass the drag threshold.
    engine::Input::SetWorldToScreen([](engine::Vec2 p) { return p * 100.0f; });
    // Must stay the inverse of the mapping above: world 1 becomes screen 100, and 100 * 0.01 is 1
    // again. Change both factors together.
    engine::Input::SetScreenToWorld([](engine::Vec2 p) { return p * 0.01f; });
    // Closing comes first so that the wipe does not work on a store file that is still open.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    // Stands in for the application's main loop. The driver calls it once per frame it is asked to
    // run, which lets a test compare frames with the requested number.
    hooks.frame = [this](float dt) {
      world.Tick(dt);
      ++frames;
    };
    // The returned text is the error the driver passes on. The path "bad" exists so that the
    // bad-line table can provoke a failure without touching the disk.
    hooks.screenshot = [](const std::string& path) { return path == "bad" ? std::string("cannot write") : ""; };
    driver = std::make_unique<app::Driver>(world, hooks);
  }
  // Serializes the request and parses the reply, so the text form is tested too. A reply that is
  // not valid JSON makes json::parse throw, which fails the test.
  json Ask(const json& request) { return json::parse(driver->HandleLine(request.dump())); }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a refused
  // request the test therefore goes on with the error answer.
  json AskOk(const json& request) {
    json a = Ask(request);
    EXPECT_TRUE(a["ok"].get<bool>()) << request.dump() << " -> " << a.dump();
    return a;
  }
  // Takes the first match, so the name should be unique in the scene. With no match, at(0) throws
  // instead of yielding a made-up id.
  int64_t IdOf(const std::string& name) {
    json a = AskOk({{"op", "find"}, {"name", name}});
    return a["objects"].at(0)["id"].get<int64_t>();
  }

  // Declared before the driver, which works on it: members are destroyed in reverse order, so the
  // driver goes first.
  engine::World world;
  app::Driver::Hooks hooks;
  std::unique_ptr<app::Driver> driver;
  int frames = 0;
  // The converters are static and would otherwise carry this fixture's scale into later tests.
  void TearDown() override {
    engine::Input::SetWorldToScreen(nullptr);
    engine::Input::SetScreenToWorld(nullptr);
  }
};

}  // namespace

TEST_F(DriverTest, LoadsStepsFindsAndEchoesIds) {
  json a = AskOk({{"id", 7}, {"op", "load"}, {"scene", "Lane"}});
  EXPECT_EQ(a["id"], 7);
  EXPECT_EQ(a["scene"], "Lane");
  EXPECT_EQ(AskOk({{"op", "scene"}})["scene"], "Lane");
  // No "dt" is given, so the default frame length applies: 30 frames make 0.5 seconds, which is
  // 1/60 each.
  a = AskOk({{"op", "step"}, {"frames", 30}});
  EXPECT_EQ(frames, 30);
  EXPECT_NEAR(a["time"].get<double>(), 0.5, 1e-6);
  engine::Time::SetTimeScale(0);
  // "advance" counts unscaled seconds. At time scale 0 the game time stays at 0.5 while the real
  // time goes from 0.5 to 1.5, so a paused game cannot make the request run forever.
  a = AskOk({{"op", "advance"}, {"seconds", 1.0}});
  EXPECT_NEAR(a["time"].get<double>(), 0.5, 1e-6) << "scaled time stands still";
  EXPECT_NEAR(a["realtime"].get<double>(), 1.5, 1e-6);
  engine::Time::SetTimeScale(1);

  a = AskOk({{"op", "find"}, {"type", "BoxCollider2D"}});
  // ASSERT, because the lines below index into the list.
  ASSERT_EQ(a["objects"].size(), 2u);
  EXPECT_EQ(a["objects"][0]["name"], "Cell0");
  EXPECT_EQ(a["objects"][1]["position"], json::array({1.0, 0.0, 0.0}));
  EXPECT_EQ(a["objects"][0]["components"], json::array({"BoxCollider2D", "Counter"}));
  // A parent is reported as an id, so the expected value has to be looked up. The find by id
  // afterwards goes the other way, from id to name.
  const int64_t cells = IdOf("Cells");
  EXPECT_EQ(a["objects"][0]["parent"], cells);
  a = AskOk({{"op", "find"}, {"id", cells}});
  EXPECT_EQ(a["objects"][0]["name"], "Cells");
}

TEST_F(DriverTest, GetsSetsAndCalls) {
  AskOk({{"op", "load"}, {"scene", "Lane"}});
  // With a type and no index, the target is the first live Counter, here the one the scene gives a
  // count of 2.
  const json manager = {{"type", "Counter"}};
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", manager}, {"field", "count"}})["value"], 2);
  // An object reference is read as the id of the object it points to.
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", manager}, {"field", "cell"}})["value"], IdOf("Cell1"));
  AskOk({{"op", "set"}, {"target", manager}, {"field", "count"}, {"value", 40}});
  EXPECT_EQ(AskOk({{"op", "call"}, {"target", manager}, {"method", "Add"}, {"args", {2}}})["value"], 42);
  // A dotted path reaches one list element, which must already exist. Element 0 is the 2 that Add
  // just appended, so the list then reads [9].
  AskOk({{"op", "set"}, {"target", manager}, {"field", "history.0"}, {"value", 9}});
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", manager}, {"field", "history"}})["value"], json::array({9}));
  // Leaving out the field returns all values in one object, read-only properties included.
  const json all = AskOk({{"op", "get"}, {"target", manager}})["value"];
  EXPECT_TRUE(all.contains("count") && all.contains("clicks"));
  // The object itself, and a component by index.
  const int64_t cell0 = IdOf("Cell0");
  // The component name "GameObject" selects the object's own fields in place of an attached
  // component.
  AskOk({{"op", "set"}, {"target", {{"id", cell0}, {"component", "GameObject"}}}, {"field", "position"}, {"value", {3, 4, 0}}});
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", {{"id", cell0}, {"component", "GameObject"}}}, {"field", "position"}})["value"],
            json::array({3.0, 4.0, 0.0}));
  // Indexes start at 0, so this is the third live Counter, distinct from the one changed above.
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", {{"type", "Counter"}, {"index", 2}}}, {"field", "count"}})["value"], 0);
}

TEST_F(DriverTest, BadLinesAreAnsweredAndTheDriverGoesOn) {
  AskOk({{"op", "load"}, {"scene", "Lane"}});
  struct Case {
    std::string line;
    // Part of the expected message, not the whole text, so wording around it may change.
    std::string error;
  };
  const json counter = {{"type", "Counter"}};
  // All cases run in order against one driver and world, so a refused line must leave the scene
  // usable for the next. Some sit on numeric limits: a dt of 1e-300 is above 0 as a double but
  // becomes 0 as a float, 3000 seconds at 1e-6 would take 3,000,000,000 frames, and 4294967296 is
  // 2^32, which would wrap to 0 if cut to 32 bits.
  const std::vector<Case> cases = {
      {"not json", "not JSON"},
      {"[1,2]", "must be a JSON object"},
      {R"({"id":1})", "missing argument \"op\""},
      {R"({"op":5})", "\"op\" must be a string"},
      {R"({"op":"fly"})", "unknown op \"fly\""},
      {R"({"op":"load"})", "missing argument \"scene\""},
      {R"({"op":"load","scene":"Nowhere"})", "no scene named \"Nowhere\""},
      {R"({"op":"step","frames":"ten"})", "\"frames\" must be an integer"},
      {R"({"op":"step","frames":-1})", "\"frames\" must be between"},
      {R"({"op":"step","dt":0})", "\"dt\" must be above 0"},
      {R"({"op":"advance"})", "missing argument \"seconds\""},
      {R"({"op":"advance","seconds":1,"dt":1e-300})", "\"dt\" must be above 0"},
      {R"({"op":"advance","seconds":3000,"dt":1e-6})", "frames"},
      {R"({"op":"find"})", "find needs"},
      {R"({"op":"find","type":"Dragon"})", "unknown component type \"Dragon\""},
      {R"({"op":"find","id":999999})", "no object with id 999999"},
      {R"({"op":"get","target":{"type":"Counter","index":9}})", "no live component of type Counter at index 9"},
      {R"({"op":"get","target":{"type":"Counter"},"field":"nope"})", "Counter has no field \"nope\""},
      {R"({"op":"get","target":{"type":"Counter"},"field":"history.5"})", "index \"5\" out of range"},
      {R"({"op":"get","target":"Counter"})", "\"target\" must be an object"},
      {R"({"op":"set","target":{"type":"Counter"},"field":"count","value":"x"})", "count: expected an integer, got a string"},
      {R"({"op":"set","target":{"type":"Counter"},"field":"clicks","value":1})", "is read-only"},
      {R"({"op":"set","target":{"type":"Counter"},"field":"cell","value":123456789})", "no object with id 123456789"},
      {R"({"op":"call","target":{"type":"Counter"},"method":"Fly"})", "Counter has no operation \"Fly\""},
      {R"({"op":"call","target":{"type":"Counter"},"method":"Add","args":[]})", "expected 1 argument(s), got 0"},
      {R"({"op":"call","target":{"type":"Counter"},"method":"Add","args":["x"]})", "argument 0: expected an integer"},
      {R"({"op":"pointer","phase":"sideways","x":0,"y":0})", "\"phase\" must be"},
      {R"({"op":"pointer","phase":"down","x":0})", "missing argument \"y\""},
      {R"({"op":"drag","from":[0,0],"to":[1]})", "\"to\" must be [x, y]"},
      {R"({"op":"click","x":0,"y":0,"space":"moon"})", "\"space\" must be"},
      {R"({"op":"ui.click","path":"Canvas/Nothing"})", "no object at path"},
      {R"({"op":"ui.click","path":"Canvas/Hidden"})", "is not active"},
      {R"({"op":"ui.click","path":"Manager"})", "neither a button nor a toggle"},
      {R"({"op":"prefs.get"})", "missing argument \"key\""},
      {R"({"op":"prefs.set","key":"a"})", "exactly one of"},
      {R"({"op":"prefs.set","key":"a","int":1.5})", "\"int\" must be a 32-bit integer"},
      {R"({"op":"prefs.set","key":"a","int":4294967296})", "\"int\" must be a 32-bit integer"},
      {R"({"op":"screenshot","path":"bad"})", "cannot write"},
      {R"({"op":"autoplay","on":true})", "no battle"},
      {R"({"op":"autoplay","on":"yes"})", "\"on\" must be a boolean"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Calls HandleLine directly, since Ask takes parsed JSON and could not send a malformed line.
    const json a = json::parse(driver->HandleLine(c.line));
    EXPECT_FALSE(a["ok"].get<bool>());
    EXPECT_NE(a["error"].get<std::string>().find(c.error), std::string::npos) << a["error"];
  }
  // Still serving.
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", counter}, {"field", "count"}})["value"], 2);
}

TEST_F(DriverTest, PointerClickAndDragReachWorldObjects) {
  AskOk({{"op", "load"}, {"scene", "Lane"}});
  AskOk({{"op", "step"}});
  // Without "space" the coordinates are world units, so this point is 10 screen pixels from the
  // origin on both axes.
  AskOk({{"op", "click"}, {"x", 0.1}, {"y", 0.1}});
  // Several objects carry a Counter, so these targets name the object by id; the type alone would
  // pick the first one.
  const json cell0 = {{"id", IdOf("Cell0")}, {"component", "Counter"}};
  const json cell1 = {{"id", IdOf("Cell1")}, {"component", "Counter"}};
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", cell0}, {"field", "clicks"}})["value"], 1);
  // One world unit is 100 screen pixels, covered in 5 moves of 20.
  AskOk({{"op", "drag"}, {"from", {0, 0}}, {"to", {1, 0}}, {"steps", 5}});
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", cell0}, {"field", "drags"}})["value"], 101);
  // The drop goes to the object under the release point, while the begin and end of the drag went
  // to the object where it started.
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", cell1}, {"field", "drops"}})["value"], 1);
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", cell0}, {"field", "clicks"}})["value"], 1) << "a drag is no click";
  // A separate press and release at the same point must add up to a click, just as the single
  // "click" request does.
  AskOk({{"op", "pointer"}, {"phase", "down"}, {"x", 1}, {"y", 0}});
  AskOk({{"op", "pointer"}, {"phase", "up"}, {"x", 1}, {"y", 0}});
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", cell1}, {"field", "clicks"}})["value"], 1);
}

TEST_F(DriverTest, UiClickRunsAuthoredActionsAndToggles) {
  AskOk({{"op", "load"}, {"scene", "Lane"}});
  AskOk({{"op", "ui.click"}, {"path", "Canvas/PlayButton"}});
  // The button's action comes from the scene data and raises the first Counter from its loaded 2
  // to 7.
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", {{"type", "Counter"}}}, {"field", "count"}})["value"], 7);
  // The answer carries the state after the click. The toggle starts on, so the first click turns
  // it off and the second turns it on again.
  EXPECT_EQ(AskOk({{"op", "ui.click"}, {"path", "Canvas/Music"}})["isOn"], false);
  EXPECT_EQ(AskOk({{"op", "ui.click"}, {"path", "Canvas/Music"}})["isOn"], true);
}

TEST_F(DriverTest, PrefsRoundTripWithTypes) {
  AskOk({{"op", "prefs.set"}, {"key", "PlayerGold_"}, {"int", 1000}});
  AskOk({{"op", "prefs.set"}, {"key", "volume"}, {"float", 0.5}});
  AskOk({{"op", "prefs.set"}, {"key", "name"}, {"string", "Mai"}});
  // Compares the whole answer, so an extra or missing key fails as well. A request without an id
  // is answered with a null one.
  EXPECT_EQ(AskOk({{"op", "prefs.get"}, {"key", "PlayerGold_"}}), (json{{"id", nullptr}, {"ok", true}, {"type", "int"}, {"value", 1000}}));
  EXPECT_EQ(AskOk({{"op", "prefs.get"}, {"key", "volume"}})["type"], "float");
  EXPECT_EQ(AskOk({{"op", "prefs.get"}, {"key", "name"}})["value"], "Mai");
  AskOk({{"op", "prefs.delete"}, {"key", "name"}});
  // A missing key is a successful answer of type "absent", not an error.
  EXPECT_EQ(AskOk({{"op", "prefs.get"}, {"key", "name"}})["type"], "absent");
  AskOk({{"op", "prefs.delete"}, {"all", true}});
  EXPECT_EQ(AskOk({{"op", "prefs.get"}, {"key", "PlayerGold_"}})["type"], "absent");
  // No store file is open here, so a flush cannot save anything.
  EXPECT_FALSE(Ask({{"op", "prefs.flush"}})["ok"].get<bool>());
}

TEST_F(DriverTest, LogLinesAreNumberedAndReadIncrementally) {
  // Earlier tests may already have logged lines, so the test starts from the current "next"
  // instead of assuming 0.
  const int64_t start = AskOk({{"op", "log"}, {"since", 0}})["next"].get<int64_t>();
  engine::Debug::LogWarning("first");
  engine::Debug::Log("second");
  json a = AskOk({{"op", "log"}, {"since", start}});
  ASSERT_EQ(a["lines"].size(), 2u);
  EXPECT_EQ(a["lines"][0], (json{{"n", start}, {"level", "warning"}, {"text", "first"}}));
  // "since" is inclusive and "next" is the first unused number: the two lines are start and start
  // + 1. Passing "next" back as "since" therefore repeats nothing.
  EXPECT_EQ(a["next"], start + 2);
  EXPECT_TRUE(AskOk({{"op", "log"}, {"since", start + 2}})["lines"].empty());
}

TEST_F(DriverTest, RunAnswersEveryLineAndStopsAtQuit) {
  bool shut = false;
  hooks.shutdown = [&] { shut = true; };
  // A driver of its own, built after the shutdown hook is set; the fixture's driver was created
  // before that.
  app::Driver d(world, hooks);
  // The blank line must produce no answer, and the request after "quit" must stay unread or
  // unanswered.
  std::istringstream in("{\"id\":1,\"op\":\"scene\"}\n\n{\"op\":\"quit\"}\n{\"id\":3,\"op\":\"scene\"}\n");
  std::ostringstream out;
  d.Run(in, out);
  // Keys appear in alphabetical order because nlohmann::json sorts them. The scene is empty as
  // nothing was loaded.
  EXPECT_EQ(out.str(), "{\"id\":1,\"ok\":true,\"scene\":\"\"}\n{\"id\":null,\"ok\":true}\n");
  EXPECT_TRUE(shut);
  EXPECT_TRUE(d.quitRequested());
}
