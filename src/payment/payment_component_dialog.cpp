/*
 * Shows the goods with one button per payment method and turns a picked method into a payment
 * page. InitData copies the argument into _curData, OnEnter looks up the layout's nodes, and
 * UIDataInit fills them and flattens the methods of the attributions into channelInfos, which the
 * list renderer reads by index. A click hands the method's code to GetLink and then closes the
 * dialog, so the answer is handled without it. H5PayBack keeps the page's last reported result in
 * _payStatue until a confirmation acts on it.
 */
#include "payment/payment_component_dialog.h"

#include "engine/log.h"
#include "engine/sprite.h"
#include "payment/net_loading_dialog.h"
#include "payment/pay_manager.h"
#include "payment/pay_mono.h"
#include "payment/pay_records.h"
#include "payment/web_pay_manager.h"
#include "payment/web_pay_view_dialog.h"
#include "ui/gbutton.h"
#include "ui/gcomponent.h"
#include "ui/glist.h"
#include "ui/gloader.h"

namespace payment {

PaymentComponentDialog::PaymentComponentDialog() = default;
PaymentComponentDialog::~PaymentComponentDialog() = default;

// Either form of argument is copied, so the dialog's data does not change with the caller's
// object. No argument leaves _curData null quietly; an argument of another type, or a null shared
// pointer, leaves it null with an error in the log.
void PaymentComponentDialog::InitData(std::span<const std::any> args) {
  _curData.reset();
  if (args.empty()) return;
  if (const auto* given = std::any_cast<PaymentComponentData>(&args[0]))
    _curData = std::make_shared<PaymentComponentData>(*given);
  else if (const auto* shared = std::any_cast<std::shared_ptr<PaymentComponentData>>(&args[0]); shared && *shared)
    _curData = std::make_shared<PaymentComponentData>(**shared);
  else
    engine::Debug::LogError("PaymentComponentDialog: the argument is not a PaymentComponentData");
}

void PaymentComponentDialog::OnInit() {
  SetContentCenterWith(kPackage, kComponent);
}

void PaymentComponentDialog::OnEnter() {
  // A result reported before this entry must not count for the payment that starts now.
  _payStatue = 0;
  ui::GComponent* content = contentPane();
  // Each lookup yields null when the node is absent or of another kind, so the code that fills the
  // layout tests every pointer before use.
  _view = content ? dynamic_cast<ui::GComponent*>(content->GetChild("view")) : nullptr;
  if (_view) {
    if (auto* goods = dynamic_cast<ui::GComponent*>(_view->GetChild("goods"))) {
      _goodsIcon = dynamic_cast<ui::GLoader*>(goods->GetChild("icon"));
      _goodsTxt = goods->GetChild("cash");
    }
    if (auto* price = dynamic_cast<ui::GComponent*>(_view->GetChild("price"))) {
      _priceIcon = dynamic_cast<ui::GLoader*>(price->GetChild("icon"));
      _priceTxt = price->GetChild("cash");
    }
    _list = dynamic_cast<ui::GList*>(_view->GetChild("list"));
  }
  if (_list) {
    // The list stores the renderer, so it holds the dialog weakly: it neither keeps the dialog
    // alive nor runs on one that is gone.
    std::weak_ptr<ui::GObject> weak = weak_from_this();
    _list->itemRenderer = [weak](int32_t index, ui::GObject* item) {
      if (auto self = weak.lock()) static_cast<PaymentComponentDialog*>(self.get())->GListRenderer(index, item);
    };
  }
  // Comes after the renderer is set, because UIDataInit sets the list's item count.
  if (_curData) UIDataInit();
  engine::Debug::Log(" pay men com");
}

void PaymentComponentDialog::UIDataInit() {
  if (!_curData) return;
  if (_priceTxt) _priceTxt->SetText("$" + _curData->priceTxt);
  if (_goodsIcon) _goodsIcon->SetURL(_curData->goodsIcon);
  if (_goodsTxt) _goodsTxt->SetText(std::to_string(_curData->goods));
  // Cleared first so that a second call does not double the list. Groups are laid end to end: a
  // first group with two methods and a second with one take the indexes 0, 1 and 2.
  channelInfos.clear();
  for (const Attributions& a : _curData->payList.attributions)
    for (const ChannelInfo& c : a.channel_infos) channelInfos.push_back(c);
  if (_list) _list->SetNumItems(static_cast<int32_t>(channelInfos.size()));
}

// An empty result tells GListRenderer that there is no picture to load.
std::string PaymentComponentDialog::PictureUrl(int32_t index) const {
  if (!_curData || index < 0 || index >= static_cast<int32_t>(channelInfos.size())) return "";
  const auto& attributions = _curData->payList.attributions;
  // The picture is the attribution's at the same position as the method in the list.
  if (index >= static_cast<int32_t>(attributions.size())) return "";
  return channelInfos[static_cast<size_t>(index)].initialize_key.h5_host + attributions[static_cast<size_t>(index)].icon;
}

void PaymentComponentDialog::GListRenderer(int32_t index, ui::GObject* item) {
  if (!item || index < 0 || index >= static_cast<int32_t>(channelInfos.size())) return;
  const ChannelInfo& info = channelInfos[static_cast<size_t>(index)];
  // Named after its method, so automation reaches it by path (".../view/list/card").
  item->name = info.channel_code;
  // An item that is not a button keeps its own text. The loop does not stop at a match, so of
  // several groups with the same attribution number the last one names the method.
  auto* button = dynamic_cast<ui::GButton*>(item);
  // The method's name under its picture: the description of the group it came from.
  if (button && _curData)
    for (const Attributions& a : _curData->payList.attributions)
      if (a.attribution == info.attribution_code) button->SetText(a.desc);
  if (const std::string url = PictureUrl(index); !url.empty()) {
    if (PayMono* mono = PayMono::Instance()) {
      // The picture may arrive after the dialog or the item is gone. Both are held weakly, so a
      // slow load keeps neither alive and the callback touches only what still exists.
      std::weak_ptr<ui::GObject> weakSelf = weak_from_this();
      std::weak_ptr<ui::GObject> weakItem = item->weak_from_this();
      mono->LoadPayIcon(url, [weakSelf, weakItem](const engine::Sprite& picture) {
        auto self = weakSelf.lock();
        auto node = weakItem.lock();
        // A picture that arrives after the dialog has closed is dropped.
        if (!self || !node || !static_cast<PaymentComponentDialog*>(self.get())->isOpen) return;
        if (auto* com = dynamic_cast<ui::GComponent*>(node.get()))
          if (auto* icon = dynamic_cast<ui::GLoader*>(com->GetChild("icon"))) icon->SetURL(picture.name);
      });
    }
  }
  // The same item can be rendered again. Without the clear its handlers would pile up, and one
  // click would ask for several links.
  item->onClick.Clear();
  std::weak_ptr<ui::GObject> weak = weak_from_this();
  // Copied because info refers into channelInfos, which UIDataInit clears and refills; the click
  // comes later.
  const std::string channel = info.channel_code;
  item->onClick.Add([weak, channel] {
    auto self = weak.lock();
    if (!self) return;
    auto* dialog = static_cast<PaymentComponentDialog*>(self.get());
    // The link is asked for before closing: OnClose drops _curData, and GetLink returns without a
    // request when that is null.
    dialog->GetLink(channel);
    dialog->Close();
  });
}

void PaymentComponentDialog::InitTouchListener() {
  AddButtonClick("view.closeBtn", [this] { Close(); }, 0.5f);
}

void PaymentComponentDialog::GetLink(const std::string& chooseChannel) {
  if (!_curData) return;
  NetLoadingDialog::OpenDialog();
  // The dialog closes as the request goes out; the answer needs nothing of it.
  std::shared_ptr<const PaymentComponentData> request = _curData;
  PayManager::GetPayLink(*request, request->priceTxt, "RECHARGE", chooseChannel, request->payList,
                         [](bool success, const PayLinkResp& resp, NetClient::Failure why) {
                           // Closed before the result is looked at, so a failed call does not
                           // leave the loading dialog on the screen.
                           NetLoadingDialog::CloseDialog();
                           if (!success) {
                             // The service could not be reached: say so, as the account
                             // dialogs do.
                             if (why == NetClient::Failure::Transport) WebPayManager::ShowNoNetwork();
                             return;
                           }
                           engine::Debug::Log("PayMethodDialog--- 成功获取H5链接");
                           // A link that carries a query already gets the flag as one more pair.
                           const char* join = resp.link.find('?') == std::string::npos ? "?" : "&";
                           // A link ending in "?id=7" becomes "?id=7&webpane=1"; one without a
                           // query gets "?webpane=1".
                           WebPayViewDialog::OpenDialog({std::any(resp.link + join + "webpane=1")});
                         });
}

// The page reports first and confirms afterwards, and the last report wins: "pay_failed",
// "pay_success", "pay_confirm" asks for the rewards. A confirmation with nothing reported asks for
// none.
void PaymentComponentDialog::H5PayBack(const std::string& result) {
  if (result == "pay_failed") {
    _payStatue = 2;
  } else if (result == "pay_success") {
    _payStatue = 1;
  } else if (result == "pay_confirm") {
    if (_payStatue == 2) {
      engine::Debug::Log("Pay Failed");
    } else if (_payStatue == 1) {
      engine::Debug::Log("点击确定");
      // The page's word credits nothing by itself; the gold comes from the orders the reward
      // service lists and the claim that follows.
      if (WebPayManager* manager = WebPayManager::Instance()) manager->RequestRewardList();
    }
    OnClose();
  }
}

void PaymentComponentDialog::OnClose() {
  _curData.reset();
  LoadingDialog::OnClose();
}

}  // namespace payment
