#pragma once
// LoadingDialog: the base of the account and payment dialogs: an SDialog whose content can be
// laid out full screen, and whose exit hook does nothing.
#include <string>

#include "framework/s_dialog_manager.h"

namespace UserLogin {

class LoadingDialog : public Master::SDialog {
 public:
  void OnExit() override {}

 protected:
  void SetContentFullWith(const std::string& pkgName, const std::string& resName) {
    SetContentWith(pkgName, resName, FixMode::Full);
  }
  void SetContentCenterWith(const std::string& pkgName, const std::string& resName) {
    SetContentWith(pkgName, resName, FixMode::Center);
  }
};

// A LoadingDialog with the static opening of SDialogX (LoginDialog::OpenDialog()).
template <class T>
class LoadingDialogX : public LoadingDialog {
 public:
  static T* OpenDialog(std::vector<std::any> args = {}) {
    return Master::SDialogManager::instance().OpenDialog<T>(std::move(args));
  }
  static bool isShowing() { return Master::SDialogManager::instance().HasDialog<T>(); }
  static void CloseDialog() { Master::SDialogManager::instance().CloseDialog<T>(); }
};

}  // namespace UserLogin
