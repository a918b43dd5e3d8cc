// A purchase from the shop's call on, against our service, on headless web views: the
// account gate, the loading dialog over the configuration, the payment component dialog with
// the goods' data, the link, the payment page, its confirmation and the gold, once.
#include "account/dialogs/login_dialog.h"
#include "account/dialogs/register_dialog.h"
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
  std::unique_ptr<service::ServiceHarness> service;
  std::unique_ptr<paytest::PayClientSide> client;
};

TEST_F(WebPayPurchaseTest, APackBoughtThroughTheDialogsArrivesOnce) {
  ASSERT_TRUE(client->SignIn("moss@bramble.example", "garden42"));
  payment::WebPayManager* pay = client->manager;
  pay->RequestPay(2, nullptr);
  Step(1);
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

TEST_F(WebPayPurchaseTest, ServiceDownAtTheConfigurationEndsThePurchaseQuietly) {
  ASSERT_TRUE(client->SignIn("moss@bramble.example", "garden42"));
  engine::Http::Reset();  // no kept-alive connection holds the service up
  service.reset();        // the service goes away; the player stays signed in
  client->manager->RequestPay(2, nullptr);
  Step(1);
  EXPECT_TRUE(M().HasDialog<NetLoadingDialog>());
  ASSERT_TRUE(client->StepUntil([&] { return engine::Http::ActiveCount() == 0; }));
  Step(30);
  EXPECT_FALSE(M().HasDialog<NetLoadingDialog>());
  EXPECT_FALSE(M().HasDialog<PaymentComponentDialog>());
  EXPECT_EQ(client->Gold(), 1000);
}

}  // namespace
}  // namespace paydialogs_test
