// The indicators and the reward dialog on the real packages: NetLoadingDialog,
// WebPayRequesting and WebPayRewardDialog.
#include "payment/net_loading_dialog.h"
#include "payment/web_pay_requesting.h"
#include "payment/web_pay_reward_dialog.h"
#include "payment_dialogs_fixture.h"
#include "ui/controller.h"
#include "ui/gcomponent.h"
#include "ui/gloader.h"
#include "ui/transition.h"

namespace paydialogs_test {
namespace {

using payment::NetLoadingDialog;
using payment::WebPayRequesting;
using payment::WebPayRewardDialog;

using SmallPaymentDialogs = PaymentDialogsFixture;

TEST_F(SmallPaymentDialogs, NetLoadingDialogTurnsItsRingUntilClosed) {
  NetLoadingDialog* d = NetLoadingDialog::OpenDialog();
  Step(2);
  ASSERT_NE(d->contentPane(), nullptr);
  EXPECT_EQ(d->contentPane()->resourceURL(), "ui://UserLogin/NetLoading");
  ui::Transition* t0 = d->contentPane()->GetTransition("t0");
  ASSERT_NE(t0, nullptr);
  // The ring must turn without any call from the test: opening the dialog is enough to start "t0".
  EXPECT_TRUE(t0->playing());
  Run(2.5f);  // past one turn: it keeps turning
  EXPECT_TRUE(t0->playing());
  EXPECT_TRUE(NetLoadingDialog::isShowing());
  NetLoadingDialog::CloseDialog();
  EXPECT_FALSE(NetLoadingDialog::isShowing());
  // Centred on the root.
  EXPECT_NEAR(d->x() + d->width() / 2, root->width() / 2, 1);
}

TEST_F(SmallPaymentDialogs, WebPayRequestingShowsTheCommonSpinner) {
  WebPayRequesting* d = WebPayRequesting::OpenDialog();
  Step(2);
  ASSERT_NE(d->contentPane(), nullptr);
  EXPECT_EQ(d->contentPane()->resourceURL(), "ui://Common/请求中提示");
  EXPECT_TRUE(d->useContentAnimation());
  M().CloseDialog<WebPayRequesting>();
  EXPECT_FALSE(WebPayRequesting::isShowing());
}

TEST_F(SmallPaymentDialogs, TheRewardDialogShowsTheGoodsAndClosesItselfOnce) {
  // std::any keeps the exact type of what it holds, so the goods id is spelled as int32_t.
  WebPayRewardDialog* d = WebPayRewardDialog::OpenDialog({std::any(int32_t{2})});
  Step(2);
  ui::GComponent* c = d->contentPane();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(d->_goodsId, 2);
  ASSERT_TRUE(d->_goodItem.has_value());
  EXPECT_EQ(c->GetController("icon")->selectedPage(), "hf");
  ASSERT_NE(d->_icon, nullptr);
  EXPECT_EQ(d->_icon->url(), "ui://UserLogin/内购商品_c_2");
  // Goods 2 carries a reward of 250, and both labels show that same count.
  EXPECT_EQ(c->GetChild("reward1")->text(), "+250");
  EXPECT_EQ(c->GetChild("reward2")->text(), "+250");
  EXPECT_FALSE(c->GetChild("btnClaim")->visible());
  // With the 2 frames above, 1.9 s brings the count to 116 frames, about 1.93 s, and the dialog is
  // still up. The next 12 frames reach about 2.13 s, so the self-close has to fall between the
  // two.
  Run(1.9f);
  EXPECT_TRUE(WebPayRewardDialog::isShowing());
  Run(0.2f);
  EXPECT_FALSE(WebPayRewardDialog::isShowing());
  EXPECT_TRUE(d->_isRewarded);
  int closes = 0;
  // The listener is added after the dialog has closed, so it can count only a second close. With
  // `_isRewarded` already set, another RewardItem() must not raise one.
  d->onClose().Add([&] { ++closes; });
  d->RewardItem();  // after the close: nothing
  EXPECT_EQ(closes, 0);
}

// -1 stands for an unlimited reward and becomes the infinity sign; other counts get a plus sign
// and thousands separators, and zero keeps its plus.
TEST(WebPayRewardText, UnlimitedAndGroupedCounts) {
  EXPECT_EQ(WebPayRewardDialog::RewardText(-1), "+∞");
  EXPECT_EQ(WebPayRewardDialog::RewardText(25000), "+25,000");
  EXPECT_EQ(WebPayRewardDialog::RewardText(0), "+0");
}

}  // namespace
}  // namespace paydialogs_test
