/*
 * Keeps a native ad view's rectangle and visibility and sends changes to the SDK. updateXyWh
 * stores a rectangle and updataXyWh sends it if _change is up; SetVisible also calls the latter,
 * so a rectangle never sent goes out with the first show.
 */
#include "sdk/ad/native_ad.h"

#include <nlohmann/json.hpp>

#include "sdk/ad/ad_event.h"
#include "sdk/ad/sdk_ad.h"
#include "sdk/bridge/sdk_log.h"

namespace sdk::ad {

std::string NativeAd::LogTag() const {
  return "[NativeAd,name:" + Name + ",pId:" + std::to_string(PositionId) + "]";
}

void NativeAd::updateXyWh(int32_t x, int32_t y, int32_t w, int32_t h) {
  // The flag is only raised here, never lowered. It starts true, so a first call with 0,0,0,0 is
  // sent although it equals the defaults; repeating it sends nothing, while 0,0,320,50 is sent
  // again.
  if (x != _x || y != _y || w != _w || h != _h) _change = true;
  _x = x;
  _y = y;
  _w = w;
  _h = h;
  updataXyWh();
}

void NativeAd::updataXyWh() {
  if (!_change) return;
  _change = false;
  nlohmann::ordered_json rect;
  rect["x"] = _x;
  rect["y"] = _y;
  rect["w"] = _w;
  rect["h"] = _h;
  SdkAd::UpdateNativeXyWh(PositionId, rect.dump());
}

bool NativeAd::PreShow() {
  if (!CheckFilter4Load()) return false;
  LoadAd();
  return true;
}

void NativeAd::SetVisible(bool visible) {
  if (visible == _hasVisible) {
    bridge::SdkLog::Log(false, LogTag(), "visible:", visible, ",hasVisible:", _hasVisible);
    return;
  }
  if (visible) {
    if (!CheckFilter4Show()) return;
    _hasVisible = true;
    _canCallBack = true;
    SdkAd::SetNativteVisible(PositionId, true);
    updataXyWh();
    return;
  }
  bridge::SdkLog::Log(false, LogTag(), "SetNativteVisible: false");
  SdkAd::SetNativteVisible(PositionId, false);
  _hasVisible = false;
  _canCallBack = false;
}

void NativeAd::Load2Show(AdEvent* adEvent) {
  AdEvent scratch;
  AdEvent& event = NamedEvent(adEvent, scratch);
  // The load command goes out without asking a filter; SetVisible then asks them all, unless the
  // view already counts as visible.
  SdkAd::Load2ShowNative(PositionId, event.ToString());
  SetVisible(true);
}

// Leaves _canCallBack alone, so a closed event that follows can still get through.
void NativeAd::CloseAd() { SdkAd::CloseAd(PositionId, ""); }

bool NativeAd::IsFillView() { return SdkAd::IsNativeAdFillView(PositionId); }

}  // namespace sdk::ad
