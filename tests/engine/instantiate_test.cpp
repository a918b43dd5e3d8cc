/*
 * Builds object trees and scenes from fixture content and checks the result, the error reports and
 * the moment a scene switch takes effect. Building and waking are separate steps: BuildTemplate
 * throws ContentError on bad content, Instantiate logs it and returns null, and LoadSceneNow puts
 * a scene into the world and wakes its active objects. The journal, the content root and
 * SceneManager's state are shared between tests, so SetUp puts them in order before each one.
 */
#include "engine/instantiate.h"

#include <gtest/gtest.h>

#include "engine/content.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"
#include "test_components.h"

using namespace engine;
using enginetest::Probe;
using enginetest::ProbeChild;

namespace {
class InstantiateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    // Templates name component types by string, so the types must be registered before anything is
    // built.
    enginetest::RegisterTestComponents();
    Content::SetRoot(BW_TEST_FIXTURES);
    SceneManager::Reset();
    Probe::Journal().clear();
  }
  World world;
};
}  // namespace

TEST_F(InstantiateTest, TemplateBuildsTreeWithFieldsReferencesAndNestedTemplates) {
  GameObject* w = Instantiate(TemplateRef{"Walker"});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->tag, "Monster");
  EXPECT_EQ(w->layer, LayerMask::kMonsters);
  EXPECT_EQ(w->localPosition, (Vec3{1, 2, 3}));
  auto* p = w->GetComponent<Probe>();
  EXPECT_EQ(p->hits, 3);
  EXPECT_EQ(p->numbers, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(p->friendObject.Get(), w->Find("Body/Head"));
  EXPECT_EQ(p->spawn.name, "Shot");
  auto* head = w->Find("Body/Head")->GetComponent<ProbeChild>();
  EXPECT_EQ(head->extra, 7);
  EXPECT_EQ(w->GetComponentInChildren<ProbeChild>(), head) << "found by base type too";
  GameObject* muzzle = w->Find("Muzzle");
  ASSERT_NE(muzzle, nullptr);
  EXPECT_EQ(muzzle->GetComponent<Probe>()->hits, 9) << "override of the nested template";
  EXPECT_EQ(muzzle->GetComponent<Probe>()->friendObject.Get(), muzzle) << "\".\" is the nested root";
}

TEST_F(InstantiateTest, BrokenTemplatesNameFileAndField) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // Each text is matched as a substring: the file, the path to the bad part where there is one,
  // then the reason. Rewording a loader message breaks its case here.
  const Case cases[] = {
      {"BadType", "templates/BadType.json: components[1].type: unknown component type \"NoSuchThing\""},
      {"BadField", "templates/BadField.json: children[0].components[0](Probe).hits: expected an integer, got a string"},
      {"UnknownField", "templates/UnknownField.json: components[0](Probe).hitz: Probe has no field \"hitz\""},
      {"BadRef", "templates/BadRef.json: components[0](Probe).friendObject: no object at path \"Nowhere\""},
      {"BadLayer", "templates/BadLayer.json: layer: unknown layer \"Lava\""},
      {"NotJson", "templates/NotJson.json: components[0]: not valid JSON"},
      {"Loop", "templates/Loop.json: template \"Loop\" contains itself"},
      {"Missing", "templates/Missing.json: no such content file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      BuildTemplate(c.name);
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    // Opened after the BuildTemplate check, so it counts just the line that Instantiate logs for
    // the same fault.
    LogCapture log;
    EXPECT_EQ(Instantiate(TemplateRef{c.name}), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  // Failures inside a tree, such as the one in BadField's child, must leave no half-built object
  // in the world.
  EXPECT_TRUE(world.Roots().empty());
}

TEST_F(InstantiateTest, SceneLoadWakesActiveObjectsAndResolvesAcrossRoots) {
  SceneManager::LoadSceneNow(world, "Small");
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Small");
  auto* manager = world.Find("Manager")->GetComponent<Probe>();
  // The reference points under another root, so that root must exist by the time the reference is
  // resolved.
  EXPECT_EQ(manager->friendObject.Get(), world.Find("Lane/Cell"));
  // The inactive cell is not woken.
  const auto& j = Probe::Journal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "cell:Awake"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "manager:Awake"), 1);
}

TEST_F(InstantiateTest, PrepareAheadRequestIsTakenOnceAndClearedByReset) {
  EXPECT_EQ(SceneManager::TakePrepareAheadRequest(), "");
  SceneManager::RequestPrepareAhead("Small");
  SceneManager::RequestPrepareAhead("Game");  // the latest request wins
  EXPECT_EQ(SceneManager::TakePrepareAheadRequest(), "Game");
  // One slot that the take empties, not a queue: "Small" does not come back after "Game".
  EXPECT_EQ(SceneManager::TakePrepareAheadRequest(), "");
  SceneManager::RequestPrepareAhead("Small");
  SceneManager::Reset();
  EXPECT_EQ(SceneManager::TakePrepareAheadRequest(), "");
}

TEST_F(InstantiateTest, SceneBuiltOutsideTheWorldWakesNothing) {
  // What a window readies ahead: the trees of the scene, with nothing of them woken.
  auto roots = BuildScene("Small");
  EXPECT_EQ(roots.size(), 3u);
  EXPECT_TRUE(Probe::Journal().empty());
  roots.clear();
  EXPECT_EQ(world.Find("Manager"), nullptr);
}

TEST_F(InstantiateTest, BrokenSceneLeavesTheCurrentSceneInPlace) {
  SceneManager::LoadSceneNow(world, "Small");
  const size_t roots = world.Roots().size();
  // The new scene has to prove buildable before the old one is removed; otherwise the throw would
  // leave the world without its objects.
  EXPECT_THROW(SceneManager::LoadSceneNow(world, "Broken"), ContentError);
  EXPECT_EQ(world.Roots().size(), roots);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Small");
}

TEST_F(InstantiateTest, DeferredAndAsyncLoadsSwitchAtFrameEnd) {
  GameObject* keep = world.CreateObject("Keep");
  world.DontDestroyOnLoad(keep);
  ASSERT_TRUE(SceneManager::LoadScene("Small"));
  // LoadScene only notes the request; the world changes during the tick that follows.
  EXPECT_EQ(world.Find("Manager"), nullptr);
  world.Tick(1.0f / 60);
  EXPECT_NE(world.Find("Manager"), nullptr);
  EXPECT_NE(world.Find("Keep"), nullptr);

  auto op = SceneManager::LoadSceneAsync("Small");
  // Set before the next tick, or the load could go through at that frame's end. Held back,
  // progress stays at 0.9 however many frames pass.
  op->allowSceneActivation = false;
  EXPECT_FALSE(op->isDone());
  for (int i = 0; i < 5; ++i) world.Tick(1.0f / 60);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  op->allowSceneActivation = true;
  world.Tick(1.0f / 60);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_FALSE(SceneManager::LoadScene("NoSuchScene"));
}

TEST_F(InstantiateTest, ContentIsFoundByNameOrByPathBelowItsKind) {
  EXPECT_TRUE(Content::Exists("templates", "Deep"));
  EXPECT_TRUE(Content::Exists("templates", "nested/Deep"));
  // A given folder must match: the lookup does not fall back to the bare name, though Deep exists
  // under nested.
  EXPECT_FALSE(Content::Exists("templates", "other/Deep"));
  EXPECT_FALSE(Content::Exists("templates", "../templates/Shot")) << "no way out of the kind's folder";
  EXPECT_EQ(BuildTemplate("nested/Deep")->name, "Deep");
}
