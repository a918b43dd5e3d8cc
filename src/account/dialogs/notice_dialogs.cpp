/*
 * Builds the small pop-up pages of the account flow and reacts to their buttons. OnInit loads a
 * page's own component from the shared login package, and InitTouchListener ties the buttons to
 * handlers. Sign-out goes through the client held by LoginUIManager, and its answer decides
 * whether the account page gives way to the sign-in dialog or an error is shown.
 */
#include "account/dialogs/notice_dialogs.h"

#include "account/dialogs/login_dialog.h"
#include "account/dialogs/login_ui_manager.h"
#include "framework/login_big_tips.h"
#include "sdk/sdk.h"
#include "ui/gtext_field.h"

namespace UserLogin {

// ---------------- NoNetWorkDialog ----------------

void NoNetWorkDialog::InitData(std::span<const std::any> args) {
  // Openers that pass no argument, such as the offline branches of the password and registration
  // dialogs, leave _callback empty, and Dismiss then only closes.
  _callback = TryGetArgs<std::function<void()>>(args, 0, nullptr);
}

void NoNetWorkDialog::OnInit() {
  SetContentCenterWith(LoginUIManager::kPackage, kComponent);
}

void NoNetWorkDialog::InitTouchListener() {
  AddButtonClick("ok", [this] { Dismiss(); });
  AddButtonClick("closeButton", [this] { Dismiss(); });
}

// Both buttons end here. The callback moves to a local and the member is cleared before the call,
// so a second dismissal finds nothing to run.
void NoNetWorkDialog::Dismiss() {
  Close();
  if (!_callback) return;
  std::function<void()> callback = std::move(_callback);
  _callback = nullptr;
  callback();
}

// ---------------- LoginRequesting ----------------

void LoginRequesting::OnInit() {
  SetContentCenterWith(LoginUIManager::kPackage, kComponent);
}

// ---------------- LoginRejectDialog ----------------

void LoginRejectDialog::OnInit() {
  SetContentCenterWith(LoginUIManager::kPackage, kComponent);
}

void LoginRejectDialog::InitTouchListener() {
  if (ui::GComponent* content = contentPane())
    if (auto* message = dynamic_cast<ui::GRichTextField*>(content->GetChild("message")))
      message->onClickLink.Add([](ui::EventContext& ctx) {
        // The pointer form of any_cast yields null instead of throwing when the event carries
        // something other than a std::string.
        const auto* link = std::any_cast<std::string>(&ctx.data);
        if (link && *link == "l1") sdk::Sdk::Jump2TermsUse("");
      });
  AddButtonClick("closeButton", [this] {
    // Runs before Close and stays set afterwards, unlike the one-shot callback of NoNetWorkDialog.
    if (closeAction) closeAction();
    Close();
  });
}

// ---------------- LoginTestDialog ----------------

std::string LoginTestDialog::MaskToken(const std::string& token) {
  // Up to 8 characters the two visible ends would cover the whole token, so all of it is starred.
  // A 12-character token shows 4 + 4 and gets 12 - 8 = 4 stars.
  if (token.size() <= 8) return std::string(token.size(), '*');
  return token.substr(0, 4) + std::string(token.size() - 8, '*') + token.substr(token.size() - 4);
}

void LoginTestDialog::OnInit() {
  SetContentCenterWith(LoginUIManager::kPackage, kComponent);
}

void LoginTestDialog::OnEnter() {
  LoginClient* client = LoginUIManager::client();
  const std::string account = client ? client->account() : "";
  const std::string id = client ? client->loginId() : "";
  const std::string token = client ? client->loginToken() : "";
  if (ui::GComponent* content = contentPane())
    if (auto* text = content->GetChild("text"))
      text->SetText("Account:" + account + "\nid:" + id + "\ntoken:" + MaskToken(token) + "\n");
}

void LoginTestDialog::InitTouchListener() {
  AddButtonClick("closeBtn", [this] {
    Close();
    LoginUIManager::OpenDialog<LoginDialog>();
  });
  AddButtonClick("logoutBtn", [this] {
    LoginClient* client = LoginUIManager::client();
    if (!client) return;
    // The answer may come after this dialog is gone, so the handler holds it weakly; the tip and
    // the sign-in dialog appear either way.
    std::weak_ptr<ui::GObject> weak = weak_from_this();
    client->SendLogout([weak](const Net::LoginNetResponseData<bool>& response) {
      // The local sign-out answers with the code alone; a payload, when there is one, must agree.
      if (response.isSuccess() && response.dataObject.value_or(true)) {
        if (auto self = std::static_pointer_cast<LoginTestDialog>(weak.lock())) self->Close();
        Master::LoginBigTips::ShowTips(LoginUIManager::LanguageText("Logout Successful"));
        LoginUIManager::OpenDialog<LoginDialog>();
        return;
      }
      ShowAccountError("Logout Error:", response.message);
    });
  });
}

// ---------------- TestDialo ----------------

void TestDialo::OnInit() {
  SetContentCenterWith(LoginUIManager::kPackage, kComponent);
}

void TestDialo::InitTouchListener() {
  AddButtonClick("closeBtn", [this] { Close(); });
}

}  // namespace UserLogin
