/*
 * Runs an app-open ad in two steps: PreShow asks the filters, remembers the answer in _hasLoadOpen
 * and loads; CheckShow requests the show only if that answer was yes.
 */
#include "sdk/ad/open_ad.h"

#include "sdk/ad/ad_event.h"
#include "sdk/ad/sdk_ad.h"

namespace sdk::ad {

std::string OpenAd::LogTag() const {
  return "[OpenAd,name:" + Name + ",pId:" + std::to_string(PositionId) + "]";
}

bool OpenAd::PreShow() {
  if (CheckFilter4Show()) {
    _hasLoadOpen = true;
    LoadAd();
    return true;
  }
  // A refusal also cancels the permission left by an earlier accepted PreShow.
  _hasLoadOpen = false;
  return false;
}

bool OpenAd::CheckShow(std::function<void()> closeAction, AdEvent* adEvent) {
  // No filter is asked here; the answer of the last PreShow stands.
  if (!_hasLoadOpen) {
    _canCallBack = false;
    return false;
  }
  AdEvent scratch;
  AdEvent& event = NamedEvent(adEvent, scratch);
  _canCallBack = true;
  if (SdkAd::ShowOpenAd(PositionId, &event)) {
    _closeAction = std::move(closeAction);
    return true;
  }
  _canCallBack = false;
  return false;
}

void OpenAd::onAdClosed() {
  AdPosition::onAdClosed();
  auto close = std::move(_closeAction);
  _closeAction = nullptr;
  if (close) close();
}

}  // namespace sdk::ad
