// The payment component dialog: the goods and price texts, one item per payment method in
// attribution order with the attribution picture of the same position, a pick that closes it
// and opens the loading dialog, and the page results.
#include "payment/payment_component_dialog.h"

#include "account/login_net_manager.h"
#include "account/net/net_settings.h"
#include "account/net/rsa_helper.h"
#include "payment/net_loading_dialog.h"
#include "payment/pay_records.h"
#include "payment/web_pay_view_dialog.h"
#include "payment_dialogs_fixture.h"
#include "ui/gbutton.h"
#include "ui/gcomponent.h"
#include "ui/glist.h"
#include "ui/gloader.h"

#include <chrono>
#include <thread>

namespace paydialogs_test {
namespace {

using payment::PaymentComponentData;
using payment::PaymentComponentDialog;

// One method of a list group; `attribution` repeats the number of the group it is put in.
payment::ChannelInfo Method(const std::string& code, int32_t attribution) {
  payment::ChannelInfo c;
  c.channel_code = code;
  c.attribution_code = attribution;
  c.initialize_key.h5_host = "http://127.0.0.1:1";  // nothing listens: pictures fail
  return c;
}

// Two groups with three methods between them, so a method's place in the flat list differs from
// its group's place: A2 is item 1 but belongs to group 0. The picture checks below depend on that
// uneven split.
PaymentComponentData TwoGroups() {
  PaymentComponentData d;
  d.priceTxt = "1.99";
  d.goodsIcon = "ui://UserLogin/内购商品_c_1";
  d.goods = 100;
  d.itemType = 1;
  payment::Attributions a;
  a.attribution = 1;
  a.icon = "/pay/img/a.svg";
  a.desc = "Cards";
  a.channel_infos = {Method("A1", 1), Method("A2", 1)};
  payment::Attributions b;
  b.attribution = 2;
  b.icon = "/pay/img/b.svg";
  b.desc = "Wallets";
  b.channel_infos = {Method("B1", 2)};
  d.payList.attributions = {a, b};
  return d;
}

// The base fixture sets up first, because it builds the world and UI root the dialogs open on. The
// service address is then set before the account client is reset, so an instance made afterwards
// starts with it. TearDown likewise clears the address before its reset, and only then lets the
// base destroy the world.
class PaymentComponentDialogTest : public PaymentDialogsFixture {
 protected:
  void SetUp() override {
    PaymentDialogsFixture::SetUp();
    // A key set, and a service address where nothing listens.
    const auto pair = Net::RSAHelper::Generate(512);
    Net::NetSettings keys;
    keys.signKey = "Pay-dialog-s1gn";
    keys.publicKeyRsaXml = pair.publicKeyXml;
    keys.aesKey = "PaqTnkiasUiwIdi9";
    keys.aesInitVector = "PayDialogAnsIv01";
    Net::NetSettings::SetCurrent(keys);
    UserLogin::LoginNetManager::SetServiceAddress("http://127.0.0.1:1");
    UserLogin::LoginNetManager::ResetInstance();
  }
  void TearDown() override {
    UserLogin::LoginNetManager::ClearServiceAddress();
    UserLogin::LoginNetManager::ResetInstance();
    PaymentDialogsFixture::TearDown();
  }
};

TEST_F(PaymentComponentDialogTest, ShowsTheGoodsAndOneItemPerMethodInOrder) {
  // The data travels by value inside std::any, so the temporary from TwoGroups() can go once the
  // call is over.
  PaymentComponentDialog* d = PaymentComponentDialog::OpenDialog({std::any(TwoGroups())});
  Step(2);
  ASSERT_NE(d->_list, nullptr);
  EXPECT_EQ(d->_priceTxt->text(), "$1.99");
  EXPECT_EQ(d->_goodsTxt->text(), "100");
  EXPECT_EQ(d->_goodsIcon->url(), "ui://UserLogin/内购商品_c_1");
  // The groups are flattened in order: both methods of the first, then the one of the second.
  ASSERT_EQ(d->channelInfos.size(), 3u);
  EXPECT_EQ(d->channelInfos[0].channel_code, "A1");
  EXPECT_EQ(d->channelInfos[1].channel_code, "A2");
  EXPECT_EQ(d->channelInfos[2].channel_code, "B1");
  EXPECT_EQ(d->_list->numItems(), 3);
  // The picture of an item is the attribution's at the item's own position.
  EXPECT_EQ(d->PictureUrl(0), "http://127.0.0.1:1/pay/img/a.svg");
  // Item 1 is A2 from the first group, yet it takes the second group's picture because the lookup
  // goes by position. Item 2 has no third group to look up, so its address is empty.
  EXPECT_EQ(d->PictureUrl(1), "http://127.0.0.1:1/pay/img/b.svg");
  EXPECT_EQ(d->PictureUrl(2), "");
  EXPECT_TRUE(Logged(" pay men com"));
  auto* second = dynamic_cast<ui::GButton*>(d->_list->GetChildAt(1));
  ASSERT_NE(second, nullptr);
  // The caption, unlike the picture, follows the method's own group: A2 sits at position 1 and
  // still reads "Cards".
  EXPECT_EQ(second->text(), "Cards");
}

TEST_F(PaymentComponentDialogTest, WithoutDataItShowsItsEmptyLayout) {
  PaymentComponentDialog* d = PaymentComponentDialog::OpenDialog();
  Step(2);
  EXPECT_EQ(d->_curData, nullptr);
  ASSERT_NE(d->_list, nullptr);
  EXPECT_EQ(d->_list->numItems(), 0);
  EXPECT_TRUE(Logged(" pay men com"));
}

TEST_F(PaymentComponentDialogTest, APickClosesAtOnceAndAFailedLinkOpensNoPage) {
  PaymentComponentDialog* d = PaymentComponentDialog::OpenDialog({std::any(TwoGroups())});
  Run(0.6f);
  ui::GObject* item = d->_list->GetChildAt(2);
  ASSERT_NE(item, nullptr);
  // An empty string from ClickAsPlayer means the click went through. No frame is stepped before
  // the checks that follow, so the close, the dropped data and the spinner must all happen within
  // the click itself. `d` is read after the close, which relies on the dialog object outliving it.
  EXPECT_EQ(ui::ClickAsPlayer(*root, *item), "");
  EXPECT_FALSE(PaymentComponentDialog::isShowing());
  EXPECT_EQ(d->_curData, nullptr);
  EXPECT_TRUE(payment::NetLoadingDialog::isShowing());
  // No account and no service: the link call fails, the spinner goes, no page opens.
  for (int i = 0; i < 2000 && payment::NetLoadingDialog::isShowing(); ++i) {
    // Ticks advance only game time; the sleep gives the failing connection real time to report
    // back. The 2000 rounds bound the wait, so a spinner that stays up fails the check below and
    // does not hang the test.
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(payment::NetLoadingDialog::isShowing());
  EXPECT_FALSE(payment::WebPayViewDialog::isShowing());
}

TEST_F(PaymentComponentDialogTest, TheCloseButtonCloses) {
  PaymentComponentDialog::OpenDialog({std::any(TwoGroups())});
  Run(0.6f);
  Click("PaymentComponentDialog/PaymentComponentDialog/view/closeBtn");
  EXPECT_FALSE(PaymentComponentDialog::isShowing());
  EXPECT_FALSE(payment::NetLoadingDialog::isShowing());
}

TEST_F(PaymentComponentDialogTest, PageResultsSetTheStatusAndAConfirmationActsOnIt) {
  PaymentComponentDialog* d = PaymentComponentDialog::OpenDialog({std::any(TwoGroups())});
  Step(2);
  // Results are fed in directly, without a page. "pay_failed" sets status 2 and an unknown word
  // leaves it there, so "pay_confirm" takes the failure branch: it logs and drops the data.
  // "pay_success" then sets 1, and the same confirmation logs the other line.
  d->H5PayBack("pay_failed");
  EXPECT_EQ(d->_payStatue, 2);
  d->H5PayBack("something_else");
  EXPECT_EQ(d->_payStatue, 2);
  d->H5PayBack("pay_confirm");
  EXPECT_TRUE(Logged("Pay Failed"));
  EXPECT_EQ(d->_curData, nullptr);
  d->H5PayBack("pay_success");
  EXPECT_EQ(d->_payStatue, 1);
  d->H5PayBack("pay_confirm");
  EXPECT_TRUE(Logged("点击确定"));
}

}  // namespace
}  // namespace paydialogs_test
