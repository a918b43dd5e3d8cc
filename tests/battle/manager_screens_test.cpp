// The loading screen, the quit timer and the gift panels.
#include "battle/finish.h"
#include "battle/game_load_manager.h"
#include "battle/gift_box.h"
#include "engine/audio.h"
#include "manager_test_world.h"

namespace {

using manager_test::kManagerFrame;

// Each test creates its own World in its body, so that the world comes after SetUp has reset the
// services.
class LoadingScreenTest : public manager_test::ManagerTest {
 protected:
  void Run(engine::World& world, float seconds) {
    // Adding 0.5 rounds to the nearest frame. Without it a difference such as 0.55 - 0.45 could
    // come out just under 6 frames and be cut to 5.
    const int frames = static_cast<int>(seconds / kManagerFrame + 0.5f);
    for (int i = 0; i < frames; ++i) world.Tick(kManagerFrame);
  }
};

// The bar gains 0.1 every 0.5 s. The tenth step fills it at 5.0 s, the eleventh at 5.5 s meets the
// clamp, and the menu follows 2 s later, at about 7.5 s.
TEST_F(LoadingScreenTest, FillsTheBarInElevenStepsThenLoadsTheMenu) {
  engine::World world;
  auto* screen = world.CreateObject("Loading");
  auto* loader = screen->AddComponent<battle::GameLoadManager>();
  auto* bar = world.CreateObject("Bar", screen)->AddComponent<engine::Image>();
  bar->fillAmount = 0;
  loader->loadingBar = bar;
  EXPECT_EQ(battle::GameLoadManager::instance.Get(), loader);

  // (time, expected fill)
  const std::vector<std::pair<float, float>> checks = {{0.45f, 0.0f}, {0.55f, 0.1f}, {1.05f, 0.2f},
                                                       {2.55f, 0.5f}, {5.05f, 1.0f}, {5.55f, 1.0f}};
  float now = 0;
  for (auto [at, fill] : checks) {
    // The check times are absolute, so only the gap since the previous check is run.
    Run(world, at - now);
    now = at;
    EXPECT_NEAR(bar->fillAmount, fill, 1e-5) << "at " << at << " s";
  }
  EXPECT_LE(bar->fillAmount, 1.0f);  // clamped
  Run(world, 7.45f - now);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "");
  Run(world, 0.1f);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Menu");
}

TEST_F(LoadingScreenTest, WithoutABarItStillLoadsTheMenu) {
  engine::World world;
  // Capturing starts before the loader exists, so a message from any point of its life is caught.
  engine::LogCapture log;
  world.CreateObject("Loading")->AddComponent<battle::GameLoadManager>();
  Run(world, 7.6f);
  EXPECT_TRUE(log.Contains("loadingBar is not set"));
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Menu");
}

TEST_F(LoadingScreenTest, TheQuitTimerEndsTheApplicationTwoSecondsAfterItsFirstFrame) {
  engine::World world;
  engine::Application::quitRequested = false;
  world.CreateObject("Finish")->AddComponent<battle::Finish>();
  // 1.95 s is 117 frames and the next 0.1 s adds 6, which brackets the two-second limit without
  // depending on the exact frame.
  Run(world, 1.95f);
  EXPECT_FALSE(engine::Application::quitRequested);
  Run(world, 0.1f);
  EXPECT_TRUE(engine::Application::quitRequested);
  // The flag is static and the fixture does not reset it, so the test clears it for those that run
  // later.
  engine::Application::quitRequested = false;
}

TEST_F(LoadingScreenTest, GiftPanelsShowAndHideThroughTheirShowFlag) {
  engine::World world;
  auto* gift = world.CreateObject("GiftBox");
  gift->AddComponent<engine::Animator>()->controller = manager_test::ShowController();
  auto* box = gift->AddComponent<battle::GiftBox>();
  auto* none = world.CreateObject("NoGiftBox");
  none->AddComponent<engine::Animator>()->controller = manager_test::ShowController();
  box->NoGiftBox = none;
  auto show = [](engine::GameObject* o) {
    return o->GetComponent<engine::Animator>()->GetBool("show");
  };
  gift->GetComponent<engine::Animator>()->SetBool("show", true);
  // NoGift raises and NoGiftOK lowers the flag on the separate panel held in NoGiftBox;
  // CancelClick lowers it on the box's own object.
  box->NoGift();
  EXPECT_TRUE(show(none));
  box->NoGiftOK();
  EXPECT_FALSE(show(none));
  box->OkClick();
  EXPECT_TRUE(show(gift));
  box->CancelClick();
  EXPECT_FALSE(show(gift));
}

}  // namespace
