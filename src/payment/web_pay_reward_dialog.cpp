/*
 * Shows the goods of one id for two seconds and then closes; it only displays, and no gold is
 * added here. InitData has to store the id before OnEnter looks it up in the manager's goods
 * table. The timer started there ends in RewardItem.
 */
#include "payment/web_pay_reward_dialog.h"

#include "framework/util.h"
#include "ui/controller.h"
#include "ui/gcomponent.h"
#include "ui/gloader.h"
#include "ui/gtween.h"

namespace payment {

std::string WebPayRewardDialog::RewardText(int32_t rewardCount) {
  // Tested before formatting, because -1 marks an unlimited reward and would otherwise be shown as
  // a number.
  if (rewardCount == -1) return "+∞";
  return "+" + Master::Util::ToThousandsString(rewardCount);
}

void WebPayRewardDialog::InitData(std::span<const std::any> args) {
  _goodsId = TryGetArgs<int32_t>(args, 0, 0);
}

void WebPayRewardDialog::OnInit() {
  SetContentWith(kPackage, kComponent, FixMode::Center);
}

void WebPayRewardDialog::OnEnter() {
  // Cleared on each entry, or a dialog shown again could not close itself.
  _isRewarded = false;
  ui::GComponent* content = contentPane();
  if (!content) return;
  if (ui::Controller* c = content->GetController("icon")) c->SetSelectedPage("hf");
  WebPayManager* manager = WebPayManager::Instance();
  _goodItem = manager ? manager->GetGoodsItem(_goodsId) : std::nullopt;
  _icon = dynamic_cast<ui::GLoader*>(content->GetChild("icon"));
  if (_goodItem) {
    if (_icon) _icon->SetURL(_goodItem->iconUrl);
    const std::string reward = RewardText(_goodItem->rewardCount);
    if (ui::GObject* r1 = content->GetChild("reward1")) r1->SetText(reward);
    if (ui::GObject* r2 = content->GetChild("reward2")) r2->SetText(reward);
  }
  if (ui::GObject* claim = content->GetChild("btnClaim")) claim->SetVisible(false);
  // The timer holds the dialog weakly, so it neither keeps it alive nor calls into a destroyed
  // one.
  std::weak_ptr<ui::GObject> weak = weak_from_this();
  ui::GTween::DelayedCall(2.0f).SetTarget(_contentPane).OnComplete([weak](ui::GTweener&) {
    if (auto self = weak.lock()) static_cast<WebPayRewardDialog*>(self.get())->RewardItem();
  });
}

void WebPayRewardDialog::RewardItem() {
  if (_isRewarded) return;
  _isRewarded = true;
  Close();
}

}  // namespace payment
