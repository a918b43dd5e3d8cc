#pragma once
// FullAd: an interstitial position. Loads consult only the VIP filters, shows every filter; the
// close callback runs once when the shown ad closes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ad/ad_position.h"

namespace sdk::ad {

class FullAd : public AdPosition {
 public:
  FullAd(std::string name, int32_t positionId) : AdPosition(std::move(name), positionId) {}

  std::string LogTag() const override;
  FullAd& AddAdFilter(std::vector<std::shared_ptr<IAdFilter>> filters) {
    AdPosition::AddAdFilter(std::move(filters));
    return *this;
  }
  bool CheckFilter4Load() override { return CheckVipFilters(); }
  // Marks the offer and, when the VIP filters allow, starts loading (true).
  bool PreShow(AdEvent* adEvent = nullptr);
  // True when an interstitial is being shown; its events follow.
  bool CheckShow(std::function<void()> closeAction, AdEvent* adEvent = nullptr);
  static int32_t GetFullAdTimes();

  std::function<void()> _closeAction;

 protected:
  void onAdClosed() override;
};

}  // namespace sdk::ad
