#pragma once
// AdPosition: one place in the game where an ad of one kind may appear. It has an id that
// travels with every ad command and event, a name, a daily show count kept in the preference
// store ("Daily_Count_" + name), an ordered list of filters and a list of game listeners.
//
// The position listens to the bridge's global event stream: events with another position's id
// are ignored; the others are handed to the main thread (the main-thread queue) and handled
// there. Events that belong to a show (failed, video started/complete, show, clicked, closed,
// reward) are dropped unless the position is waiting for one (`_canCallBack`), which a show
// request raises and a closed or failed event, a refused show or hiding lowers.
//
// A position registers its bridge listener for as long as it lives; destroying it removes the
// listener and drops any of its events still queued. Main thread only, except the listener.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ad/ad_type.h"
#include "sdk/ad/i_ad_filter.h"
#include "sdk/bridge/sdk_action.h"

namespace sdk::ad {

class AdEvent;

class AdPosition {
 public:
  AdPosition(std::string name, int32_t positionId);
  virtual ~AdPosition();
  AdPosition(const AdPosition&) = delete;
  AdPosition& operator=(const AdPosition&) = delete;

  const int32_t PositionId;
  const std::string Name;

  // "[<Kind>,name:" + Name + ",pId:" + id + "]".
  virtual std::string LogTag() const = 0;

  void setCanCallBack(bool can) { _canCallBack = can; }
  bool canCallBack() const { return _canCallBack; }
  void LoadAd();
  bool HadCache();
  // Appends filters in order (creating the list on first use).
  void AddAdFilter(std::vector<std::shared_ptr<IAdFilter>> filters);
  virtual bool CheckFilter4Load();
  // Asks every filter in order, stopping at the first refusal.
  bool CheckFilter4Show();
  void AddAdListener(const AdAction& action);
  void RemoveAdListener(const AdAction& action);
  // Today's count back to 0 (stored), and every filter reset.
  void OnNewDay();

  int32_t dailyCount() const { return _dailyCount; }
  void setDailyCount(int32_t count) { _dailyCount = count; }
  const std::optional<std::vector<std::shared_ptr<IAdFilter>>>& AdFilters() const {
    return _adFilters;
  }

  // The preference key of the daily count.
  const std::string _key;

 protected:
  virtual void onAdLoaded() {}
  virtual void onAdFailed() {}
  virtual void onAdExpanded() {}
  virtual void onAdCollapsed() {}
  virtual void onAdVideoStarted() {}
  virtual void onAdVideoComplete() {}
  // Counts the show: the daily count grows (stored, not flushed) and each filter hears of it.
  virtual void onAdShow();
  virtual void onAdClicked() {}
  virtual void onAdClosed() {}
  virtual void onAdReward() {}

  void OnFilterShow();
  // True when every VIP filter of the list accepts (the load check of banner, native and
  // interstitial positions); no list: true.
  bool CheckVipFilters();
  // The event to send: the given one, or `scratch` when none is given; Name is put as ext_key1.
  AdEvent& NamedEvent(AdEvent* adEvent, AdEvent& scratch) const;

  bool _canCallBack = false;

 private:
  void HandleEvent(const std::string& key);
  void Tell(AdType type);

  int32_t _dailyCount = 0;
  std::optional<std::vector<std::shared_ptr<IAdFilter>>> _adFilters;
  bridge::SdkAction::OnAction _onAction;
  std::vector<AdAction> _adActions;
  // Lets queued event handling find out that the position is gone.
  std::shared_ptr<AdPosition*> _self;
};

}  // namespace sdk::ad
