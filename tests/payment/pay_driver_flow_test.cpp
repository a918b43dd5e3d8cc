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
#include "driven_account_game.h"
#include "engine/render_components.h"
#include "engine/web_view_headless.h"
#include "engine/web_view_host.h"
#include "framework/s_dialog_manager.h"
#include "pay_service_fixture.h"
#include "payment/net_loading_dialog.h"
#include "payment/payment_component_dialog.h"
#include "payment/payment_dialogs.h"
#include "payment/web_pay_view_dialog.h"
#include "payment/web_view_carrier.h"
#include "screens/shop.h"
#include "ui/glist.h"
#include "ui/groot.h"
#include "ui/ui_automation.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kFlowLoginPath = "LoginDialog/LoginDialog/";
constexpr const char* kFlowEmail = "rowan@bramble.example";
constexpr const char* kFlowPassword = "garden42";

class PayDriverFlow : public drivetest::DrivenAccountGame {
 protected:
  // The pay service keeps its own folder (made and removed with it); the game side's store
  // is in its "client" folder.
  void MakeWorkDir() override {}
  void RemoveWorkDir() override {}
  void StartService() override {
    service = paytest::StartPayService();
    dir = service->Dir();
    port = service->Port();
    fs::create_directories(ClientDir());
  }
  void StopService() override {
    payment::WebPayManager::grantReward = nullptr;
    service.reset();
  }
  void ResetExtras() override {
    engine::WebViewHost::Reset();
    payment::PayScreen::ResetForTests();
  }
  void InstallExtras() override {
    payment::InstallPaymentDialogs();
    screens::Shop::InstallPayGrant();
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
