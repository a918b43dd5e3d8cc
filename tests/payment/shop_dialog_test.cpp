// The web shop dialog: one item per goods entry with its texts, the account gate on a click,
// and the gold-priced items' test tip.
#include "payment/shop_dialog.h"

#include "account/dialogs/login_ui_manager.h"
#include "account/dialogs/register_dialog.h"
#include "account/login_net_manager.h"
#include "framework/big_tips.h"
#include "payment/net_loading_dialog.h"
#include "payment_dialogs_fixture.h"
#include "ui/controller.h"
#include "ui/gcomponent.h"
#include "ui/glist.h"
#include "ui/gloader.h"

namespace paydialogs_test {
namespace {

using payment::ShopDialog;
using payment::WebPayManager;

// The shop's click path depends on whether an account is signed in or remembered, and that state
// is held outside the world. It is therefore reset before each test and again after it, so no test
// sees an account left by another.
class ShopDialogTest : public PaymentDialogsFixture {
 protected:
  void SetUp() override {
    PaymentDialogsFixture::SetUp();
    UserLogin::LoginNetManager::ResetInstance();
    UserLogin::LoginUIManager::ResetForTests();
  }
  void TearDown() override {
    UserLogin::LoginUIManager::ResetForTests();
    UserLogin::LoginNetManager::ResetInstance();
    PaymentDialogsFixture::TearDown();
  }
  // Gives null when the shop is not open, its list is not built yet, or the child is not a
  // component. The dialog is looked up afresh on each call, so no pointer is kept across a close.
  ui::GComponent* Item(int index) {
    auto* d = M().GetDialog<ShopDialog>();
    return d && d->_itemList ? dynamic_cast<ui::GComponent*>(d->_itemList->GetChildAt(index)) : nullptr;
  }
};

TEST_F(ShopDialogTest, ListsEveryGoodsItemWithItsPictureCountAndPrice) {
  ShopDialog* d = ShopDialog::OpenDialog();
  Step(2);
  ASSERT_NE(d->_itemList, nullptr);
  const auto& goods = WebPayManager::Instance()->goodItems();
  // The expected count comes from the manager's own table. The checks on item 10 below still need
  // at least eleven goods, the eleventh being the 499.99 pack with 25,000 gold.
  ASSERT_EQ(d->_itemList->numChildren(), static_cast<int32_t>(goods.size()));
  ui::GComponent* first = Item(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(dynamic_cast<ui::GLoader*>(first->GetChild("icon"))->url(), "ui://UserLogin/内购商品_c_1");
  // Goods priced in money select the "cash" page, which goes with the `cashLabel` text read next.
  EXPECT_EQ(first->GetController("type")->selectedPage(), "cash");
  EXPECT_EQ(first->GetChild("cashLabel")->text(), "$1.99");
  EXPECT_EQ(first->GetChild("count")->text(), "+100");
  ui::GComponent* last = Item(10);
  EXPECT_EQ(last->GetChild("cashLabel")->text(), "$499.99");
  EXPECT_EQ(last->GetChild("count")->text(), "+25,000");
  EXPECT_TRUE(last->enabled());
}

TEST(ShopDialogTexts, UnlimitedRewardsAndGoldPrices) {
  WebPayManager::ShopGoodItem unlimited;
  unlimited.type = 1;
  unlimited.rewardCount = -1;
  EXPECT_EQ(ShopDialog::CountText(unlimited), "+∞");
  WebPayManager::ShopGoodItem gold;
  gold.type = 2;
  // The half shows that the fraction is dropped: 1999.5 gives "1,999", where rounding would give
  // "2,000". The separators are added to what remains.
  gold.price = 1999.5;
  gold.rewardCount = 12000;
  EXPECT_EQ(ShopDialog::GoldText(gold), "1,999");
  EXPECT_EQ(ShopDialog::CountText(gold), "+12,000");
}

TEST_F(ShopDialogTest, APackClickedBeforeSigningInOpensTheRegistrationGuide) {
  ShopDialog::OpenDialog();
  Run(1.1f);  // the items take one click a second, counted from the start of the game
  ui::GComponent* first = Item(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ui::ClickAsPlayer(*root, *first), "");
  Step(2);
  // With nobody signed in, the click ends at the account gate: the guide opens and no payment call
  // begins, so the loading dialog stays away.
  EXPECT_TRUE(UserLogin::RegisterGuideDialog::isShowing());
  EXPECT_FALSE(payment::NetLoadingDialog::isShowing());
}

TEST_F(ShopDialogTest, AGoldPricedItemOnlyShowsTheTestTip) {
  ShopDialog* d = ShopDialog::OpenDialog();
  Step(2);
  // A hand-made record is passed straight to the click handler, because the item under test is
  // priced in gold and the list's packs are priced in money. Only `type` is set; the tip needs
  // neither a price nor a reward.
  WebPayManager::ShopGoodItem gold;
  gold.type = 3;
  d->ClickShopItem(gold, nullptr);
  ASSERT_EQ(Master::BigTips::_bigTipsList.size(), 1u);
  EXPECT_EQ(Master::BigTips::_bigTipsList[0]->text(), "。。。。。Test。。。。。");
  EXPECT_FALSE(payment::NetLoadingDialog::isShowing());
}

TEST_F(ShopDialogTest, TheCloseButtonCloses) {
  ShopDialog::OpenDialog();
  Run(0.6f);
  Click("ShopDialog/ShopDialog/closeBtn");
  EXPECT_FALSE(ShopDialog::isShowing());
}

TEST_F(ShopDialogTest, TheAccountLayersShopGuideOpensIt) {
  // This connects the account layer's static `OpenShopDialog` hook to the payment dialogs. The
  // hook outlives the test's world, which is why it is set back to null at the end.
  payment::InstallPaymentDialogs();
  UserLogin::LoginUIManager::GuideToOpenShopDialog();
  Step(2);
  EXPECT_TRUE(ShopDialog::isShowing());
  // Both dialogs are up together: the guide to the shop also brings the registration guide when
  // nobody is signed in.
  EXPECT_TRUE(UserLogin::RegisterGuideDialog::isShowing());
  UserLogin::LoginUIManager::OpenShopDialog = nullptr;
}

}  // namespace
}  // namespace paydialogs_test
