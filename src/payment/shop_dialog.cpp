/*
 * Fills the shop's list from the web pay manager's goods, one pooled node per item, and sends a
 * click down the path of the item's type. Types 0 and 1 carry a money label and go to the
 * manager's RequestPay; types 2 and 3 carry a gold label and end in a tip. A click has to pass
 * CheckValidBuy before either path. Without a list node or a manager the shop stays empty.
 */
#include "payment/shop_dialog.h"

#include <cmath>

#include "account/dialogs/login_ui_manager.h"
#include "framework/big_tips.h"
#include "framework/util.h"
#include "payment/web_pay_util.h"
#include "ui/controller.h"
#include "ui/gcomponent.h"
#include "ui/glist.h"
#include "ui/gloader.h"

namespace payment {

// A count of -1 means unlimited for types 0 and 1 alone; for other types it is formatted like any
// number.
std::string ShopDialog::CountText(const WebPayManager::ShopGoodItem& item) {
  if ((item.type == 0 || item.type == 1) && item.rewardCount == -1) return "+∞";
  return "+" + Master::Util::ToThousandsString(item.rewardCount);
}

// Without a manager there is no currency to ask for, and the dollar sign is used.
std::string ShopDialog::CashText(const WebPayManager::ShopGoodItem& item) {
  WebPayManager* manager = WebPayManager::Instance();
  const std::string symbol = manager ? manager->CurrencySymbol() : "$";
  return symbol + WebPayUtil::NumberToString(item.price);
}

// The fraction is cut, not rounded: a price of 199.99 reads as 199.
std::string ShopDialog::GoldText(const WebPayManager::ShopGoodItem& item) {
  return Master::Util::ToThousandsString(static_cast<int64_t>(std::trunc(item.price)));
}

void ShopDialog::OnInit() {
  SetContentWith(kPackage, kComponent, FixMode::Center);
}

void ShopDialog::OnEnter() {
  _itemList = contentPane() ? dynamic_cast<ui::GList*>(contentPane()->GetChild("itemList")) : nullptr;
  WebPayManager* manager = WebPayManager::Instance();
  if (!_itemList || !manager) return;
  for (const WebPayManager::ShopGoodItem& item : manager->goodItems()) {
    ui::GObjectPtr node = _itemList->GetFromPool();
    auto* com = dynamic_cast<ui::GComponent*>(node.get());
    // A pooled node that is not a component cannot show an item, so that item is left out of the
    // list.
    if (!com) continue;
    if (auto* icon = dynamic_cast<ui::GLoader*>(com->GetChild("icon"))) icon->SetURL(item.iconUrl);
    if (item.id == 99) {
      com->SetGrayed(false);
      com->SetTouchable(true);
    }
    ui::Controller* type = com->GetController("type");
    if (item.type == 0 || item.type == 1) {
      if (type) type->SetSelectedPage("cash");
      if (ui::GObject* label = com->GetChild("cashLabel")) label->SetText(CashText(item));
      if (ui::GObject* count = com->GetChild("count")) count->SetText(CountText(item));
    } else if (item.type == 2 || item.type == 3) {
      if (type) type->SetSelectedPage("gold");
      if (ui::GObject* label = com->GetChild("goldLabel")) label->SetText(GoldText(item));
      if (ui::GObject* count = com->GetChild("count")) count->SetText(CountText(item));
    }
    ui::GObject* raw = com;
    // The handler keeps its own copy of the item, because the manager's table can be rebuilt while
    // the shop is open and a reference into it would dangle.
    AddButtonClick(
        raw,
        [this, item, raw] {
          if (UserLogin::LoginUIManager::CheckValidBuy()) ClickShopItem(item, raw);
        },
        1.0f);
    _itemList->AddChild(node);
  }
}

void ShopDialog::InitTouchListener() {
  AddButtonClick("closeBtn", [this] { Close(); });
}

void ShopDialog::ClickShopItem(const WebPayManager::ShopGoodItem& item, ui::GObject* itemNode) {
  if (item.type == 0 || item.type == 1) {
    // The callback is empty on purpose of the flow: RequestPay by id ignores it, and the gold
    // arrives through the reward claim.
    if (WebPayManager* manager = WebPayManager::Instance()) manager->RequestPay(item.id, [](int32_t, int32_t) {});
  } else if (item.type == 2 || item.type == 3) {
    BuyItem(item, itemNode);
  }
}

void ShopDialog::BuyItem(const WebPayManager::ShopGoodItem&, ui::GObject*) {
  Master::BigTips::ShowTips("。。。。。Test。。。。。");
}

}  // namespace payment
