/*
 * Checks the object tree, its frame step and its clean-up against a small World that each test
 * builds. Tick starts and updates components, then runs the late pass over the tree, and at the
 * end removes what Destroy has only marked; handles read as set until that removal. Components
 * report through shared static logs, Probe's Journal and the Calls list, so a test that reads one
 * depends on it being cleared first. Other tests cover transforms through nested parents,
 * messages, activation and scene clearing.
 */
#include "engine/world.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render_geometry.h"
#include "engine/time.h"
#include "test_components.h"

using engine::GameObject;
using engine::Handle;
using engine::World;
using enginetest::Probe;

namespace {
// Time and Probe's journal are static and outlast a test, so both start fresh; the world is a
// member and is new for each test.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    Probe::Journal().clear();
  }
  World world;
};
}  // namespace

TEST_F(WorldTest, LifeCycleRunsInOrder) {
  GameObject* o = world.CreateObject("a");
  auto* p = o->AddComponent<Probe>();
  p->label = "p";  // set after Awake/OnEnable ran under the default label
  world.Tick(1.0f / 60);
  world.Tick(1.0f / 60);
  EXPECT_EQ(p->updates, 2);
  // Destroy marks the object at once, but it stays in memory until FlushDestroyed, which is why o
  // can still be read here. The flush removes it without another Tick.
  world.Destroy(o);
  EXPECT_TRUE(o->IsDestroyed());
  world.FlushDestroyed();
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"probe:Awake", "probe:OnEnable", "p:Start",
                                                        "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(WorldTest, HandleReadsAsGoneAfterDestructionAndSlotReuse) {
  GameObject* o = world.CreateObject("a");
  Handle<GameObject> h = o;
  Handle<Probe> hp = o->AddComponent<Probe>();
  world.Destroy(o);
  EXPECT_TRUE(h) << "destruction waits for the end of the frame";
  world.Tick(1.0f / 60);
  EXPECT_FALSE(h);
  EXPECT_FALSE(hp);
  // A new object may reuse the slot; the old handle must still read as gone.
  GameObject* again = world.CreateObject("b");
  EXPECT_FALSE(h);
  EXPECT_NE(h.Get(), again);
}

TEST_F(WorldTest, DestroyingDuringWalkIsSafe) {
  GameObject* root = world.CreateObject("root");
  for (int i = 0; i < 10; ++i) world.CreateObject("c" + std::to_string(i), root);
  int visited = 0;
  world.Walk([&](GameObject& o) {
    ++visited;
    // Destroy every sibling while standing on the first child.
    if (o.name == "c0")
      for (size_t i = 0; i < root->childCount(); ++i) world.Destroy(root->GetChild(i));
  });
  // The root and its ten children: destroyed siblings are still visited, since removal waits for
  // the Tick below. The index loop relies on that too; if Destroy shortened the list at once, it
  // would step over every second child.
  EXPECT_EQ(visited, 11);
  world.Tick(1.0f / 60);
  EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(WorldTest, ReparentIsRefusedWhileWalking) {
  GameObject* a = world.CreateObject("a");
  GameObject* b = world.CreateObject("b");
  engine::LogCapture log;
  world.Walk([&](GameObject& o) {
    if (&o == a) {
      EXPECT_FALSE(a->SetParent(b));
    }
  });
  // The refusal must leave the tree as it was; the same call succeeds once the walk is over.
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(log.Contains("refused while the scene tree is being walked"));
  EXPECT_TRUE(a->SetParent(b));
  EXPECT_EQ(a->parent(), b);
}

TEST_F(WorldTest, ObjectsCreatedDuringUpdateStartNextFrame) {
  struct Spawner : Probe {
    void Update() override {
      if (!spawned) {
        spawned = gameObject()->world()->CreateObject("child")->AddComponent<Probe>();
        spawned->label = "child";
      }
    }
    Probe* spawned = nullptr;
  };
  auto* s = world.CreateObject("spawner")->AddComponent<Spawner>();
  world.Tick(1.0f / 60);
  ASSERT_NE(s->spawned, nullptr);
  // The child missed the frame it was made in and gets its first update in the next one.
  EXPECT_EQ(s->spawned->updates, 0);
  world.Tick(1.0f / 60);
  EXPECT_EQ(s->spawned->updates, 1);
}

TEST_F(WorldTest, DeactivationDisablesSubtreeAndStopsUpdates) {
  GameObject* parent = world.CreateObject("parent");
  GameObject* child = world.CreateObject("child", parent);
  auto* p = child->AddComponent<Probe>();
  p->label = "c";
  world.Tick(1.0f / 60);
  // Switching the parent off must reach a component that sits on the child. Of the three ticks
  // only the first and third count, and the journal shows no second Start after coming back.
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  world.Tick(1.0f / 60);
  EXPECT_EQ(p->updates, 1);
  parent->SetActive(true);
  world.Tick(1.0f / 60);
  EXPECT_EQ(p->updates, 2);
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"probe:Awake", "probe:OnEnable", "c:Start",
                                                        "c:OnDisable", "c:OnEnable"}));
}

TEST_F(WorldTest, InactiveObjectsAwakeOnFirstActivation) {
  GameObject* o = world.CreateObject("o");
  // The object is switched off before the component is added, so Awake waits for SetActive(true)
  // instead of running inside AddComponent.
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>();
  EXPECT_TRUE(Probe::Journal().empty());
  o->SetActive(true);
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
  (void)p;
}

TEST_F(WorldTest, WorldTransformComposesParents) {
  GameObject* parent = world.CreateObject("parent");
  parent->localPosition = {1, 2, 3};
  parent->localScale = {2, 2};
  parent->localRotation = 90;
  GameObject* child = world.CreateObject("child", parent);
  child->localPosition = {1, 0, 1};
  // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by (1,
  // 2) to (1, 4). Depth takes neither scale nor turn: 3 + 1 = 4.
  const engine::Vec3 p = child->position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 4, 1e-5);
  EXPECT_FLOAT_EQ(p.z, 4);
  // Setting a world position has to undo the parent's move, turn and scale to find the local one.
  child->SetPosition({0, 0, 0});
  EXPECT_NEAR(child->position().x, 0, 1e-5);
  EXPECT_NEAR(child->position().y, 0, 1e-5);
}

// Points are mapped through every ancestor; turning one of them again must move them (the
// turn's sine and cosine are kept between calls while its angle stays).
TEST_F(WorldTest, TurningAnAncestorAgainMovesWhatItCarries) {
  GameObject* a = world.CreateObject("a");
  a->localPosition = {1, -2, 0.5f};
  a->localRotation = 30;
  GameObject* b = world.CreateObject("b", a);
  b->localPosition = {2, 1, 0.25f};
  b->localScale = {1.5f, -0.5f};
  b->localRotation = -75;
  GameObject* c = world.CreateObject("c", b);
  c->localPosition = {0.5f, 3, 1};
  // Compares position() with the origin mapped through the object's WorldMatrix, so a kept sine or
  // cosine that is out of date in one of them shows as a difference. Depths just add up: 0.5 +
  // 0.25 + 1 = 1.75.
  auto expectAtMatrix = [&](const char* when) {
    const engine::Vec2 m = engine::WorldMatrix(*c).Apply({0, 0});
    const engine::Vec3 p = c->position();
    EXPECT_NEAR(p.x, m.x, 1e-4) << when;
    EXPECT_NEAR(p.y, m.y, 1e-4) << when;
    EXPECT_FLOAT_EQ(p.z, 1.75f) << when;
  };
  expectAtMatrix("first");
  expectAtMatrix("asked again");
  // Zero and minus zero compare equal, and 30 is the first angle coming back after others, so both
  // an unchanged and a changed angle are met.
  for (float turn : {45.0f, 0.0f, -0.0f, 180.0f, 30.0f}) {
    a->localRotation = turn;
    expectAtMatrix(("a turned to " + std::to_string(turn)).c_str());
  }
  b->localRotation = 10;
  expectAtMatrix("b turned");
  c->SetPosition({4, 4, 2});
  EXPECT_NEAR(c->position().x, 4, 1e-4);
  EXPECT_NEAR(c->position().y, 4, 1e-4);
  EXPECT_FLOAT_EQ(c->position().z, 2);
}

TEST_F(WorldTest, MessagesReachHandlersAndAreIgnoredElsewhere) {
  GameObject* root = world.CreateObject("root");
  auto* a = root->AddComponent<Probe>();
  GameObject* child = world.CreateObject("child", root);
  auto* b = child->AddComponent<Probe>();
  // SendMessage stays on the object itself, so the child keeps the -1 it started with;
  // BroadcastMessage goes down to the children too.
  root->SendMessage("SetRowOder", 3);
  EXPECT_EQ(a->lastMessage, 3);
  EXPECT_EQ(b->lastMessage, -1);
  root->BroadcastMessage("SetRowOder", 4);
  EXPECT_EQ(b->lastMessage, 4);
  root->BroadcastMessage("NoSuchMessage", 1);  // ignored, no error
  EXPECT_EQ(a->lastMessage, 4);
}

TEST_F(WorldTest, TimedDestroyFollowsScaledTime) {
  GameObject* o = world.CreateObject("o");
  Handle<GameObject> h = o;
  // The delay counts game time. At scale 0, 120 ticks add nothing; at scale 1, 59 ticks come to
  // 59/60 of a second and the sixtieth reaches the full one.
  world.Destroy(o, 1.0f);
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 120; ++i) world.Tick(1.0f / 60);
  EXPECT_TRUE(h);
  engine::Time::SetTimeScale(1);
  for (int i = 0; i < 59; ++i) world.Tick(1.0f / 60);
  EXPECT_TRUE(h);
  world.Tick(1.0f / 60);
  EXPECT_FALSE(h);
}

TEST_F(WorldTest, PersistentRootsSurviveClearScene) {
  GameObject* keep = world.CreateObject("keep");
  GameObject* child = world.CreateObject("child", keep);
  world.DontDestroyOnLoad(child);  // marks its root
  Handle<GameObject> gone = world.CreateObject("gone");
  // ClearScene takes effect at once, without a Tick: the handle has lapsed and only the root of
  // the marked child is left.
  world.ClearScene();
  EXPECT_FALSE(gone);
  ASSERT_EQ(world.Roots().size(), 1u);
  EXPECT_EQ(world.Roots()[0], keep);
}

namespace {
// A described class with no per-frame work, and a subclass without its own description that
// has some: the frame step must still reach the subclass.
class FramePassQuiet : public engine::Component {
  BW_COMPONENT(FramePassQuiet, ::engine::Component)
 public:
  template <class B>
  static void Describe(B&) {}
};
// Without BW_COMPONENT it shares its parent's description, yet its own Update and LateUpdate must
// be noticed.
class FramePassLoud : public FramePassQuiet {
 public:
  // One list for both logging classes, so the order between them can be checked; a test that reads
  // it clears it first.
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  std::string label;
  void Update() override { Calls().push_back(label + ":Update"); }
  void LateUpdate() override { Calls().push_back(label + ":LateUpdate"); }
};
class FramePassLateOnly : public engine::Component {
  BW_COMPONENT(FramePassLateOnly, ::engine::Component)
 public:
  template <class B>
  static void Describe(B&) {}
  void LateUpdate() override { FramePassLoud::Calls().push_back("late:LateUpdate"); }
};
}  // namespace

TEST_F(WorldTest, FramePassesComeFromTheClassAndSubclassesWithoutTheirOwnStillTakePart) {
  GameObject* holder = world.CreateObject("holder");
  auto* quiet = holder->AddComponent<FramePassQuiet>();
  auto* loud = holder->AddComponent<FramePassLoud>();
  auto* late = holder->AddComponent<FramePassLateOnly>();
  auto* probe = holder->AddComponent<Probe>();
  // The mask holds a bit for each per-frame method the class takes part in; Probe has the update
  // bit but not the late one.
  EXPECT_EQ(quiet->FramePasses(), 0);
  EXPECT_EQ(loud->FramePasses(), engine::Component::kUpdatePass | engine::Component::kLateUpdatePass);
  EXPECT_EQ(late->FramePasses(), engine::Component::kLateUpdatePass);
  EXPECT_EQ(probe->FramePasses(), engine::Component::kUpdatePass);
}

TEST_F(WorldTest, FramePassesRunInTreeOrderAndSkipNothingThatWorks) {
  FramePassLoud::Calls().clear();
  GameObject* a = world.CreateObject("a");
  a->AddComponent<FramePassLoud>()->label = "a";
  GameObject* quiet = world.CreateObject("quiet", a);
  quiet->AddComponent<FramePassQuiet>();
  quiet->AddComponent<FramePassLateOnly>();
  GameObject* b = world.CreateObject("b");
  b->AddComponent<FramePassLoud>()->label = "b";
  auto* probe = world.CreateObject("p", b)->AddComponent<Probe>();
  world.Tick(1.0f / 60);
  // Update goes over the whole tree before any LateUpdate, and each pass visits a and its child
  // before b.
  EXPECT_EQ(FramePassLoud::Calls(),
            (std::vector<std::string>{"a:Update", "b:Update", "a:LateUpdate", "late:LateUpdate",
                                      "b:LateUpdate"}));
  EXPECT_EQ(probe->updates, 1);
  // Switched off and on again: the passes follow the component, not a list made once.
  b->SetActive(false);
  FramePassLoud::Calls().clear();
  world.Tick(1.0f / 60);
  EXPECT_EQ(FramePassLoud::Calls(), (std::vector<std::string>{"a:Update", "a:LateUpdate", "late:LateUpdate"}));
  EXPECT_EQ(probe->updates, 1);
}

TEST_F(WorldTest, GetComponentByDescriptionFindsWhatADynamicCastFinds) {
  GameObject& o = *world.CreateObject("o");
  auto* quiet = o.AddComponent<FramePassQuiet>();
  auto* loud = o.AddComponent<FramePassLoud>();
  auto* child = o.AddComponent<enginetest::ProbeChild>();
  // Described classes go by their descriptions, in component order, subclasses included.
  EXPECT_EQ(o.GetComponent<FramePassQuiet>(), quiet);
  // loud has no description of its own and counts as a FramePassQuiet, so it is listed after
  // quiet.
  EXPECT_EQ(o.GetComponents<FramePassQuiet>(), (std::vector<FramePassQuiet*>{quiet, loud}));
  EXPECT_EQ(o.GetComponent<Probe>(), child);
  EXPECT_EQ(o.GetComponent<enginetest::ProbeChild>(), child);
  EXPECT_EQ(o.GetComponent<FramePassLateOnly>(), nullptr);
  // A class without its own description is looked up by dynamic_cast.
  EXPECT_EQ(o.GetComponent<FramePassLoud>(), loud);
  EXPECT_EQ(o.GetComponent<engine::Component>(), quiet);
}
