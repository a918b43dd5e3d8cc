#pragma once
// The four ad filters. The first three keep their memory in the preference store under their
// record key (flushed at once, so it survives restarts) and refresh their limit from the A/B
// value named by their A/B key before every ask; an absent A/B value keeps the current limit.
// Log lines go through the SDK log and begin with the asking position's log tag.
//
//   AdFilterCount       after a show, refuses the next `limit` attempts ("AdFilter_Count__"+name:
//                       refused attempts since the last show; -1 or absent: no show yet)
//   AdFilterFirstNoShow refuses the first `limit` attempts ("AdFilter_First__"+name: attempts)
//   AdFilterTime        refuses until `limit` seconds passed since the last show
//                       ("AdFilter_Time__"+name: decimal milliseconds since 1970 UTC, "0": never)
//   AdFilterVip         refuses while the game's predicate says the player holds no-ads rights
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "sdk/ad/i_ad_filter.h"

namespace sdk::ad {

// The VIP predicate: true while the player may not be shown ads.
using VipAction = std::function<bool()>;

class AdFilterCount : public IAdFilter {
 public:
  AdFilterCount(std::string name, std::string abKey, int32_t defaultIntervalCount,
                bool needResetEverDay);
  bool Filter(AdPosition& ad) override;
  void OnShow(AdPosition& ad) override;
  std::string GetRecordKey() const override { return _recordKey; }
  void Reset() override;

  int32_t _intervalCount;
  std::string _abKey;
  bool _needResetEverDay;

 private:
  std::string _recordKey;
};

class AdFilterFirstNoShow : public IAdFilter {
 public:
  AdFilterFirstNoShow(std::string name, std::string abKey, int32_t defaultNoShowTimes,
                      bool needResetEverDay);
  bool Filter(AdPosition& ad) override;
  void OnShow(AdPosition&) override {}
  std::string GetRecordKey() const override { return _recordKey; }
  void Reset() override;

  int32_t _firstNoShowTimes;
  std::string _abKey;
  bool _needResetEverDay;

 private:
  std::string _recordKey;
};

class AdFilterTime : public IAdFilter {
 public:
  // defaultTimeInterval in seconds.
  AdFilterTime(std::string name, std::string abKey, int32_t defaultTimeInterval,
               bool needResetEverDay);
  bool Filter(AdPosition& ad) override;
  void OnShow(AdPosition& ad) override;
  std::string GetRecordKey() const override { return _recordKey; }
  void Reset() override;

  int32_t _intervalTime;
  std::string _abKey;
  bool _needResetEverDay;

  // The device clock in milliseconds since 1970-01-01 UTC; tests replace it (null restores it).
  static void SetClockForTests(std::function<int64_t()> nowMillis);
  static int64_t NowMillis();

 private:
  std::string _recordKey;
};

class AdFilterVip : public IAdFilter {
 public:
  // The predicate is required: a null one throws std::invalid_argument.
  explicit AdFilterVip(VipAction isVip);
  bool Filter(AdPosition& ad) override;
  void OnShow(AdPosition&) override {}
  std::string GetRecordKey() const override { return "vip"; }
  void Reset() override {}

 private:
  VipAction _isVip;
};

}  // namespace sdk::ad
