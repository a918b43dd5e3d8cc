#pragma once
// NativeAd: a native ad view. Its rectangle is sent only when it changed (the first time always).
// Loads consult only the VIP filters.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ad/ad_position.h"

namespace sdk::ad {

class NativeAd : public AdPosition {
 public:
  NativeAd(std::string name, int32_t positionId) : AdPosition(std::move(name), positionId) {}

  std::string LogTag() const override;
  NativeAd& AddAdFilter(std::vector<std::shared_ptr<IAdFilter>> filters) {
    AdPosition::AddAdFilter(std::move(filters));
    return *this;
  }
  void updateXyWh(int32_t x, int32_t y, int32_t w, int32_t h);
  // Sends the rectangle when it changed since last sent.
  void updataXyWh();
  bool PreShow();
  bool CheckFilter4Load() override { return CheckVipFilters(); }
  void SetVisible(bool visible);
  void Load2Show(AdEvent* adEvent = nullptr);
  void CloseAd();
  bool HasVisible() const { return _hasVisible; }
  bool IsFillView();

  bool _hasVisible = false;
  int32_t _x = 0;
  int32_t _y = 0;
  int32_t _w = 0;
  int32_t _h = 0;
  bool _change = true;
};

}  // namespace sdk::ad
