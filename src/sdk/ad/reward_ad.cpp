/*
 * Offers and shows rewarded ads and runs the reward or fail callback when the matching event
 * arrives. Both ways of showing pass through PrepareShow, which names the event and raises
 * _canCallBack. No filter is asked here; callers have IsCanShow for that.
 */
#include "sdk/ad/reward_ad.h"

#include "sdk/ad/ad_event.h"
#include "sdk/ad/sdk_ad.h"

namespace sdk::ad {

std::string RewardAd::LogTag() const {
  return "[RewardAd,name:" + Name + ",pId:" + std::to_string(PositionId) + "]";
}

void RewardAd::PreShow(AdEvent* adEvent) {
  AdEvent scratch;
  AdEvent& event = NamedEvent(adEvent, scratch);
  SdkAd::AdPageShow(PositionId, &event);
  _hasPerShow = true;
  SdkAd::LoadRewardAd(PositionId);
}

void RewardAd::LoadRewardAd() { SdkAd::LoadRewardAd(PositionId); }

AdEvent& RewardAd::PrepareShow(AdEvent* adEvent, AdEvent& scratch) {
  AdEvent& event = NamedEvent(adEvent, scratch);
  // A click is reported once per offer: after one PreShow and two shows, only the first show sends
  // it.
  if (_hasPerShow) SdkAd::AdPageClick(PositionId, &event);
  _hasPerShow = false;
  _canCallBack = true;
  return event;
}

void RewardAd::ShowRewardAd(std::function<void()> rewardAction, std::function<void()> failAction,
                            AdEvent* adEvent) {
  AdEvent scratch;
  AdEvent& event = PrepareShow(adEvent, scratch);
  // The events are handled on the main thread after this returns, so the callbacks stored here
  // are always in place before the reward or failure arrives.
  if (SdkAd::ShowRewardAd(PositionId, &event)) {
    _rewardAction = std::move(rewardAction);
    _failAction = std::move(failAction);
  } else {
    _canCallBack = false;
  }
}

void RewardAd::Load2ShowRewardAd(std::function<void()> rewardAction,
                                 std::function<void()> failAction, AdEvent* adEvent) {
  AdEvent scratch;
  AdEvent& event = PrepareShow(adEvent, scratch);
  // This command returns no answer, so the callbacks are stored before it is sent, replacing those
  // of an earlier show.
  _rewardAction = std::move(rewardAction);
  _failAction = std::move(failAction);
  _canCallBack = true;
  SdkAd::Load2ShowRewardAd(PositionId, &event);
}

int32_t RewardAd::GetRewardAdTimes() { return SdkAd::GetRewardAdTimes(); }

void RewardAd::onAdReward() {
  AdPosition::onAdReward();
  auto reward = std::move(_rewardAction);
  _rewardAction = nullptr;
  // Dropping the fail action too means that a failure after the reward runs neither callback. A
  // repeated reward event finds nothing to run, though listeners are told again.
  _failAction = nullptr;
  if (reward) reward();
}

void RewardAd::onAdFailed() {
  AdPosition::onAdFailed();
  auto fail = std::move(_failAction);
  _rewardAction = nullptr;
  _failAction = nullptr;
  if (fail) fail();
}

}  // namespace sdk::ad
