/*
 * Translates ad operations into SDK commands, by three routes: Sdk::Do for commands without an
 * answer, Sdk::Is for yes-or-no questions and Sdk::GetInt for counts. It keeps no state;
 * permission checks and callbacks stay with the ad positions.
 */
#include "sdk/ad/sdk_ad.h"

#include "sdk/bridge/sdk_const.h"
#include "sdk/sdk.h"

namespace sdk::ad {

using bridge::SdkConst;

namespace {

// Makes an owning string, since a string_view does not convert to std::string implicitly.
std::string K(std::string_view key) { return std::string(key); }

}  // namespace

// Commands with no flag or payload of their own pass false and an empty string in those places.
void SdkAd::LoadAd(int32_t position) { Sdk::Do(K(SdkConst::AD_LOAD_AD), position, false, ""); }
void SdkAd::LoadRewardAd(int32_t position) {
  Sdk::Do(K(SdkConst::AD_LOAD_REWARD_AD), position, false, "");
}
void SdkAd::Load2ShowRewardAd(int32_t position, const AdEvent* adEvent) {
  Sdk::Do(K(SdkConst::AD_LOAD_2_SHOW_REWARD), position, false, Expand::CheckToJson(adEvent));
}
// The JSON is sent as given; BannerAd builds it with the event already inside.
void SdkAd::Load2ShowBanner(int32_t position, const std::string& stringJson) {
  Sdk::Do(K(SdkConst::AD_LOAD_2_SHOW_BANNER), position, false, stringJson);
}
void SdkAd::Load2ShowNative(int32_t position, const std::string& stringJson) {
  Sdk::Do(K(SdkConst::AD_LOAD_2_SHOW_NATIVE), position, false, stringJson);
}
// FullAd takes true to mean that the show is under way and keeps its close action; on false it
// stops waiting for events.
bool SdkAd::ShowOrLoadAd(int32_t position, const AdEvent* adEvent) {
  return Sdk::Is(K(SdkConst::AD_SHOW_OR_LOAD_AD), position, Expand::CheckToJson(adEvent));
}
bool SdkAd::ShowOpenAd(int32_t position, const AdEvent* adEvent) {
  return Sdk::Is(K(SdkConst::AD_SHOW_OPEN_AD), position, Expand::CheckToJson(adEvent));
}
bool SdkAd::ShowAd(int32_t position, const AdEvent* adEvent) const {
  return Sdk::Is(K(SdkConst::AD_SHOW_AD), position, Expand::CheckToJson(adEvent));
}
bool SdkAd::ShowRewardAd(int32_t position, const AdEvent* adEvent) {
  return Sdk::Is(K(SdkConst::AD_SHOW_REWARD_AD), position, Expand::CheckToJson(adEvent));
}
// Here the boolean argument carries the wanted visibility.
void SdkAd::SetBannerVisible(int32_t position, bool isVisible) {
  Sdk::Do(K(SdkConst::AD_BANNER_VISIBLE), position, isVisible, "");
}
void SdkAd::SetNativteVisible(int32_t position, bool isVisible) {
  Sdk::Do(K(SdkConst::AD_NATIVE_VISIBLE), position, isVisible, "");
}
void SdkAd::UpdateNativeXyWh(int32_t position, const std::string& stringJson) {
  Sdk::Do(K(SdkConst::AD_NATIVE_UPDATE_XY_WH), position, false, stringJson);
}
void SdkAd::CloseAd(int32_t position, const std::string& stringJson) {
  Sdk::Do(K(SdkConst::AD_CLOSE_AD), position, false, stringJson);
}
bool SdkAd::HadCache(int32_t position) { return Sdk::Is(K(SdkConst::AD_HAD_CACHE), position, ""); }
bool SdkAd::IsNativeAdFillView(int32_t position) {
  return Sdk::Is(K(SdkConst::AD_NATIVE_AD_IS_FILL_VIEW), position, "");
}
// Sent by FullAd and RewardAd when an offer is made; the click below is sent by RewardAd when a
// show follows that offer.
void SdkAd::AdPageShow(int32_t position, const AdEvent* adEvent) {
  Sdk::Do(K(SdkConst::AD_AD_PAGE_SHOW), position, false, Expand::CheckToJson(adEvent));
}
void SdkAd::AdPageClick(int32_t position, const AdEvent* adEvent) {
  Sdk::Do(K(SdkConst::AD_AD_PAGE_CLICK), position, false, Expand::CheckToJson(adEvent));
}
// The arguments are fixed, so the answer cannot depend on which position asks.
int32_t SdkAd::GetFullAdTimes() { return Sdk::GetInt(K(SdkConst::AD_FULL_AD_TIMES), 0, ""); }
int32_t SdkAd::GetRewardAdTimes() { return Sdk::GetInt(K(SdkConst::AD_REWARD_AD_TIMES), 0, ""); }

}  // namespace sdk::ad
