#pragma once
// The registration path: RegisterDialog (e-mail, password, zip code and the terms), the
// e-mail confirmation asked before anything is sent, and the guide that invites a visitor to
// register before a purchase.
#include <functional>
#include <map>
#include <string>

#include "account/dialogs/loading_dialog.h"
#include "account/dialogs/login_input_item.h"

namespace UserLogin {

class RegisterDialog : public LoadingDialogX<RegisterDialog> {
 public:
  static constexpr const char* kComponent = "注册界面";
  static constexpr const char* kTestPassword = "12345678";
  using SuccessCallback = std::function<void(const std::map<std::string, std::string>&)>;

  void InitData(std::span<const std::any> args) override;
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;

  void SignUp();
  void SendRegister(const Net::LoginNetSendRegister& send);
  void RegisterSuccessful(const Net::LoginNetSendRegister& send);
  // Fills the form with a made-up account (the test button, shown while debug logging is on).
  void FillTestAccount();

  LoginInputItem inputItem;
  SuccessCallback _callback;
  bool _isInGame = false;
};

class RegisterEmailConfirmDialog : public LoadingDialogX<RegisterEmailConfirmDialog> {
 public:
  static constexpr const char* kComponent = "邮箱确认弹窗";
  using Callback = std::function<void(bool)>;

  void InitData(std::span<const std::any> args) override;
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;

  std::string _email;
  Callback _callback;

 private:
  void Answer(bool confirmed);
};

class RegisterGuideDialog : public LoadingDialogX<RegisterGuideDialog> {
 public:
  static constexpr const char* kComponent = "注册引导";
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;
};

}  // namespace UserLogin
