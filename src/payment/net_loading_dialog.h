#pragma once
// NetLoadingDialog: the spinner shown while the payment configuration or a payment link is
// fetched. No buttons; opened and closed through the dialog manager (OpenDialog /
// CloseDialog) by the web pay manager and the payment component dialog.
#include "account/dialogs/loading_dialog.h"

namespace payment {

class NetLoadingDialog : public UserLogin::LoadingDialogX<NetLoadingDialog> {
 public:
  static constexpr const char* kPackage = "UserLogin";
  static constexpr const char* kComponent = "NetLoading";

  void OnInit() override;
  // Plays the content's transition "t0" (the turning ring).
  void OnEnter() override;
  void InitTouchListener() override {}
};

}  // namespace payment
