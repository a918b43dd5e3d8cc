#pragma once
// PaymentComponentDialog: the goods and their price, and one button per payment method of
// the payment configuration ("paymentComponent"). Opened by the web pay manager with one
// argument, a PaymentComponentData (by value, or a std::shared_ptr to one); picking a method
// closes it at once, opens the network loading dialog and asks for that method's payment
// link; a link that arrives opens the payment web view on it. Opened without data it shows
// its empty layout.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/dialogs/loading_dialog.h"

namespace ui {
class GComponent;
class GList;
class GLoader;
class GObject;
}  // namespace ui

namespace payment {

struct PaymentComponentData;
struct ChannelInfo;

class PaymentComponentDialog : public UserLogin::LoadingDialogX<PaymentComponentDialog> {
 public:
  static constexpr const char* kPackage = "UserLogin";
  static constexpr const char* kComponent = "paymentComponent";
  // Added to a link to ask the page for its in-app layout.
  static constexpr const char* kWebPaneQuery = "?webpane=1";

  PaymentComponentDialog();
  ~PaymentComponentDialog() override;

  ui::GComponent* _view = nullptr;
  ui::GLoader* _goodsIcon = nullptr;
  ui::GObject* _goodsTxt = nullptr;
  ui::GLoader* _priceIcon = nullptr;
  ui::GObject* _priceTxt = nullptr;
  ui::GList* _list = nullptr;
  std::shared_ptr<PaymentComponentData> _curData;  // the data given at opening, or null
  int32_t _payStatue = 0;  // 0 nothing reported, 1 "pay_success", 2 "pay_failed"
  std::vector<ChannelInfo> channelInfos;  // the methods shown, in list order

  void InitData(std::span<const std::any> args) override;
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;
  void OnClose() override;

  void UIDataInit();
  // Fills the list item of a method: its picture (loaded by PayMono) and its click.
  void GListRenderer(int32_t index, ui::GObject* item);
  // Asks for the payment link of a method and opens the payment page on it.
  void GetLink(const std::string& chooseChannel);
  // A page result: "pay_failed", "pay_success", then "pay_confirm" acts on what was reported.
  void H5PayBack(const std::string& result);

  // The picture address of the method at `index`: its h5_host followed by the icon of the
  // attribution at the same position; "" when there is no attribution there.
  std::string PictureUrl(int32_t index) const;
};

}  // namespace payment
