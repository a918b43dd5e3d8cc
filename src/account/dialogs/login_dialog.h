#pragma once
// LoginDialog: sign-in with e-mail and password, pre-filled from the remembered account,
// with the ways on to registration and to the forgotten password.
#include "account/dialogs/loading_dialog.h"
#include "account/dialogs/login_input_item.h"

namespace UserLogin {

class LoginDialog : public LoadingDialogX<LoginDialog> {
 public:
  static constexpr const char* kComponent = "登录界面";

  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;

  void Login();
  // Marks the given fields wrong (the service refused the e-mail or the password: 12).
  void ShowTagErrorState(InputFormatErrorTag tag) { inputItem.ShowTagErrorState(tag); }
  void OnLoginSuccessful();

  LoginInputItem inputItem;
};

// Shared by the dialogs: a service error with a message is shown behind its prefix as a tip;
// without one the network counts as lost and the no-network dialog opens.
void ShowAccountError(const std::string& prefix, const std::string& message);

}  // namespace UserLogin
