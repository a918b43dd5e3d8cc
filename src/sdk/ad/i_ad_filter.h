#pragma once
// IAdFilter: decides whether an ad position may load or show an ad now. Positions ask their
// filters in order before a show and stop at the first refusal, tell every filter after each
// counted show, and reset them when a new day begins.
#include <string>

namespace sdk::ad {

class AdPosition;

class IAdFilter {
 public:
  virtual ~IAdFilter() = default;
  // True: allowed.
  virtual bool Filter(AdPosition& ad) = 0;
  virtual void OnShow(AdPosition& ad) = 0;
  virtual std::string GetRecordKey() const = 0;
  virtual void Reset() = 0;
};

}  // namespace sdk::ad
