#pragma once
// ShopDialog: the web shop ("商店页面"): one item per entry of the web pay manager's goods
// table; a pack paid with money starts a purchase through the account gate, an item priced in
// gold is only a test tip. Opened by LoginUIManager::GuideToOpenShopDialog.
#include <string>

#include "framework/s_dialog_manager.h"
#include "payment/web_pay_manager.h"

namespace ui {
class GList;
class GObject;
}  // namespace ui

namespace payment {

class ShopDialog : public Master::SDialogX<ShopDialog> {
 public:
  static constexpr const char* kPackage = "UserLogin";
  static constexpr const char* kComponent = "商店页面";

  ui::GList* _itemList = nullptr;

  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

  void ClickShopItem(const WebPayManager::ShopGoodItem& item, ui::GObject* itemNode);
  void BuyItem(const WebPayManager::ShopGoodItem& item, ui::GObject* itemNode);

  // The texts of an item: "count" and the price label of its kind.
  static std::string CountText(const WebPayManager::ShopGoodItem& item);
  static std::string CashText(const WebPayManager::ShopGoodItem& item);  // type 0 and 1
  static std::string GoldText(const WebPayManager::ShopGoodItem& item);  // type 2 and 3
};

}  // namespace payment
