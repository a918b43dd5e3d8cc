/*
 * Follows SceneHelper loads from request to active scene by ticking a world over fixture content.
 * A static flag, isSceneLoading, lets one load run at a time, and an optional callback can take
 * over the activation or hear of failures. Since flag, scene manager and content root are shared,
 * the fixture sets them before each test.
 */
#include "framework/scene_helper.h"

#include <gtest/gtest.h>

#include "engine/content.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/util.h"
#include "sdk/sdk_test.h"

namespace Master {
namespace {

class SceneHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::SceneManager::Reset();
    engine::Content::SetRoot(std::string(BW_TEST_FIXTURES) + "/content");
    // A load left unfinished would keep this true, and the next test's LoadSceneAsync would be
    // refused.
    SceneHelper::isSceneLoading = false;
  }
  void TearDown() override {
    Util::IsLog = false;
    sdk::SdkTest::NeedLog = false;
    SceneHelper::isSceneLoading = false;
    engine::Content::SetRoot(BW_CONTENT_DIR);
  }
  engine::World world;
};

TEST_F(SceneHelperTest, LoadsOneSceneAtATimeAndKeepsItsObjectAcross) {
  Util::IsLog = true;
  sdk::SdkTest::NeedLog = true;
  engine::LogCapture log;
  ASSERT_TRUE(SceneHelper::LoadSceneAsync("Empty", "test"));
  EXPECT_TRUE(SceneHelper::isSceneLoading);
  EXPECT_FALSE(SceneHelper::LoadSceneAsync("Empty", "again"));
  EXPECT_TRUE(log.Contains("GetItemAsset->again->LoadScene= Empty -> isSceneLoading=true,CanNotLoadNow!!!"));
  for (int i = 0; i < 6; ++i) world.Tick(1.0f / 60);
  EXPECT_FALSE(SceneHelper::isSceneLoading);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Empty");
  EXPECT_NE(world.Find("Thing"), nullptr);
  EXPECT_NE(world.Find("[SceneHelper]"), nullptr) << "persistent";
}

TEST_F(SceneHelperTest, ACallbackCanOwnTheActivationAndHearsFailures) {
  auto callback = std::make_shared<SimpleSceneCallbackImpl>();
  std::shared_ptr<engine::AsyncOperation> held;
  // The callback gets a reference without ownership. The empty deleter makes this shared_ptr a
  // plain carrier of the address, so it doesn't keep the operation alive.
  callback->sceneLoadEnd = [&](engine::AsyncOperation& op) { held = std::shared_ptr<engine::AsyncOperation>(&op, [](auto*) {}); };
  ASSERT_TRUE(SceneHelper::LoadSceneAsync("Empty", "test", callback));
  for (int i = 0; i < 6; ++i) world.Tick(1.0f / 60);
  ASSERT_NE(held, nullptr);
  EXPECT_NE(engine::SceneManager::GetActiveSceneName(), "Empty") << "held by the callback";
  // Six frames were enough to load, but the scene becomes active only once this is set and another
  // frame has passed.
  held->allowSceneActivation = true;
  world.Tick(1.0f / 60);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Empty");

  struct Failures : SimpleSceneCallbackImpl {
    std::vector<std::string> logs;
    void OnSceneLoadFailed(const std::string& log) override { logs.push_back(log); }
  };
  auto failures = std::make_shared<Failures>();
  // An empty name is refused at once with false, while an unknown name is accepted and fails
  // later. Both reach OnSceneLoadFailed, and the failed load must also release isSceneLoading.
  EXPECT_FALSE(SceneHelper::LoadSceneAsync("", "test", failures));
  EXPECT_TRUE(SceneHelper::LoadSceneAsync("NoSuchScene", "test", failures));
  world.Tick(1.0f / 60);
  EXPECT_EQ(failures->logs, (std::vector<std::string>{"Can not empty SceneName!!", "Can not AsyncScene NoSuchScene"}));
  EXPECT_FALSE(SceneHelper::isSceneLoading);
}

}  // namespace
}  // namespace Master
