/*
 * Runs the two steps of recovering a password. The first dialog requests a mailed code and, on
 * success, hands the address to the second, which sends it back with the code and the new
 * password. Both check the form and then the network before sending, and both hold themselves
 * weakly in the answer handler, because a dialog can vanish while its request is under way.
 */
#include "account/dialogs/password_dialogs.h"

#include "account/dialogs/login_dialog.h"
#include "account/dialogs/notice_dialogs.h"
#include "framework/login_big_tips.h"
#include "sdk/sdk.h"

namespace UserLogin {

// ---------------- ForgotPasswordDialog ----------------

void ForgotPasswordDialog::OnInit() {
  SetContentCenterWith(LoginUIManager::kPackage, kComponent);
}

void ForgotPasswordDialog::OnEnter() {
  inputItem.Init(contentPane());
}

void ForgotPasswordDialog::InitTouchListener() {
  AddButtonClick("closeBtn", [this] {
    Close();
    LoginUIManager::OpenDialog<LoginDialog>();
  });
  AddButtonClick(
      "confirmBtn", [this] { Confirm(); }, 0.5f);
}

void ForgotPasswordDialog::Confirm() {
  // A malformed entry stops here, before the network test, so nothing is sent and no offline
  // notice opens.
  if (inputItem.CheckInputTextFormat() != InputFormatErrorTag::None) return;
  LoginClient* client = LoginUIManager::client();
  // A missing client is treated like a lost connection: the user gets the same notice and can
  // press confirm again.
  if (!sdk::Sdk::IsNetworkOk() || !client) {
    LoginUIManager::OpenDialog<NoNetWorkDialog>();
    return;
  }
  Net::LoginNetSendGetSecureCode send;
  send.email = inputItem.email();
  send.audit_name = client->MailAuditName();
  std::weak_ptr<ui::GObject> weak = weak_from_this();
  // The address is copied into the handler because the next dialog needs it even when this one no
  // longer exists.
  client->SendGetSecureCode(
      send, [weak, email = send.email](const Net::LoginNetResponseData<Net::LoginEmpty>& response) {
        if (!response.isSuccess()) {
          ShowAccountError("Error:", response.message);
          return;
        }
        if (auto self = std::static_pointer_cast<ForgotPasswordDialog>(weak.lock())) self->Close();
        Master::LoginBigTips::ShowTips(LoginUIManager::LanguageText("Send Secure Code Successful"));
        // Argument 0 is what ResetPasswordDialog::InitData reads into _email; std::any keeps the
        // exact type, so it has to be a std::string.
        LoginUIManager::OpenDialog<ResetPasswordDialog>({std::any(email)});
      });
}

// ---------------- ResetPasswordDialog ----------------

void ResetPasswordDialog::InitData(std::span<const std::any> args) {
  _email = TryGetArgs<std::string>(args, 0, "");
}

void ResetPasswordDialog::OnInit() {
  SetContentCenterWith(LoginUIManager::kPackage, kComponent);
}

void ResetPasswordDialog::OnEnter() {
  inputItem.Init(contentPane());
}

void ResetPasswordDialog::InitTouchListener() {
  AddButtonClick("closeBtn", [this] {
    Close();
    LoginUIManager::OpenDialog<LoginDialog>();
  });
  AddButtonClick(
      "confirmBtn", [this] { Confirm(); }, 0.5f);
}

void ResetPasswordDialog::Confirm() {
  if (inputItem.CheckInputTextFormat() != InputFormatErrorTag::None) return;
  LoginClient* client = LoginUIManager::client();
  if (!sdk::Sdk::IsNetworkOk() || !client) {
    LoginUIManager::OpenDialog<NoNetWorkDialog>();
    return;
  }
  Net::LoginNetSendResetPwd send;
  // The address comes from the previous step and not from this form, so the code is used with the
  // account it was requested for.
  send.email = _email;
  send.captcha = inputItem.secureCode();
  send.newPassword = inputItem.password();
  std::weak_ptr<ui::GObject> weak = weak_from_this();
  // The whole request is captured so that the address and password remembered on success are the
  // ones sent, whatever the fields hold by then.
  client->SendResetPwd(
      send, [weak, send](const Net::LoginNetResponseData<Net::LoginNetBackResetPwd>& response) {
        auto self = std::static_pointer_cast<ResetPasswordDialog>(weak.lock());
        if (response.isSuccess()) {
          if (self) self->Close();
          LoginUIManager::SetLastUserAccount(send.email);
          LoginUIManager::SetLastUserPwd(send.newPassword);
          if (LoginClient* c = LoginUIManager::client()) c->Flush();
          return;
        }
        ShowAccountError("Error:", response.message);
        // Only the wrong-code answer marks the code field, and only if it carries a message and
        // the dialog still exists; other failures show just the error.
        if (!response.message.empty() && response.code == kCodeWrongSecureCode && self)
          self->inputItem.ShowTagErrorState(InputFormatErrorTag::SecureCode);
      });
}

}  // namespace UserLogin
