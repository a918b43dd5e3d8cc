#pragma once
// The forgotten-password path: ForgotPasswordDialog asks the service to mail a secure code,
// ResetPasswordDialog sets a new password with that code.
#include <string>

#include "account/dialogs/loading_dialog.h"
#include "account/dialogs/login_input_item.h"

namespace UserLogin {

class ForgotPasswordDialog : public LoadingDialogX<ForgotPasswordDialog> {
 public:
  static constexpr const char* kComponent = "找回密码界面";
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;
  void Confirm();

  LoginInputItem inputItem;
};

class ResetPasswordDialog : public LoadingDialogX<ResetPasswordDialog> {
 public:
  static constexpr const char* kComponent = "重置密码界面";
  static constexpr int32_t kCodeWrongSecureCode = 1002201;
  void InitData(std::span<const std::any> args) override;
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;
  void Confirm();

  LoginInputItem inputItem;
  std::string _email;
};

}  // namespace UserLogin
