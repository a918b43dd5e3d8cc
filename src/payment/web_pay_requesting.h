#pragma once
// WebPayRequesting: the web pay manager's waiting indicator (ShowRequestingTips /
// HideRequestingTips), the package component "请求中提示" of "Common". No buttons.
#include "framework/s_dialog_manager.h"

namespace payment {

class WebPayRequesting : public Master::SDialogX<WebPayRequesting> {
 public:
  static constexpr const char* kPackage = "Common";
  static constexpr const char* kComponent = "请求中提示";

  bool useContentAnimation() const override { return true; }
  void OnInit() override;
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override {}
};

}  // namespace payment
