/*
 * Shows and hides a banner through SetVisible, which skips repeated requests and asks the filters
 * before showing. The first accepted show sends position, margins and event as JSON in one
 * load-and-show command; the visibility command follows it, and serves alone from then on.
 */
#include "sdk/ad/banner_ad.h"

#include <nlohmann/json.hpp>

#include "sdk/ad/ad_event.h"
#include "sdk/ad/sdk_ad.h"
#include "sdk/bridge/sdk_log.h"

namespace sdk::ad {

BannerAd::BannerAd(std::string name, int32_t positionId, bool isTop)
    : AdPosition(std::move(name), positionId), _isTop(isTop) {}

std::string BannerAd::LogTag() const {
  return "[BannerAd,name:" + Name + ",pId:" + std::to_string(PositionId) + "]";
}

// Only stores the values; they travel with the first show's command, so set them before it.
void BannerAd::setMargin(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  _marginLeft = left;
  _marginTop = top;
  _marginRight = right;
  _marginBottom = bottom;
}

// True means that a load was requested, not that an ad has arrived.
bool BannerAd::PreShow() {
  if (!CheckFilter4Load()) return false;
  LoadAd();
  return true;
}

void BannerAd::SetVisible(bool visible, AdEvent* adEvent) {
  if (visible == _hasVisible) {
    bridge::SdkLog::Log(false, LogTag(), "visible:", visible, ",hasVisible:", _hasVisible);
    return;
  }
  if (visible) {
    // A refusal leaves _hasVisible false, so the next SetVisible(true) asks the filters again.
    if (!CheckFilter4Show()) return;
    _hasVisible = true;
    AdEvent scratch;
    AdEvent& event = NamedEvent(adEvent, scratch);
    if (!_hasLoading) {
      nlohmann::ordered_json banner;
      banner["isTop"] = _isTop;
      banner["marginLeft"] = _marginLeft;
      banner["marginRight"] = _marginRight;
      banner["marginTop"] = _marginTop;
      banner["marginBottom"] = _marginBottom;
      banner["event"] = event.ToJson();
      _canCallBack = true;
      SdkAd::Load2ShowBanner(PositionId, banner.dump());
    }
    _hasLoading = true;
    // Needed for later shows too, since hiding lowers the flag and the block above is then
    // skipped.
    _canCallBack = true;
    SdkAd::SetBannerVisible(PositionId, true);
    return;
  }
  bridge::SdkLog::Log(false, LogTag(), "SetBannerVisible: false");
  SdkAd::SetBannerVisible(PositionId, false);
  _hasVisible = false;
  _canCallBack = false;
}

}  // namespace sdk::ad
