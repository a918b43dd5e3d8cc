#pragma once
// The small account dialogs: the no-network notice, the waiting indicator, the refused
// sign-in, the account page with sign-out, and a bare test page.
#include <functional>
#include <string>

#include "account/dialogs/loading_dialog.h"

namespace UserLogin {

class NoNetWorkDialog : public LoadingDialogX<NoNetWorkDialog> {
 public:
  static constexpr const char* kComponent = "无网络界面";
  void InitData(std::span<const std::any> args) override;
  void OnInit() override;
  void OnEnter() override {}
  void InitTouchListener() override;

  std::function<void()> _callback;

 private:
  void Dismiss();
};

// Opened directly by LoginUIManager::ShowRequestingTips, never through the dialog manager.
class LoginRequesting : public LoadingDialog {
 public:
  static constexpr const char* kComponent = "请求中提示";
  bool useContentAnimation() const override { return true; }
  void OnInit() override;
  void OnEnter() override {}
  void InitTouchListener() override {}
};

class LoginRejectDialog : public LoadingDialogX<LoginRejectDialog> {
 public:
  static constexpr const char* kComponent = "拒绝登陆";
  void OnInit() override;
  void OnEnter() override {}
  void InitTouchListener() override;

  std::function<void()> closeAction;
};

class LoginTestDialog : public LoadingDialogX<LoginTestDialog> {
 public:
  static constexpr const char* kComponent = "登出界面";
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;
  // A token shown with all but its first and last four characters hidden.
  static std::string MaskToken(const std::string& token);
};

class TestDialo : public LoadingDialogX<TestDialo> {
 public:
  static constexpr const char* kComponent = "测试页";
  void OnInit() override;
  void OnEnter() override {}
  void InitTouchListener() override;
};

}  // namespace UserLogin
