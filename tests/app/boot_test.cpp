// The game's real start: the loading scene's boot object starts the player, whose host, queue
// and boot object outlive the loading screen into "Menu".
#include <gtest/gtest.h>

#include "app/game_app.h"
#include "../framework/player_fixture.h"
#include "app_test_support.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "framework/s_data_manager.h"
#include "framework/s_date_manager.h"
#include "framework/s_player.h"
#include "framework/s_player_component.h"
#include "framework/s_player_seams.h"
#include "framework/framework_seams.h"
#include "framework/user_login_obj.h"
#include "payment/web_pay_manager.h"
#include "payment/web_pay_setup.h"
#include "screens/shop.h"
#include "sdk/loom.h"

namespace {

class BootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    playertest::ResetAll();
    apptest::FreshGame();
  }
  void TearDown() override { playertest::ResetAll(); }
  playertest::ScratchDataDir dataDir;
  engine::World world;
};

TEST_F(BootTest, LoadingSceneBootsThePlayerAndTheHostReachesTheMenu) {
  std::vector<std::string> steps;
  Master::SPlayer::onBootStep = [&](std::string_view s) { steps.emplace_back(s); };
  ASSERT_EQ(app::GameApp::FirstScene(), "Loading");
  engine::SceneManager::LoadSceneNow(world, "Loading");
  EXPECT_TRUE(Master::SPlayer::instance().isInitValid());
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), "init");
  EXPECT_EQ(steps.back(), "SendGetTimeRequest");
  ASSERT_NE(world.Find("UserLoginObj"), nullptr);
  ASSERT_NE(world.Find("SPlayer"), nullptr);
  ASSERT_NE(world.Find("Loom"), nullptr);

  int ticks = 0;
  Master::SPlayer::listener().OnSecondTick(this, [&] { ++ticks; });
  // The loading screen fills its bar and opens the home screen by itself.
  for (int frame = 0; frame < 60 * 12 && engine::SceneManager::GetActiveSceneName() != "Menu"; ++frame)
    world.Tick(1.0f / 60);
  ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "Menu");
  world.Tick(1.0f / 60);
  EXPECT_TRUE(Master::SPlayer::instance().IsEnterMainScene());
  EXPECT_GE(ticks, 7);  // the frame pump ran through the loading screen
  EXPECT_NE(world.Find("UserLoginObj"), nullptr);
  ASSERT_NE(world.Find("SPlayer"), nullptr);
  EXPECT_EQ(world.Find("SPlayer")->GetComponent<Master::SPlayerComponent>(),
            Master::SPlayer::instance().component());
  EXPECT_NE(world.Find("Loom"), nullptr);
  // The fixed proxy answers the network time: the first second tick synchronised the clock,
  // which has run on with the frames since.
  EXPECT_TRUE(Master::SPlayer::isTimeOk());
  EXPECT_GT(Master::SPlayer::curTime(), Master::SDateManager::kUnsetTime);
  EXPECT_EQ(Master::SDateManager::instance().requestCount(), 11);
}

}  // namespace

namespace {

// The game's start-up hooks put the web pay manager on the host, after the audio and
// vibration managers; being added at start-up, it asks the one instance to settle the
// payment journal, which waits for a sign-in.
TEST_F(BootTest, TheHostCarriesTheWebPayManagerThirdAndStartsTheSettlement) {
  Master::InstallFrameworkSeams();
  payment::InstallWebPayHooks();
  screens::Shop::InstallPayGrant();
  engine::SceneManager::LoadSceneNow(world, "Loading");
  world.Tick(1.0f / 60);
  engine::GameObject* host = world.Find("SPlayer");
  ASSERT_NE(host, nullptr);
  std::vector<std::string> types;
  for (const auto& c : host->components())
    if (c->GetTypeInfo().name() != "AudioSource") types.emplace_back(c->GetTypeInfo().name());  // the sound manager's channels
  EXPECT_EQ(types, (std::vector<std::string>{"SPlayerComponent", "SAudioManager", "SVibrationManager",
                                             "WebPayManager"}));
  payment::WebPayManager* pay = payment::WebPayManager::Instance();
  ASSERT_NE(pay, nullptr);
  EXPECT_EQ(pay->gameObject()->name, "WebPayObject");
  EXPECT_NE(pay, host->GetComponent<payment::WebPayManager>());
  EXPECT_TRUE(pay->settlePending());
  payment::WebPayManager::grantReward = nullptr;
}

}  // namespace
