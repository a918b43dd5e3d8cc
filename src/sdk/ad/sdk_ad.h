#pragma once
// SdkAd: each ad operation as one ad command for one ad position (the id travels as intValue);
// operations taking an event send Expand::CheckToJson of it. The ad positions are the callers.
#include <cstdint>
#include <string>

#include "sdk/ad/ad_event.h"

namespace sdk::ad {

class SdkAd {
 public:
  static void LoadAd(int32_t position);
  static void LoadRewardAd(int32_t position);
  static void Load2ShowRewardAd(int32_t position, const AdEvent* adEvent);
  static void Load2ShowBanner(int32_t position, const std::string& stringJson);
  static void Load2ShowNative(int32_t position, const std::string& stringJson);
  static bool ShowOrLoadAd(int32_t position, const AdEvent* adEvent);
  static bool ShowOpenAd(int32_t position, const AdEvent* adEvent);
  // The one operation of an instance (the instance carries no state).
  bool ShowAd(int32_t position, const AdEvent* adEvent) const;
  static bool ShowRewardAd(int32_t position, const AdEvent* adEvent);
  static void SetBannerVisible(int32_t position, bool isVisible);
  static void SetNativteVisible(int32_t position, bool isVisible);
  static void UpdateNativeXyWh(int32_t position, const std::string& stringJson);
  static void CloseAd(int32_t position, const std::string& stringJson);
  static bool HadCache(int32_t position);
  static bool IsNativeAdFillView(int32_t position);
  static void AdPageShow(int32_t position, const AdEvent* adEvent);
  static void AdPageClick(int32_t position, const AdEvent* adEvent);
  static int32_t GetFullAdTimes();
  static int32_t GetRewardAdTimes();
};

}  // namespace sdk::ad
