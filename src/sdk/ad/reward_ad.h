#pragma once
// RewardAd: a rewarded-ad position. The reward callback runs once on the reward event, the fail
// callback on a failure; both are then cleared. A rewarded ad closed without a reward calls
// neither; they stay stored until the next show replaces them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ad/ad_position.h"

namespace sdk::ad {

class RewardAd : public AdPosition {
 public:
  RewardAd(std::string name, int32_t positionId) : AdPosition(std::move(name), positionId) {}

  std::string LogTag() const override;
  RewardAd& AddAdFilter(std::vector<std::shared_ptr<IAdFilter>> filters) {
    AdPosition::AddAdFilter(std::move(filters));
    return *this;
  }
  bool IsCanShow() { return CheckFilter4Show(); }
  // Marks that the offer was put before the player and starts loading.
  void PreShow(AdEvent* adEvent = nullptr);
  void LoadRewardAd();
  void ShowRewardAd(std::function<void()> rewardAction, std::function<void()> failAction,
                    AdEvent* adEvent = nullptr);
  void Load2ShowRewardAd(std::function<void()> rewardAction, std::function<void()> failAction,
                         AdEvent* adEvent = nullptr);
  static int32_t GetRewardAdTimes();

  bool _hasPerShow = false;
  std::function<void()> _rewardAction;
  std::function<void()> _failAction;

 protected:
  void onAdReward() override;
  void onAdFailed() override;

 private:
  AdEvent& PrepareShow(AdEvent* adEvent, AdEvent& scratch);
};

}  // namespace sdk::ad
