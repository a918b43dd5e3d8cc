#pragma once
// Where the toast tips come from and where they sit.
namespace Master {

struct TipsConst {
  static constexpr const char* UiPkg = "Common";
  static constexpr const char* UiName = "新通用提示";
  static constexpr const char* TipsPath = "ui://Common/新通用提示";
  static constexpr float TipsHeightPercent = 0.5f;
};

}  // namespace Master
