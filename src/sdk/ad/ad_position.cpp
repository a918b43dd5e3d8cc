/*
 * Turns bridge events into listener calls, virtual hooks and a stored daily show count. The
 * callback registered by the constructor compares ids on whatever thread it is called on and
 * queues matching keys for the main thread. There HandleEvent finds the key in a table, tells the
 * listeners and then runs the hook. A show event ends in OnFilterShow, which informs the same
 * filters that CheckFilter4Show asks before the next show.
 */
#include "sdk/ad/ad_position.h"

#include <algorithm>

#include "engine/prefs_store.h"
#include "sdk/ad/ad_event.h"
#include "sdk/ad/ad_filters.h"
#include "sdk/ad/sdk_ad.h"
#include "sdk/bridge/key_compare.h"
#include "sdk/bridge/sdk_const.h"
#include "sdk/loom.h"
#include "sdk/sdk.h"

namespace sdk::ad {

using bridge::EqualsIgnoreCase;
using bridge::SdkConst;
using engine::PlayerPrefs;

// The key is built from Name, not from the parameter, which has been moved from by then; this
// relies on Name being declared before _key.
AdPosition::AdPosition(std::string name, int32_t positionId)
    : PositionId(positionId),
      Name(std::move(name)),
      _key("Daily_Count_" + Name),
      _self(std::make_shared<AdPosition*>(this)) {
  _dailyCount = PlayerPrefs::GetInt(_key, 0);
  std::weak_ptr<AdPosition*> weak = _self;
  // The id is captured by value, so the callback never touches the position itself, which may be
  // gone by then.
  const int32_t id = PositionId;
  _onAction = [weak, id](const std::string& key, int32_t position, const std::string&) {
    // Any thread: compare the id and hand the rest to the main thread.
    if (position != id) return;
    Loom::QueueOnMainThread([weak, key] {
      if (auto self = weak.lock()) (*self)->HandleEvent(key);
    });
  };
  // Registered last, when the count and _self are ready for an event that arrives at once.
  Sdk::addAction(_onAction);
}

AdPosition::~AdPosition() {
  Sdk::removeAction(_onAction);
}

void AdPosition::HandleEvent(const std::string& key) {
  struct Row {
    std::string_view key;
    bool needsCallBack;
    std::optional<AdType> told;
    // A pointer to a virtual method still dispatches virtually, so the closed row runs
    // FullAd::onAdClosed on a FullAd.
    void (AdPosition::*then)();
    bool endsWaiting;
  };
  static const Row kRows[] = {
      {SdkConst::AD_ON_AD_LOADED, false, std::nullopt, &AdPosition::onAdLoaded, false},
      {SdkConst::AD_ON_AD_FAILED, true, AdType::AdFail, &AdPosition::onAdFailed, true},
      {SdkConst::AD_ON_AD_EXPANDED, false, std::nullopt, &AdPosition::onAdExpanded, false},
      {SdkConst::AD_ON_AD_COLLAPSED, false, std::nullopt, &AdPosition::onAdCollapsed, false},
      {SdkConst::AD_ON_AD_VIDEO_STARTED, true, std::nullopt, &AdPosition::onAdVideoStarted, false},
      {SdkConst::AD_ON_AD_VIDEO_COMPLETE, true, std::nullopt, &AdPosition::onAdVideoComplete,
       false},
      {SdkConst::AD_ON_AD_SHOW, true, AdType::AdShow, &AdPosition::onAdShow, false},
      {SdkConst::AD_ON_AD_CLICKED, true, AdType::AdClick, &AdPosition::onAdClicked, false},
      {SdkConst::AD_ON_AD_CLOSED, true, AdType::AdClose, &AdPosition::onAdClosed, true},
      {SdkConst::AD_ON_AD_REWARD_VERIFY, true, AdType::AdReward, &AdPosition::onAdReward, false},
  };
  for (const Row& row : kRows) {
    if (!EqualsIgnoreCase(key, row.key)) continue;
    if (row.needsCallBack && !_canCallBack) return;
    // Listeners hear of the event before the hook runs: with a daily count of 2, a listener told
    // AdShow still reads 2, and onAdShow then makes it 3.
    if (row.told) Tell(*row.told);
    (this->*row.then)();
    if (row.endsWaiting) _canCallBack = false;
    return;
  }
}

void AdPosition::Tell(AdType type) {
  // A listener removed during the round is still called in it; one added waits for the next event.
  const std::vector<AdAction> listeners = _adActions;  // a listener may change the list
  for (const auto& listener : listeners) listener(PositionId, type);
}

void AdPosition::LoadAd() { SdkAd::LoadAd(PositionId); }

bool AdPosition::HadCache() { return SdkAd::HadCache(PositionId); }

void AdPosition::AddAdFilter(std::vector<std::shared_ptr<IAdFilter>> filters) {
  if (!_adFilters) _adFilters.emplace();
  for (auto& f : filters) {
    // Null filters are dropped here, which lets the loops below dereference without a check.
    if (f) _adFilters->push_back(std::move(f));
  }
}

bool AdPosition::CheckFilter4Load() { return true; }

bool AdPosition::CheckFilter4Show() {
  if (!_adFilters) return true;
  for (const auto& filter : *_adFilters) {
    // Filters behind the refusing one are not asked, so the order of the list decides which of
    // them see the attempt.
    if (!filter->Filter(*this)) return false;
  }
  return true;
}

bool AdPosition::CheckVipFilters() {
  if (!_adFilters) return true;
  for (const auto& filter : *_adFilters) {
    // Filters of other kinds are skipped unasked, so a load check does not reach them as an
    // attempt.
    if (dynamic_cast<AdFilterVip*>(filter.get()) && !filter->Filter(*this)) return false;
  }
  return true;
}

void AdPosition::AddAdListener(const AdAction& action) {
  if (action) _adActions.push_back(action);
}

void AdPosition::RemoveAdListener(const AdAction& action) {
  // Removes the first equal entry only: a listener added twice needs two removals.
  auto it = std::find(_adActions.begin(), _adActions.end(), action);
  if (it != _adActions.end()) _adActions.erase(it);
}

void AdPosition::OnNewDay() {
  _dailyCount = 0;
  PlayerPrefs::SetInt(_key, 0);
  if (_adFilters) {
    for (const auto& filter : *_adFilters) filter->Reset();
  }
}

void AdPosition::onAdShow() { OnFilterShow(); }

void AdPosition::OnFilterShow() {
  _dailyCount += 1;
  PlayerPrefs::SetInt(_key, _dailyCount);
  if (_adFilters) {
    for (const auto& filter : *_adFilters) filter->OnShow(*this);
  }
}

// The result refers to the caller's event, which is modified, or to scratch, so scratch must
// outlive its use.
AdEvent& AdPosition::NamedEvent(AdEvent* adEvent, AdEvent& scratch) const {
  AdEvent& event = adEvent ? *adEvent : scratch;
  event.Put(std::string(AdEvent::ExtKey1), Name);
  return event;
}

}  // namespace sdk::ad
