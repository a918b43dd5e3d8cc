#pragma once
// WebPayRewardDialog: shows the goods a direct payment granted ("内购奖励"), opened with one
// argument, a goods id (int32_t), and closes itself 2 seconds later (RewardItem).
#include <cstdint>
#include <optional>

#include "framework/s_dialog_manager.h"
#include "payment/web_pay_manager.h"

namespace ui {
class GLoader;
}

namespace payment {

class WebPayRewardDialog : public Master::SDialogX<WebPayRewardDialog> {
 public:
  static constexpr const char* kPackage = "UserLogin";
  static constexpr const char* kComponent = "内购奖励";

  int32_t _goodsId = 0;
  bool _isRewarded = false;
  std::optional<WebPayManager::ShopGoodItem> _goodItem;
  ui::GLoader* _icon = nullptr;

  bool useContentAnimation() const override { return true; }
  void InitData(std::span<const std::any> args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override {}
  // Closes the dialog the first time; later calls do nothing.
  void RewardItem();

  // "+∞" for an unlimited reward, else "+" and the count with thousands separators.
  static std::string RewardText(int32_t rewardCount);
};

}  // namespace payment
