#pragma once
// BannerAd: a banner position. Its load-and-show command goes out once (the first show); later
// shows and hides only toggle visibility. Loads consult only the VIP filters.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ad/ad_position.h"

namespace sdk::ad {

class BannerAd : public AdPosition {
 public:
  BannerAd(std::string name, int32_t positionId, bool isTop);

  std::string LogTag() const override;
  BannerAd& AddAdFilter(std::vector<std::shared_ptr<IAdFilter>> filters) {
    AdPosition::AddAdFilter(std::move(filters));
    return *this;
  }
  // Note the argument order: left, top, right, bottom.
  void setMargin(int32_t left, int32_t top, int32_t right, int32_t bottom);
  bool PreShow();
  bool CheckFilter4Load() override { return CheckVipFilters(); }
  void SetVisible(bool visible, AdEvent* adEvent = nullptr);
  bool HasVisible() const { return _hasVisible; }

  bool _hasLoading = false;
  bool _hasVisible = false;
  bool _isTop;
  int32_t _marginLeft = 0;
  int32_t _marginRight = 0;
  int32_t _marginTop = 0;
  int32_t _marginBottom = 0;
};

}  // namespace sdk::ad
