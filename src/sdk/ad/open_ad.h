#pragma once
// OpenAd: an app-open ad position. It shows only after a load it started itself (PreShow); every
// filter is consulted for loads and shows alike. The close callback runs once on close.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ad/ad_position.h"

namespace sdk::ad {

class OpenAd : public AdPosition {
 public:
  OpenAd(std::string name, int32_t positionId) : AdPosition(std::move(name), positionId) {}

  std::string LogTag() const override;
  OpenAd& AddAdFilter(std::vector<std::shared_ptr<IAdFilter>> filters) {
    AdPosition::AddAdFilter(std::move(filters));
    return *this;
  }
  bool CheckFilter4Load() override { return CheckFilter4Show(); }
  bool PreShow();
  bool CheckShow(std::function<void()> closeAction, AdEvent* adEvent = nullptr);

  bool _hasLoadOpen = false;
  std::function<void()> _closeAction;

 protected:
  void onAdClosed() override;
};

}  // namespace sdk::ad
