/*
 * Takes a new account from the form to an automatic sign-in. SignUp checks the form and the
 * network, freezes the entered values in a request and lets the confirmation dialog decide. A yes
 * leads to SendRegister, and a successful answer to RegisterSuccessful, which remembers the
 * credentials and signs in with them. The steps in between hold the form weakly, so the chain ends
 * quietly once the form object is gone.
 */
#include "account/dialogs/register_dialog.h"

#include <random>

#include "account/dialogs/login_dialog.h"
#include "account/dialogs/notice_dialogs.h"
#include "framework/login_big_tips.h"
#include "framework/util.h"
#include "sdk/sdk.h"
#include "ui/gtext_field.h"

namespace UserLogin {

namespace {

std::string RandomLettersForTestMail(std::mt19937& rng, int count) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Both bounds are inclusive: 0 to 51 covers the 26 + 26 letters and leaves out the terminating
  // null at index 52.
  std::uniform_int_distribution<int> pick(0, 51);
  std::string out;
  for (int i = 0; i < count; ++i) out += kLetters[pick(rng)];
  return out;
}

}  // namespace

// ---------------- RegisterDialog ----------------

void RegisterDialog::InitData(std::span<const std::any> args) {
  _callback = TryGetArgs<SuccessCallback>(args, 0, nullptr);
  // Without a second argument the form counts as opened outside the game, which keeps the login
  // button visible; RegisterGuideDialog opens it that way.
  _isInGame = TryGetArgs<bool>(args, 1, false);
}

void RegisterDialog::OnInit() {
  SetContentFullWith(LoginUIManager::kPackage, kComponent);
  inputItem.isRegister = true;
}

void RegisterDialog::OnEnter() {
  ui::GComponent* content = contentPane();
  if (!content) return;
  if (auto* loginBtn = content->GetChild("loginBtn")) {
    if (auto* com = loginBtn->asCom())
      LoginUIManager::SetLanguageText(com->GetChild("n41"), "Already have an account?");
    loginBtn->SetVisible(!_isInGame);
  }
  if (auto* testBtn = content->GetChild("testBtn")) testBtn->SetVisible(Master::Util::IsLog);
  inputItem.Init(content);
  inputItem.SetDisplayAsPassword(false);
  if (auto* privateText = dynamic_cast<ui::GRichTextField*>(content->GetChild("privateText"))) {
    privateText->SetVar("name", sdk::Sdk::GetAppName());
    privateText->FlushVars();
    privateText->onClickLink.Add([](ui::EventContext& ctx) {
      const auto* link = std::any_cast<std::string>(&ctx.data);
      // Link data that is not a std::string comes back as null and the click is ignored.
      if (!link) return;
      // The refund link works only if a Jump2Refund handler has been installed; otherwise a click
      // on it does nothing, as does an unknown link name.
      if (*link == "l1")
        sdk::Sdk::Jump2TermsUse("");
      else if (*link == "l2")
        sdk::Sdk::Jump2PrivacyCenter("");
      else if (*link == "l3" && LoginUIManager::Jump2Refund)
        LoginUIManager::Jump2Refund();
    });
  }
}

void RegisterDialog::InitTouchListener() {
  AddButtonClick("closeBtn", [this] { Close(); });
  AddButtonClick(
      "loginBtn",
      [this] {
        Close();
        LoginUIManager::OpenDialog<LoginDialog>();
      },
      0.5f);
  AddButtonClick("signUpBtn", [this] { SignUp(); });
  AddButtonClick("testBtn", [this] { FillTestAccount(); });
}

// Builds an address of 10 letters, "@", 5 letters and ".com", 20 characters in all, new on each
// press. The same password goes into both fields so that they match, and the commit state is
// refreshed last, when all three fields are filled.
void RegisterDialog::FillTestAccount() {
  std::mt19937 rng(std::random_device{}());
  inputItem.SetEmail(RandomLettersForTestMail(rng, 10) + "@" + RandomLettersForTestMail(rng, 5) +
                     ".com");
  inputItem.SetPassword(kTestPassword);
  inputItem.SetPwdConfirm(kTestPassword);
  inputItem.RefreshInputCommitState();
}

void RegisterDialog::SignUp() {
  if (inputItem.CheckInputTextFormat() != InputFormatErrorTag::None) return;
  if (!sdk::Sdk::IsNetworkOk()) {
    LoginUIManager::OpenDialog<NoNetWorkDialog>();
    return;
  }
  Net::LoginNetSendRegister send;
  // The values are copied now, so what the user confirms is exactly what is sent, even if the
  // fields change while the confirmation is open.
  send.email = inputItem.email();
  send.password = inputItem.password();
  send.zipCode = inputItem.zipCode();
  std::weak_ptr<ui::GObject> weak = weak_from_this();
  // Declared with the Callback type on purpose: std::any remembers the exact type, and a bare
  // lambda would not be the std::function that InitData asks for.
  RegisterEmailConfirmDialog::Callback onConfirm = [weak, send](bool confirmed) {
    auto self = std::static_pointer_cast<RegisterDialog>(weak.lock());
    if (confirmed && self) self->SendRegister(send);
  };
  LoginUIManager::OpenDialog<RegisterEmailConfirmDialog>(
      {std::any(send.email), std::any(onConfirm)});
}

void RegisterDialog::SendRegister(const Net::LoginNetSendRegister& send) {
  // The client is looked up again because time has passed since SignUp, which tested only the
  // network.
  LoginClient* client = LoginUIManager::client();
  if (!client) {
    LoginUIManager::OpenDialog<NoNetWorkDialog>();
    return;
  }
  std::weak_ptr<ui::GObject> weak = weak_from_this();
  client->SendRegisterAccount(
      send, [weak, send](const Net::LoginNetResponseData<Net::LoginNetBackRegister>& response) {
        auto self = std::static_pointer_cast<RegisterDialog>(weak.lock());
        if (response.isSuccess()) {
          if (self) self->RegisterSuccessful(send);
          return;
        }
        ShowAccountError("Register Error:", response.message);
      });
}

// Finishes a registration in a fixed order: store and flush the credentials, swap this form for
// the login dialog, then sign in. The login dialog is opened first because a successful sign-in
// closes it, while a failed one leaves it open for another try.
void RegisterDialog::RegisterSuccessful(const Net::LoginNetSendRegister& send) {
  LoginClient* client = LoginUIManager::client();
  LoginUIManager::SetLastUserAccount(send.email);
  LoginUIManager::SetLastUserPwd(send.password);
  LoginUIManager::SetLastVistorUserId("");
  if (client) client->Flush();
  Master::LoginBigTips::ShowTips(LoginUIManager::LanguageText("Register Successful"));
  Close();
  LoginUIManager::OpenDialog<LoginDialog>();
  Net::LoginNetSendLogin login;
  // Uses the remembered values, not the request. If either reads back empty, the automatic sign-in
  // is skipped and the user continues in the login dialog.
  login.email = LoginUIManager::GetLastUserAccount();
  login.password = LoginUIManager::GetLastUserPwd();
  if (client && !login.email.empty() && !login.password.empty())
    client->SendLogin(
        login,
        [](const Net::LoginNetResponseData<Net::LoginNetBackLogin>& response) {
          if (response.isSuccess()) LoginDialog::CloseDialog();
        },
        true);
  // Reports the registration, not the sign-in, whose result is not awaited here. Clearing the
  // member first makes the report happen once.
  if (_callback) {
    SuccessCallback callback = std::move(_callback);
    _callback = nullptr;
    callback({{"email", send.email}});
  }
}

// ---------------- RegisterEmailConfirmDialog ----------------

void RegisterEmailConfirmDialog::InitData(std::span<const std::any> args) {
  _email = TryGetArgs<std::string>(args, 0, "");
  _callback = TryGetArgs<Callback>(args, 1, nullptr);
}

void RegisterEmailConfirmDialog::OnInit() {
  SetContentCenterWith(LoginUIManager::kPackage, kComponent);
}

void RegisterEmailConfirmDialog::OnEnter() {
  // Shows the address that InitData stored, so InitData has to run before this.
  if (ui::GComponent* content = contentPane())
    if (auto* email = content->GetChild("email")) email->SetText(_email);
}

void RegisterEmailConfirmDialog::InitTouchListener() {
  AddButtonClick(
      "confirm", [this] { Answer(true); }, 1.0f);
  AddButtonClick(
      "modify", [this] { Answer(false); }, 1.0f);
}

// Both buttons come here with their verdict. The dialog closes before the callback runs, and the
// callback is taken out of the member first, so a second press cannot send a second registration.
void RegisterEmailConfirmDialog::Answer(bool confirmed) {
  Close();
  if (!_callback) return;
  Callback callback = std::move(_callback);
  _callback = nullptr;
  callback(confirmed);
}

// ---------------- RegisterGuideDialog ----------------

void RegisterGuideDialog::OnInit() {
  SetContentCenterWith(LoginUIManager::kPackage, kComponent);
}

void RegisterGuideDialog::OnEnter() {
  if (ui::GComponent* content = contentPane())
    if (auto* text = dynamic_cast<ui::GTextField*>(content->GetChild("text"))) {
      text->SetVar("name", sdk::Sdk::GetAppName());
      text->FlushVars();
    }
}

void RegisterGuideDialog::InitTouchListener() {
  AddButtonClick("closeBtn", [this] { Close(); });
  AddButtonClick("signUpBtn", [this] {
    Close();
    LoginUIManager::OpenDialog<RegisterDialog>();
  });
}

}  // namespace UserLogin
