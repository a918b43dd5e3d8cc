// A purchase from the shop's call on, against our service, on headless web views: the
// account gate, the loading dialog over the configuration, the payment component dialog with
// the goods' data, the link, the payment page, its confirmation and the gold, once.
#include "account/dialogs/login_dialog.h"
#include "account/dialogs/notice_dialogs.h"
#include "account/dialogs/register_dialog.h"
#include "account/net/net_settings.h"
#include "pay_service_fixture.h"
#include "payment/net_loading_dialog.h"
#include "payment/payment_component_dialog.h"
#include "payment/web_pay_view_dialog.h"
#include "payment_dialogs_fixture.h"

namespace paydialogs_test {
namespace {

using payment::NetLoadingDialog;
using payment::PaymentComponentDialog;
using payment::WebPayViewDialog;

class WebPayPurchaseTest : public PaymentDialogsFixture {
 protected:
  void SetUp() override {
    PaymentDialogsFixture::SetUp();
    service = paytest::StartPayService();
    paytest::RegisterAccount(*service, "moss@bramble.example", "garden42");
    client = std::make_unique<paytest::PayClientSide>(service->Dir() / "client", service->Port(),
                                                      world.get());
    engine::PlayerPrefs::DeleteAll();
  }
  void TearDown() override {
    client.reset();
    service.reset();
    PaymentDialogsFixture::TearDown();
  }
  // The no-network dialog is up alone; once the player dismisses it, nothing holds the
  // touches of the screen below.
  void ExpectNoNetworkThenTouchesAgain() {
    EXPECT_TRUE(M().HasDialog<UserLogin::NoNetWorkDialog>());
    EXPECT_FALSE(M().HasDialog<NetLoadingDialog>());
    EXPECT_EQ(M().dialogCount(), 1);
    Click("NoNetWorkDialog/NoNetWorkDialog/ok");
    Step(30);
    EXPECT_EQ(M().dialogCount(), 0);
    EXPECT_TRUE(root->touchable());
  }
  std::unique_ptr<service::ServiceHarness> service;
  std::unique_ptr<paytest::PayClientSide> client;
};

TEST_F(WebPayPurchaseTest, APackBoughtThroughTheDialogsArrivesOnce) {
  ASSERT_TRUE(client->SignIn("moss@bramble.example", "garden42"));
  payment::WebPayManager* pay = client->manager;
  pay->RequestPay(2, nullptr);
  // The loading dialog is up from the request on (checked before a frame: the local service
  // may answer within the first one, which closes it again).
  EXPECT_TRUE(M().HasDialog<NetLoadingDialog>());
  ASSERT_TRUE(client->StepUntil([&] { return M().HasDialog<PaymentComponentDialog>(); }));
  EXPECT_FALSE(M().HasDialog<NetLoadingDialog>());
  EXPECT_TRUE(Logged("PayMethodDialog--- 成功获取支付配置"));
  PaymentComponentDialog* methods = M().GetDialog<PaymentComponentDialog>();
  ASSERT_NE(methods->_curData, nullptr);
  EXPECT_EQ(methods->_curData->priceTxt, "4.99");
  EXPECT_EQ(methods->_curData->goods, 250);
  EXPECT_EQ(methods->_curData->itemType, 2);
  EXPECT_EQ(methods->_curData->goodsIcon, "ui://UserLogin/内购商品_c_2");
  EXPECT_EQ(methods->_curData->payList.attributions.size(), 2u);

  methods->GetLink("card");
  ASSERT_TRUE(client->StepUntil([&] { return M().HasDialog<WebPayViewDialog>(); }));
  const std::string url = M().GetDialog<WebPayViewDialog>()->_openUrl;
  const auto link = paytest::LinkParts(url);
  ASSERT_EQ(link.orderId.size(), 32u) << url;
  // The page's key opens the order's page: no log line shows it.
  ASSERT_FALSE(link.ks.empty());
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find(link.ks), std::string::npos) << line;
  // The player pays on the page; the page tells the app.
  ASSERT_EQ(service::PayCode(service::SandboxPay(*service, link, "4242424242424242")), 200);
  ASSERT_NE(View(), nullptr);
  View()->Navigate("bramblewatch://pay?payEvent=pay_confirm&orderId=" + link.orderId);
  ASSERT_TRUE(client->StepUntilQuiet());
  Step(30);
  EXPECT_FALSE(M().HasDialog<WebPayViewDialog>());
  EXPECT_EQ(client->Gold(), 1250);
  // A second confirmation (or a shop visit) credits nothing more.
  pay->RequestRewardList();
  ASSERT_TRUE(client->StepUntilQuiet());
  EXPECT_EQ(client->Gold(), 1250);
}

TEST_F(WebPayPurchaseTest, ARememberedPlayerNotSignedInMeetsTheLoginDialog) {
  UserLogin::LoginUIManager::SetLastUserAccount("moss@bramble.example");
  client->manager->RequestPay(2, nullptr);
  Step(2);
  EXPECT_TRUE(M().HasDialog<UserLogin::LoginDialog>());
  EXPECT_FALSE(M().HasDialog<NetLoadingDialog>());
  EXPECT_EQ(engine::Http::ActiveCount(), 0u);
}

TEST_F(WebPayPurchaseTest, UnknownGoodsDoNothingAfterTheGate) {
  ASSERT_TRUE(client->SignIn("moss@bramble.example", "garden42"));
  for (int32_t id : {0, 12, 99}) {
    client->manager->RequestPay(id, nullptr);
    Step(2);
    EXPECT_FALSE(M().HasDialog<NetLoadingDialog>()) << id;
    EXPECT_EQ(engine::Http::ActiveCount(), 0u) << id;
  }
}

TEST_F(WebPayPurchaseTest, ServiceDownAtTheConfigurationOpensTheNoNetworkDialog) {
  ASSERT_TRUE(client->SignIn("moss@bramble.example", "garden42"));
  engine::Http::Reset();  // no kept-alive connection holds the service up
  service.reset();        // the service goes away; the player stays signed in
  client->manager->RequestPay(2, nullptr);
  EXPECT_TRUE(M().HasDialog<NetLoadingDialog>());  // before a frame: a refused connection is quick
  ASSERT_TRUE(client->StepUntil([&] { return engine::Http::ActiveCount() == 0; }));
  Step(30);
  EXPECT_FALSE(M().HasDialog<PaymentComponentDialog>());
  ExpectNoNetworkThenTouchesAgain();
  EXPECT_EQ(client->Gold(), 1000);
}

TEST_F(WebPayPurchaseTest, ServiceDownAtTheLinkOpensTheNoNetworkDialog) {
  ASSERT_TRUE(client->SignIn("moss@bramble.example", "garden42"));
  client->manager->RequestPay(2, nullptr);
  ASSERT_TRUE(client->StepUntil([&] { return M().HasDialog<PaymentComponentDialog>(); }));
  engine::Http::Reset();
  service.reset();
  M().GetDialog<PaymentComponentDialog>()->GetLink("card");
  ASSERT_TRUE(client->StepUntil([&] { return engine::Http::ActiveCount() == 0; }));
  Step(30);
  EXPECT_FALSE(M().HasDialog<WebPayViewDialog>());
  M().CloseDialog<PaymentComponentDialog>();
  Step(30);
  ExpectNoNetworkThenTouchesAgain();
  EXPECT_EQ(client->Gold(), 1000);
}

TEST_F(WebPayPurchaseTest, ServiceDownAfterTheConfirmationOpensTheNoNetworkDialog) {
  ASSERT_TRUE(client->SignIn("moss@bramble.example", "garden42"));
  auto& urls = client->manager->_urls;
  const std::map<payment::PayNetType, std::string> kept = urls;
  for (const payment::PayNetType down : {payment::PayNetType::RewardList, payment::PayNetType::Claim}) {
    SCOPED_TRACE(static_cast<int>(down));
    const auto link = paytest::LinkParts(client->Link(2));
    ASSERT_EQ(service::PayCode(service::SandboxPay(*service, link, "4242424242424242")), 200);
    urls[down] = "http://127.0.0.1:1/hpay/reward/down";
    // A quiet settlement (a shop visit) tells nobody.
    client->manager->SettleJournal();
    ASSERT_TRUE(client->StepUntilQuiet());
    Step(30);
    EXPECT_FALSE(M().HasDialog<UserLogin::NoNetWorkDialog>());
    // The page's confirmation: the player waits for the gold.
    client->manager->RequestRewardList();
    ASSERT_TRUE(client->StepUntilQuiet());
    Step(30);
    ExpectNoNetworkThenTouchesAgain();
    EXPECT_EQ(client->Gold(), 1000);
    // Back again, the order is credited once.
    urls = kept;
    client->manager->SettleJournal();
    ASSERT_TRUE(client->StepUntilQuiet());
    EXPECT_EQ(client->Gold(), 1250);
    engine::PlayerPrefs::DeleteKey(paytest::kGoldKey);
  }
}

TEST_F(WebPayPurchaseTest, AKeySetThatDoesNotWorkFailsTheCallsWithoutThrowing) {
  ASSERT_TRUE(client->SignIn("moss@bramble.example", "garden42"));
  client->manager->RequestPay(2, nullptr);
  ASSERT_TRUE(client->StepUntil([&] { return M().HasDialog<PaymentComponentDialog>(); }));
  const Net::NetSettings good = Net::NetSettings::Current();
  Net::NetSettings broken = good;
  broken.aesKey = "Sh0rtKeyOf15chr";  // one character short
  Net::NetSettings::SetCurrent(broken);
  EXPECT_NO_THROW(M().GetDialog<PaymentComponentDialog>()->GetLink("card"));
  M().CloseDialog<PaymentComponentDialog>();
  EXPECT_NO_THROW(client->manager->RequestPay(3, nullptr));
  Step(30);
  Net::NetSettings::SetCurrent(good);
  EXPECT_EQ(M().dialogCount(), 0) << "the loading dialogs closed; no lost network is claimed";
  EXPECT_TRUE(root->touchable());
  int built = 0;
  int sent = 0;
  for (const std::string& line : LogLines()) {
    EXPECT_EQ(line.find(broken.aesKey), std::string::npos) << line;
    if (line.find("could not be built and is not sent: AES key is not 16 bytes") != std::string::npos) ++built;
    if (line.rfind("NetClient--- 请求接口:", 0) == 0) ++sent;
  }
  EXPECT_EQ(built, 2);
  EXPECT_EQ(sent, 1) << "only the first configuration call went out";
  // The account client sends plain envelopes: the same key set does not stop it.
  Net::NetSettings::SetCurrent(broken);
  bool answered = false;
  Net::LoginNetSendLogin login;
  login.email = "moss@bramble.example";
  login.password = "garden42";
  EXPECT_NO_THROW(UserLogin::LoginNetManager::Instance().SendLogin(
      login, [&](const auto&) { answered = true; }, false));
  EXPECT_TRUE(client->StepUntil([&] { return answered; }));
  Net::NetSettings::SetCurrent(good);
}

}  // namespace
}  // namespace paydialogs_test
