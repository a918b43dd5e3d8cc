/*
 * Runs the sign-in form. Fields start from the remembered account, and a press of the login button
 * passes a format check, a network check and a client check before a request goes out. The answer
 * comes back through a callback that can run after the dialog has gone. The register and
 * forgotten-password buttons close this dialog before opening their own.
 */
#include "account/dialogs/login_dialog.h"

#include "account/dialogs/notice_dialogs.h"
#include "account/dialogs/password_dialogs.h"
#include "account/dialogs/register_dialog.h"
#include "framework/login_big_tips.h"
#include "sdk/sdk.h"

namespace UserLogin {

// An empty message is taken as a lost network; otherwise only the prefix is looked up as a
// language key, and the message is appended unchanged.
void ShowAccountError(const std::string& prefix, const std::string& message) {
  if (message.empty())
    LoginUIManager::OpenDialog<NoNetWorkDialog>();
  else
    Master::LoginBigTips::ShowTips(LoginUIManager::LanguageText(prefix) + message);
}

void LoginDialog::OnInit() {
  SetContentCenterWith(LoginUIManager::kPackage, kComponent);
}

void LoginDialog::OnEnter() {
  inputItem.Init(contentPane());
  const std::string email = LoginUIManager::GetLastUserAccount();
  const std::string pwd = LoginUIManager::GetLastUserPwd();
  if (!email.empty()) inputItem.SetEmail(email);
  if (!pwd.empty()) inputItem.SetPassword(pwd);
  inputItem.RefreshInputChangeState();
}

void LoginDialog::InitTouchListener() {
  AddButtonClick(
      "createBtn",
      [this] {
        Close();
        LoginUIManager::OpenDialog<RegisterDialog>();
      },
      0.5f);
  AddButtonClick(
      "forgotBtn",
      [this] {
        Close();
        LoginUIManager::OpenDialog<ForgotPasswordDialog>();
      },
      0.5f);
  AddButtonClick(
      "closeBtn", [this] { Close(); }, 0.5f);
  AddButtonClick(
      "loginBtn", [this] { Login(); }, 0.5f);
}

void LoginDialog::Login() {
  const InputFormatErrorTag tag = inputItem.GetInputFormatErrorTag();
  // Runs for None as well, before the early return, so the fields' error state follows the latest
  // check.
  inputItem.UpdateTagErrorState(tag);
  if (tag != InputFormatErrorTag::None) return;
  if (!sdk::Sdk::IsNetworkOk()) {
    LoginUIManager::OpenDialog<NoNetWorkDialog>();
    return;
  }
  LoginClient* client = LoginUIManager::client();
  if (!client) {
    LoginUIManager::OpenDialog<NoNetWorkDialog>();
    return;
  }
  inputItem.RefreshErrorTips();
  Net::LoginNetSendLogin send;
  send.email = inputItem.email();
  send.password = inputItem.password();
  // Account and password are remembered and flushed before sending, so they are kept even if the
  // sign-in is then refused.
  LoginUIManager::SetLastUserAccount(send.email);
  LoginUIManager::SetLastUserPwd(send.password);
  client->Flush();
  // A weak reference keeps the pending request from prolonging the dialog's life. If the dialog is
  // gone, self is null: tips and error handling still run, and only the Close calls are skipped.
  std::weak_ptr<ui::GObject> weak = weak_from_this();
  client->SendLogin(
      send,
      [weak, send](const Net::LoginNetResponseData<Net::LoginNetBackLogin>& response) {
        auto self = std::static_pointer_cast<LoginDialog>(weak.lock());
        if (response.isSuccess()) {
          Master::LoginBigTips::ShowTips(LoginUIManager::LanguageText("Login Successful"));
          if (self) self->Close();
          LoginUIManager::SetLastUserAccount(send.email);
          return;
        }
        if (LoginClient* c = LoginUIManager::client()) c->OnLoginError(send, response);
        // An answer without a message is a lost network: say so rather than nothing.
        if (response.message.empty()) LoginUIManager::OpenDialog<NoNetWorkDialog>();
        // Other failures leave the form open for another try.
        if (response.isForceLogin() && self) self->Close();
      },
      true);
}

void LoginDialog::OnLoginSuccessful() {
  Master::LoginBigTips::ShowTips(LoginUIManager::LanguageText("Login Successful"));
  Close();
}

}  // namespace UserLogin
