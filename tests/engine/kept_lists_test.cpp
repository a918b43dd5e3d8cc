// What the world keeps between frames instead of walking the scene every frame: the frame
// passes' lists and the pointer's UI targets. Whatever happens to the trees, what is kept must
// be what a walk of the scene finds at that moment.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/component.h"
#include "engine/render_screen.h"
#include "engine/time.h"
#include "engine/ui_image.h"
#include "engine/ui_raycast.h"
#include "engine/ui_rect.h"
#include "engine/world.h"

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::Vec2;
using engine::World;

namespace {

// One journal for every recorder, kept until the program ends. SetUp and Frame() empty it, or
// lines from an earlier test or frame would mix into the next comparison.
std::vector<std::string>& KeptListsCalls() {
  static std::vector<std::string> calls;
  return calls;
}

// Work in every pass, each call written down with its label.
class KeptListsRecorder : public Component {
  BW_COMPONENT(KeptListsRecorder, ::engine::Component)
 public:
  template <class B>
  static void Describe(B&) {}
  // Empty until the creator sets it after AddComponent returns. The tests do so before the next
  // Tick, or the journal would read just ":Start".
  std::string label;
  void Start() override { KeptListsCalls().push_back(label + ":Start"); }
  void Update() override { KeptListsCalls().push_back(label + ":Update"); }
  void LateUpdate() override { KeptListsCalls().push_back(label + ":LateUpdate"); }
};

// Work in LateUpdate only.
class KeptListsLate : public Component {
  BW_COMPONENT(KeptListsLate, ::engine::Component)
 public:
  template <class B>
  static void Describe(B&) {}
  void LateUpdate() override {}
};

// No per-frame work at all.
class KeptListsQuiet : public Component {
  BW_COMPONENT(KeptListsQuiet, ::engine::Component)
 public:
  template <class B>
  static void Describe(B&) {}
};

// Runs a job in its Update: changes made in the middle of a frame.
class KeptListsMidFrame : public Component {
  BW_COMPONENT(KeptListsMidFrame, ::engine::Component)
 public:
  template <class B>
  static void Describe(B&) {}
  std::function<void()> job;
  void Update() override {
    // The callable is moved into j before it runs, so it stays alive there even if the job assigns
    // a new one to this member. An empty function tests false, so a frame with no job does
    // nothing.
    if (auto j = std::move(job)) j();
  }
};

using Names = std::vector<std::string>;

// Null gives "(gone)" and a recorder its own label; anything else is named by object and type, so
// two components of one type on one object share a name. A non-null pointer must still be alive,
// since it is read here.
std::string LabelOf(const Component* c) {
  if (!c) return "(gone)";
  if (auto* r = dynamic_cast<const KeptListsRecorder*>(c)) return r->label;
  return c->gameObject()->name + "/" + std::string(c->TypeName());
}

Names Labels(const std::vector<Component*>& list) {
  Names out;
  for (const Component* c : list) out.push_back(LabelOf(c));
  return out;
}

// The kept lists against a walk of the scene, pass by pass.
void ExpectKeptListsMatchTheWalk(World& world, const std::string& when) {
  // Both sets are taken with no change to the world between them, so they describe the same
  // moment. Callers do this between frames, when no pass is running.
  const World::FramePassLists walk = world.NextFramePassesByWalk();
  const World::FramePassLists kept = world.NextFramePasses();
  EXPECT_EQ(Labels(kept.start), Labels(walk.start)) << when;
  EXPECT_EQ(Labels(kept.update), Labels(walk.update)) << when;
  EXPECT_EQ(Labels(kept.lateUpdate), Labels(walk.lateUpdate)) << when;
  // Names can coincide, so the update lists are also compared by pointer: a component swapped for
  // another of the same name would pass the check above.
  EXPECT_EQ(kept.update, walk.update) << when;
}

// Time, Screen and the journal are shared between worlds and start fresh for each test, which also
// gets its own World. Screen is reset afterwards too, so its state does not pass to tests outside
// this fixture.
class WorldKeptLists : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Screen::Reset();
    KeptListsCalls().clear();
  }
  void TearDown() override { engine::Screen::Reset(); }

  KeptListsRecorder* Recorder(const std::string& label, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(label, parent);
    auto* r = o->AddComponent<KeptListsRecorder>();
    r->label = label;
    return r;
  }
  // Runs one frame and returns a copy of its calls alone, which a later frame does not alter.
  Names Frame() {
    KeptListsCalls().clear();
    world.Tick(1.0f / 60);
    return KeptListsCalls();
  }

  World world;
};

}  // namespace

// Each change of shape at the start of a frame, then the frame's calls in tree order.
TEST_F(WorldKeptLists, EveryChangeOfShapeReachesTheNextFrame) {
  // The order expected is depth first: a, its child a1, then the next root b. Each pass goes
  // through the whole tree before the next begins, so b:Start comes before a:Update.
  KeptListsRecorder* a = Recorder("a");
  KeptListsRecorder* a1 = Recorder("a1", a->gameObject());
  KeptListsRecorder* b = Recorder("b");
  EXPECT_EQ(Frame(), (Names{"a:Start", "a1:Start", "b:Start", "a:Update", "a1:Update", "b:Update",
                            "a:LateUpdate", "a1:LateUpdate", "b:LateUpdate"}));
  EXPECT_EQ(Frame(), (Names{"a:Update", "a1:Update", "b:Update", "a:LateUpdate", "a1:LateUpdate",
                            "b:LateUpdate"}));

  // Steps build on each other: each change acts on the tree the previous ones left, so adding,
  // removing or moving a step alters the lists expected after it.
  struct Step {
    const char* what;
    std::function<void()> change;
    Names updates;  // the Update calls of the next frame
  };
  // Filled in by the first step. The lambdas capture it by reference, so later steps see the
  // recorder made then and not the null it holds while the table is built.
  KeptListsRecorder* c = nullptr;
  const std::vector<Step> steps = {
      {"an object added under a", [&] { c = Recorder("c", a->gameObject()); },
       {"a:Update", "a1:Update", "c:Update", "b:Update"}},
      {"a child deactivated", [&] { a1->gameObject()->SetActive(false); },
       {"a:Update", "c:Update", "b:Update"}},
      {"it comes back", [&] { a1->gameObject()->SetActive(true); },
       {"a:Update", "a1:Update", "c:Update", "b:Update"}},
      {"a root deactivated", [&] { a->gameObject()->SetActive(false); }, {"b:Update"}},
      {"and activated", [&] { a->gameObject()->SetActive(true); },
       {"a:Update", "a1:Update", "c:Update", "b:Update"}},
      {"c re-parented under b", [&] { c->gameObject()->SetParent(b->gameObject()); },
       {"a:Update", "a1:Update", "b:Update", "c:Update"}},
      {"a1 made a root", [&] { a1->gameObject()->SetParent(nullptr); },
       {"a:Update", "b:Update", "c:Update", "a1:Update"}},
      {"siblings reordered (b leaves and comes back last)",
       [&] {
         // SetParent adds at the end of the new parent's children, which is how the order is
         // turned round. b starts with [c]; a1 joins to give [c, a1], c leaves for a, and its
         // return gives [a1, c].
         a1->gameObject()->SetParent(b->gameObject());
         c->gameObject()->SetParent(a->gameObject());
         c->gameObject()->SetParent(b->gameObject());
       },
       {"a:Update", "b:Update", "a1:Update", "c:Update"}},
      {"a component disabled", [&] { a->SetEnabled(false); }, {"b:Update", "a1:Update", "c:Update"}},
      {"and enabled", [&] { a->SetEnabled(true); }, {"a:Update", "b:Update", "a1:Update", "c:Update"}},
      {"a component added to b",
       [&] { b->gameObject()->AddComponent<KeptListsRecorder>()->label = "b2"; },
       {"a:Update", "b:Update", "b2:Update", "a1:Update", "c:Update"}},
      {"a component removed", [&] { world.Destroy(b); },
       {"a:Update", "b2:Update", "a1:Update", "c:Update"}},
      {"an object asked to go (it goes at the end of the frame)",
       [&] { world.Destroy(a1->gameObject()); }, {"a:Update", "b2:Update", "a1:Update", "c:Update"}},
      {"the frame after", [] {}, {"a:Update", "b2:Update", "c:Update"}},
  };
  for (const Step& step : steps) {
    step.change();
    Names updates;
    // Start and LateUpdate lines are dropped: c and b2 also journal a Start in their first frame,
    // which the expected lists leave out.
    for (const std::string& call : Frame())
      if (call.ends_with(":Update")) updates.push_back(call);
    EXPECT_EQ(updates, step.updates) << step.what;
    ExpectKeptListsMatchTheWalk(world, step.what);
  }
}

// Changes made by a component's Update reach the next frame, not the one running.
TEST_F(WorldKeptLists, ChangesInTheMiddleOfAFrameReachTheNextOne) {
  // host is created first, so its job runs before the turns of later and gone in the same Update
  // pass. Created last, it would change them after they had been called.
  GameObject* host = world.CreateObject("host");
  auto* mid = host->AddComponent<KeptListsMidFrame>();
  KeptListsRecorder* later = Recorder("later");
  KeptListsRecorder* gone = Recorder("gone");
  // Lets everything start, so the jobs below act on recorders that are already running.
  Frame();
  mid->job = [&] {
    later->SetEnabled(false);  // still in this frame's list, but asked again before its call
    gone->gameObject()->SetActive(false);
    // As a child of host, born comes ahead of the roots later and gone in the frames that follow.
    Recorder("born", host);
  };
  EXPECT_EQ(Frame(), Names{}) << "disabled and deactivated before their turn; the new one waits";
  EXPECT_EQ(Frame(), (Names{"born:Start", "born:Update", "born:LateUpdate"}));
  // A disabled component keeps its place in the list and is asked at its turn, so later runs in
  // this very frame. An inactive object's components are left out when the lists are made, so gone
  // waits for the next one.
  mid->job = [&] {
    later->SetEnabled(true);
    gone->gameObject()->SetActive(true);
  };
  EXPECT_EQ(Frame(), (Names{"born:Update", "later:Update", "born:LateUpdate", "later:LateUpdate"}))
      << "enabled in time for its turn; activated after the frame's lists were made";
  EXPECT_EQ(Frame(), (Names{"born:Update", "later:Update", "gone:Update", "born:LateUpdate",
                            "later:LateUpdate", "gone:LateUpdate"}));
  ExpectKeptListsMatchTheWalk(world, "after the middle-of-frame changes");
}

// A component that starts disabled stays in the Start list until it is enabled and starts.
TEST_F(WorldKeptLists, AComponentStartsWhenFirstEnabledWithoutAChangeOfShape) {
  KeptListsRecorder* r = Recorder("r");
  r->SetEnabled(false);
  // Two frames, as one would not show that the waiting Start entry survives a frame in which it
  // was not called.
  EXPECT_EQ(Frame(), Names{});
  EXPECT_EQ(Frame(), Names{});
  ExpectKeptListsMatchTheWalk(world, "disabled, not started");
  r->SetEnabled(true);
  EXPECT_EQ(Frame(), (Names{"r:Start", "r:Update", "r:LateUpdate"}));
  ExpectKeptListsMatchTheWalk(world, "started");
}

// Random changes of every kind, each checked against the walk (frame lists and UI picks).
TEST_F(WorldKeptLists, RandomChangesKeepWhatAWalkFinds) {
  // A fixed seed gives the same choices on every run, so a step named in a failure can be
  // replayed. An added or removed pick() shifts the choices after it.
  std::mt19937 rng(1234);
  // Gives 0 to n - 1. n must not be 0, as the remainder would be undefined, so callers test for an
  // empty list first.
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  // Handles and not pointers, since the steps destroy things and these lists are not trimmed. A
  // handle whose target is gone is skipped when the live lists are built.
  std::vector<Handle<GameObject>> objects;
  std::vector<Handle<Component>> components;
  int serial = 0;
  auto liveObjects = [&] {
    std::vector<GameObject*> out;
    // IsDestroyed() also drops an object that was asked to go but is not flushed yet, so no step
    // picks one.
    for (auto& h : objects)
      if (GameObject* o = h.Get(); o && !o->IsDestroyed()) out.push_back(o);
    return out;
  };
  auto liveComponents = [&] {
    std::vector<Component*> out;
    for (auto& h : components)
      if (Component* c = h.Get()) out.push_back(c);
    return out;
  };
  auto addComponent = [&](GameObject* o) {
    Component* c = nullptr;
    switch (pick(7)) {
      case 0:
      case 6: {
        auto* r = o->AddComponent<KeptListsRecorder>();
        // The counter also numbers the objects, so no two labels are equal: with serial at 20,
        // object o17 gets "o17.r20".
        r->label = o->name + ".r" + std::to_string(serial++);
        c = r;
        break;
      }
      case 1:
        c = o->AddComponent<KeptListsLate>();
        break;
      case 2:
        c = o->AddComponent<KeptListsQuiet>();
        break;
      case 3:
        c = o->AddComponent<engine::Canvas>();
        // Only 0, 1 or 2, so canvases often tie and both kinds of pick must settle ties alike.
        static_cast<engine::Canvas*>(c)->sortingOrder = static_cast<int32_t>(pick(3));
        break;
      case 4: {
        auto* image = o->AddComponent<engine::Image>();
        image->raycastTarget = pick(4) != 0;
        c = image;
        break;
      }
      default:
        c = o->AddComponent<engine::UIRect>();
        static_cast<engine::UIRect*>(c)->size = {static_cast<float>(100 + pick(400)),
                                                 static_cast<float>(100 + pick(300))};
        break;
    }
    components.emplace_back(c);
  };
  auto newObject = [&] {
    auto live = liveObjects();
    // One object in four becomes a root, as does any made when nothing is alive. empty() is tested
    // first, which keeps pick() from getting 0.
    GameObject* parent = live.empty() || pick(4) == 0 ? nullptr : live[pick(live.size())];
    GameObject* o = world.CreateObject("o" + std::to_string(serial++), parent);
    // Offsets run from -40 to 39 while rect sizes start at 100, so graphics can overlap and give a
    // pick several candidates.
    o->localPosition = {static_cast<float>(pick(80)) - 40, static_cast<float>(pick(80)) - 40, 0};
    objects.emplace_back(o);
    if (pick(2)) components.emplace_back(o->AddComponent<engine::Image>());
    for (size_t n = pick(3); n-- > 0;) addComponent(o);
  };
  for (int32_t order = 0; order < 3; ++order) {
    GameObject* layer = world.CreateObject("canvas" + std::to_string(order));
    auto* canvas = layer->AddComponent<engine::Canvas>();
    canvas->sortingOrder = order % 2;
    objects.emplace_back(layer);
    components.emplace_back(canvas);
  }
  for (int i = 0; i < 16; ++i) newObject();

  const std::vector<Vec2> points = {{640, 360}, {610, 330}, {680, 400}, {590, 380}, {10, 10}};
  auto checkPicks = [&](const std::string& when) {
    auto live = liveObjects();
    for (Vec2 p : points) {
      EXPECT_EQ(engine::RaycastUi(world, p), engine::RaycastUiByWalk(world, p)) << when;
      if (!live.empty()) {
        GameObject* ignore = live[pick(live.size())];
        EXPECT_EQ(engine::RaycastUi(world, p, ignore), engine::RaycastUiByWalk(world, p, ignore))
            << when << " (ignoring " << ignore->name << ")";
      }
    }
  };

  for (int step = 0; step < 600; ++step) {
    auto live = liveObjects();
    auto comps = liveComponents();
    // Stays empty when a case finds nothing to act on; the step then changes nothing and is not
    // checked.
    std::string what;
    switch (pick(11)) {
      case 0:
        what = "create";
        newObject();
        break;
      case 1:
        if (live.empty()) break;
        what = "destroy object";
        world.Destroy(live[pick(live.size())]);
        // Half the time the object is left waiting, so the comparison also covers the time between
        // Destroy and the flush.
        if (pick(2)) world.FlushDestroyed();
        break;
      case 2:
        if (live.empty()) break;
        what = "toggle active";
        {
          GameObject* o = live[pick(live.size())];
          o->SetActive(!o->activeSelf());
        }
        break;
      case 3:
        if (live.empty()) break;
        what = "re-parent";
        {
          GameObject* o = live[pick(live.size())];
          GameObject* to = pick(4) == 0 ? nullptr : live[pick(live.size())];
          o->SetParent(to);  // refused when it would make a cycle
        }
        break;
      case 4:
        if (live.empty()) break;
        what = "add component";
        addComponent(live[pick(live.size())]);
        break;
      case 5:
        if (comps.empty()) break;
        what = "destroy component";
        world.Destroy(comps[pick(comps.size())]);
        if (pick(2)) world.FlushDestroyed();
        break;
      case 6:
        if (comps.empty()) break;
        what = "toggle enabled";
        {
          std::vector<Component*> canvases;
          for (Component* c : comps)
            if (dynamic_cast<engine::Canvas*>(c)) canvases.push_back(c);
          // At least half of these switches go to a canvas when there is one, because switching it
          // off leaves the graphics under it without their canvas.
          Component* c = !canvases.empty() && pick(2) ? canvases[pick(canvases.size())]
                                                      : comps[pick(comps.size())];
          c->SetEnabled(!c->enabled());
        }
        break;
      case 7:
        if (live.empty()) break;
        what = "reorder siblings";
        {
          GameObject* o = live[pick(live.size())];
          GameObject* parent = o->parent();
          GameObject* holder = world.CreateObject("holder");
          o->SetParent(holder);
          o->SetParent(parent);  // back as the last sibling
          // Destroyed only after o has left it, or o would go with it. The holder is not in
          // objects, so no later step picks it.
          world.Destroy(holder);
        }
        break;
      case 8:
        what = "frame";
        world.Tick(1.0f / 60);
        break;
      case 9:
        if (comps.empty()) break;
        what = "fields";
        // These fields are written with no call into the world, so the picks must read them when
        // asked.
        for (Component* c : comps) {
          if (auto* canvas = dynamic_cast<engine::Canvas*>(c); canvas && pick(3) == 0)
            canvas->sortingOrder = static_cast<int32_t>(pick(3));
          if (auto* image = dynamic_cast<engine::Image*>(c); image && pick(3) == 0)
            image->raycastTarget = !image->raycastTarget;
        }
        break;
      default:
        if (live.empty()) break;
        what = "move";
        {
          GameObject* o = live[pick(live.size())];
          o->localPosition = {static_cast<float>(pick(80)) - 40, static_cast<float>(pick(80)) - 40, 0};
          o->localScale = {pick(10) == 0 ? 0.0f : 1.0f, 1};
        }
        break;
    }
    if (what.empty()) continue;
    const std::string when = "step " + std::to_string(step) + ": " + what;
    ExpectKeptListsMatchTheWalk(world, when);
    checkPicks(when);
    // Stops at the first failing step, so its message names the change after which the results
    // parted.
    if (::testing::Test::HasFailure()) break;
  }
}

// A kept pick follows a graphic switched off, a canvas switched off and a canvas's order.
TEST_F(WorldKeptLists, UiPicksFollowEnableAndOrderChanges) {
  auto* low = world.CreateObject("Low");
  auto* lowCanvas = low->AddComponent<engine::Canvas>();
  auto* high = world.CreateObject("High");
  auto* highCanvas = high->AddComponent<engine::Canvas>();
  // back and front both cover the centre, so the canvas orders decide between them: 5 puts front
  // on top, 9 on the other canvas then beats 5, and 0 loses to it again.
  highCanvas->sortingOrder = 5;
  auto* back = world.CreateObject("back", low);
  back->AddComponent<engine::Image>();
  auto* front = world.CreateObject("front", high);
  auto* frontImage = front->AddComponent<engine::Image>();
  const Vec2 centre{640, 360};
  EXPECT_EQ(engine::RaycastUi(world, centre), front);
  lowCanvas->sortingOrder = 9;
  EXPECT_EQ(engine::RaycastUi(world, centre), back) << "the order is read at every pick";
  lowCanvas->sortingOrder = 0;
  frontImage->raycastTarget = false;
  EXPECT_EQ(engine::RaycastUi(world, centre), back) << "the graphic's flag too";
  frontImage->raycastTarget = true;
  frontImage->SetEnabled(false);
  EXPECT_EQ(engine::RaycastUi(world, centre), back);
  frontImage->SetEnabled(true);
  EXPECT_EQ(engine::RaycastUi(world, centre), front);
  highCanvas->SetEnabled(false);
  EXPECT_EQ(engine::RaycastUi(world, centre), back) << "front now belongs to no canvas";
  highCanvas->SetEnabled(true);
  front->localPosition = {400, 0, 0};
  EXPECT_EQ(engine::RaycastUi(world, centre), back) << "moved away: transforms are read each pick";
  // front was moved 400 to the right, from x 640 to 1040, so with back gone the centre is empty
  // and the last pick finds front at 1040.
  world.Destroy(back);
  world.FlushDestroyed();
  EXPECT_EQ(engine::RaycastUi(world, centre), nullptr);
  EXPECT_EQ(engine::RaycastUi(world, {1040, 360}), front);
}
