/*
 * Runs an interstitial from offer to close: PreShow reports the offer and loads, CheckShow asks
 * the filters and requests the show, and onAdClosed runs the stored close action.
 */
#include "sdk/ad/full_ad.h"

#include "sdk/ad/ad_event.h"
#include "sdk/ad/sdk_ad.h"

namespace sdk::ad {

std::string FullAd::LogTag() const {
  return "[FullAd,name:" + Name + ",pId:" + std::to_string(PositionId) + "]";
}

bool FullAd::PreShow(AdEvent* adEvent) {
  AdEvent scratch;
  AdEvent& event = NamedEvent(adEvent, scratch);
  // Reported before the VIP check, so the offer counts even when no load follows.
  SdkAd::AdPageShow(PositionId, &event);
  if (!CheckFilter4Load()) return false;
  LoadAd();
  return true;
}

bool FullAd::CheckShow(std::function<void()> closeAction, AdEvent* adEvent) {
  if (!CheckFilter4Show()) {
    _canCallBack = false;
    return false;
  }
  AdEvent scratch;
  AdEvent& event = NamedEvent(adEvent, scratch);
  // Raised before the request so that no event of this show finds it down; a false answer lowers
  // it again.
  _canCallBack = true;
  if (SdkAd::ShowOrLoadAd(PositionId, &event)) {
    _closeAction = std::move(closeAction);
    return true;
  }
  _canCallBack = false;
  return false;
}

int32_t FullAd::GetFullAdTimes() { return SdkAd::GetFullAdTimes(); }

void FullAd::onAdClosed() {
  AdPosition::onAdClosed();
  // Emptied before the call, so one close action cannot run twice. The explicit null is needed
  // because a moved-from std::function has unspecified content.
  auto close = std::move(_closeAction);
  _closeAction = nullptr;
  if (close) close();
}

}  // namespace sdk::ad
