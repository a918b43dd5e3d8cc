// The whole purchase as a player meets it, through the automation driver on the home
// screen, against our service: a remembered player who is not signed in taps a gold pack
// and meets the login dialog; signed in, the tap opens the payment methods, a method opens
// the payment page (a headless web view here), the page's form is paid at the service as the
// page posts it, the page confirms, and the shop shows the gold, once.
// With BW_WRITE_SCREENSHOTS=<dir> its two pictures (methods, gold arrived) are kept there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "account/dialogs/login_dialog.h"
#include "account/dialogs/login_net_manager_client.h"
#include "app/driver.h"
#include "app/game_app.h"
#include "engine/camera.h"
#include "engine/content.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/keyboard.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/render_screen.h"
#include "engine/scene_manager.h"
#include "engine/sdl/null_backend.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/web_view_headless.h"
#include "engine/web_view_host.h"
#include "framework/login_big_tips.h"
#include "framework/s_dialog_manager.h"
#include "framework/s_top_ui_layer.h"
#include "pay_service_fixture.h"
#include "payment/net_loading_dialog.h"
#include "payment/payment_component_dialog.h"
#include "payment/payment_dialogs.h"
#include "payment/web_pay_view_dialog.h"
#include "payment/web_view_carrier.h"
#include "screens/shop.h"
#include "ui/glist.h"
#include "ui/groot.h"
#include "ui/gtween.h"
#include "ui/ui_automation.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kFlowLoginPath = "LoginDialog/LoginDialog/";
constexpr const char* kFlowEmail = "rowan@bramble.example";
constexpr const char* kFlowPassword = "garden42";

class PayDriverFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    service = paytest::StartPayService();
    dir = service->Dir() / "client";
    fs::create_directories(dir);
    engine::ConfigureHeadless();
    engine::Time::Reset();
    engine::Content::SetRoot(BW_CONTENT_DIR);
    engine::SceneManager::Reset();
    app::GameApp::RegisterComponents();
    engine::ConnectRenderToInput();
    engine::Input::Reset();
    engine::Screen::Reset();
    engine::Keyboard::Reset();
    engine::Random::Seed(engine::RandomGenerator::kDefaultSeed);
    engine::WebViewHost::Reset();
    ui::GTween::Clear();
    ui::GRoot::DestroyInstance();
    Master::STopUILayer::s_instance.reset();
    Master::LoginBigTips::_bigTipsList.clear();
    Master::SDialogManager::ResetInstance();
    payment::PayScreen::ResetForTests();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(dir / "prefs.sqlite");
    engine::PlayerPrefs::DeleteAll();
    UserLogin::PasswordVault::SetUseSecretService(false);
    UserLogin::PasswordVault::SetKeyFilePath(dir / "account_key.bin");
    UserLogin::LoginNetManager::SetServiceAddress("http://127.0.0.1:" +
                                                  std::to_string(service->Port()));
    UserLogin::LoginNetManager::ResetInstance();
    UserLogin::LoginUIManager::ResetForTests();
    UserLogin::InstallAccountDialogs();
    payment::InstallPaymentDialogs();
    screens::Shop::InstallPayGrant();

    hooks.frame = [this](float dt) { world.Tick(dt); };
    hooks.screenshot = [this](const std::string& path) {
      engine::BuildDrawList(world, list);
      backend.Draw(list, engine::Camera::main());
      std::string error;
      return backend.Screenshot(path, error) ? std::string() : error;
    };
    hooks.autoplay = [](bool, bool) { return std::string(); };
    driver = std::make_unique<app::Driver>(world, hooks);
    Ask({{"op", "load"}, {"scene", "Menu"}});
    Step(2);
  }
  void TearDown() override {
    driver.reset();
    payment::WebPayManager::grantReward = nullptr;
    engine::Http::Reset();
    service.reset();
    UserLogin::LoginUiHooks::Clear();
    UserLogin::LoginUIManager::ResetForTests();
    UserLogin::LoginNetManager::ResetInstance();
    UserLogin::LoginNetManager::ClearServiceAddress();
    Master::SDialogManager::ResetInstance();
    Master::LoginBigTips::_bigTipsList.clear();
    Master::STopUILayer::s_instance.reset();
    engine::WebViewHost::Reset();
    payment::PayScreen::ResetForTests();
    ui::GTween::Clear();
    ui::GRoot::DestroyInstance();
    engine::PlayerPrefs::Close();
    UserLogin::PasswordVault::Reset();
  }

  json Ask(const json& request) {
    json a = json::parse(driver->HandleLine(request.dump()));
    EXPECT_TRUE(a["ok"].get<bool>()) << request.dump() << " -> " << a.dump();
    return a;
  }
  void Step(int frames) { Ask({{"op", "step"}, {"frames", frames}}); }
  void Click(const std::string& path) { Ask({{"op", "ui.click"}, {"path", path}}); }
  void TypeInto(const std::string& fieldPath, const std::string& text) {
    Click(fieldPath + "/input");
    Ask({{"op", "text"}, {"text", text}});
  }
  // Frames while calls are under way (the service answers on its own thread).
  template <class Pred>
  bool StepUntil(Pred pred) {
    for (int i = 0; i < 4000; ++i) {
      Step(1);
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
  }
  bool Quiet() {
    payment::WebPayManager* pay = payment::WebPayManager::Instance();
    return engine::Http::ActiveCount() == 0 && !UserLogin::LoginUIManager::isRequesting() &&
           !(pay && (pay->isRequesting || pay->settlePending()));
  }
  template <class T>
  bool Open() {
    return Master::SDialogManager::instance().HasDialog<T>();
  }
  void TapPack(int32_t goodsId) {
    // The pack's button runs the shop's GoldItemClick with its goods id.
    Ask({{"op", "call"},
         {"target", {{"type", "Shop"}}},
         {"method", "GoldItemClick"},
         {"args", {goodsId}}});
    Step(2);
  }
  int32_t Gold() {
    return Ask({{"op", "prefs.get"}, {"key", "PlayerGold_"}})["value"].get<int32_t>();
  }
  std::string ShopGoldText() {
    return world.Find("Canvas/ShopPanel/Panel/GoldBar")
        ->GetChild(1)
        ->GetComponentInChildren<engine::Text>(true)
        ->text;
  }
  engine::HeadlessWebView* PageView() {
    for (engine::GameObject* r : world.Roots())
      if (auto* c = r->GetComponent<payment::WebViewCarrier>())
        return dynamic_cast<engine::HeadlessWebView*>(c->view.get());
    return nullptr;
  }
  void Shot(const std::string& name) {
    const char* keep = std::getenv("BW_WRITE_SCREENSHOTS");
    if (!keep || !*keep) return;
    fs::create_directories(keep);
    Ask({{"op", "screenshot"}, {"path", (fs::path(keep) / (name + ".png")).string()}});
  }

  std::unique_ptr<service::ServiceHarness> service;
  fs::path dir;
  engine::World world;
  engine::NullBackend backend;
  engine::DrawList list;
  app::Driver::Hooks hooks;
  std::unique_ptr<app::Driver> driver;
};

TEST_F(PayDriverFlow, SignInTapAPackPayOnThePageAndTheGoldArrivesOnce) {
  paytest::RegisterAccount(*service, kFlowEmail, kFlowPassword);
  // Remembered from an earlier session, not signed in now.
  Ask({{"op", "prefs.set"}, {"key", "user_last_account"}, {"string", kFlowEmail}});
  Click("Canvas/Shop");
  Step(30);
  Click("Canvas/ShopPanel/Panel/GoldTab");
  Step(10);
  // The visit's settlement waits for a sign-in.
  EXPECT_TRUE(payment::WebPayManager::Instance()->settlePending());
  const int32_t before = Gold();

  // Not signed in: the gate opens the login dialog and nothing is asked of the service.
  TapPack(3);
  ASSERT_TRUE(Open<UserLogin::LoginDialog>());
  EXPECT_FALSE(Open<payment::NetLoadingDialog>());
  EXPECT_EQ(engine::Http::ActiveCount(), 0u);
  Step(40);
  TypeInto(std::string(kFlowLoginPath) + "pwdInput", kFlowPassword);
  Click(std::string(kFlowLoginPath) + "loginBtn");
  ASSERT_TRUE(
      StepUntil([&] { return UserLogin::LoginNetManager::Instance().isLogin() && Quiet(); }));
  Step(240);  // the "Login Successful" tip fades
  EXPECT_FALSE(Open<UserLogin::LoginDialog>());

  // Signed in: the methods, then the page.
  TapPack(3);
  ASSERT_TRUE(StepUntil([&] { return Open<payment::PaymentComponentDialog>(); }));
  Step(40);
  Shot("purchase_methods");
  auto* methods = Master::SDialogManager::instance().GetDialog<payment::PaymentComponentDialog>();
  ASSERT_NE(methods->_list, nullptr);
  ASSERT_GE(methods->_list->numItems(), 1);
  EXPECT_EQ(ui::ClickAsPlayer(*ui::GRoot::inst(), *methods->_list->GetChildAt(0)), "");
  ASSERT_TRUE(StepUntil([&] { return Open<payment::WebPayViewDialog>(); }));
  const auto link = paytest::LinkParts(
      Master::SDialogManager::instance().GetDialog<payment::WebPayViewDialog>()->_openUrl);
  ASSERT_EQ(link.orderId.size(), 32u);
  // The player pays on the page (its form, posted as the page posts it), and it confirms.
  ASSERT_EQ(service::PayCode(service::SandboxPay(*service, link, "4242424242424242")), 200);
  ASSERT_NE(PageView(), nullptr);
  PageView()->Navigate("bramblewatch://pay?payEvent=pay_confirm&orderId=" + link.orderId);
  ASSERT_TRUE(StepUntil([&] { return Quiet() && Gold() == before + 500; }));
  Step(40);
  EXPECT_FALSE(Open<payment::WebPayViewDialog>());
  EXPECT_EQ(ShopGoldText(), std::to_string(before + 500));
  Shot("purchase_gold_arrived");

  // The shop opened again settles once more: nothing is due, nothing more arrives.
  Ask({{"op", "call"},
       {"target", {{"type", "HomeManager"}}},
       {"method", "HidenShop"},
       {"args", json::array()}});
  Step(10);
  Click("Canvas/Shop");
  ASSERT_TRUE(StepUntil([&] { return Quiet(); }));
  EXPECT_EQ(Gold(), before + 500);
}

}  // namespace
