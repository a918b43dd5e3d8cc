/*
 * Forwards the dialogs' calls to two places: requests and session data go to the LoginNetManager
 * instance, the remembered account to LoginPrefs. It holds no state, so what it answers is what
 * those hold at the moment of the call. InstallAccountDialogs covers the opposite direction,
 * giving the account client hooks through which it can open and mark dialogs.
 */
#include "account/dialogs/login_net_manager_client.h"

#include "account/dialogs/login_dialog.h"
#include "account/login_net_manager.h"
#include "engine/prefs_store.h"
#include "framework/login_big_tips.h"

namespace UserLogin {

// Built on the first call and kept until the program ends, so LoginUIManager::client can hand out
// its address without owning it.
LoginNetManagerClient& LoginNetManagerClient::Default() {
  static LoginNetManagerClient client;
  return client;
}

bool LoginNetManagerClient::isRequesting() const {
  return LoginNetManager::Instance().isRequesting;
}
std::string LoginNetManagerClient::account() const {
  return LoginNetManager::Instance().account();
}
std::string LoginNetManagerClient::loginId() const {
  return LoginNetManager::Instance().loginId();
}
std::string LoginNetManagerClient::loginToken() const {
  return LoginNetManager::Instance().loginToken();
}

// The data and the callback arrive by value and are moved on, so neither may be used here after
// the call. The result is the account client's own, as in the other Send methods.
bool LoginNetManagerClient::SendRegisterAccount(Net::LoginNetSendRegister data,
                                                Callback<Net::LoginNetBackRegister> callback) {
  return LoginNetManager::Instance().SendRegisterAccount(std::move(data), std::move(callback));
}
bool LoginNetManagerClient::SendLogin(Net::LoginNetSendLogin data,
                                      Callback<Net::LoginNetBackLogin> callback, bool requestTips) {
  return LoginNetManager::Instance().SendLogin(std::move(data), std::move(callback), requestTips);
}
bool LoginNetManagerClient::SendGetSecureCode(Net::LoginNetSendGetSecureCode data,
                                              Callback<Net::LoginEmpty> callback) {
  return LoginNetManager::Instance().SendGetSecureCode(std::move(data), std::move(callback));
}
bool LoginNetManagerClient::SendResetPwd(Net::LoginNetSendResetPwd data,
                                         Callback<Net::LoginNetBackResetPwd> callback) {
  return LoginNetManager::Instance().SendResetPwd(std::move(data), std::move(callback));
}
bool LoginNetManagerClient::SendLogout(Callback<bool> callback) {
  return LoginNetManager::Instance().SendLogout(std::move(callback));
}
// Lets a dialog that handles its own login answer pass a failure back to the account client,
// together with the request that caused it.
void LoginNetManagerClient::OnLoginError(
    const Net::LoginNetSendLogin& sendData,
    const Net::LoginNetResponseData<Net::LoginNetBackLogin>& response) {
  LoginNetManager::Instance().OnLoginError(sendData, response);
}

void LoginNetManagerClient::SetLastUserAccount(const std::string& email) {
  LoginPrefs::SetLastUserAccount(email);
}
std::string LoginNetManagerClient::GetLastUserAccount() const {
  return LoginPrefs::GetLastUserAccount();
}
void LoginNetManagerClient::SetLastUserPwd(const std::string& pwd) {
  LoginPrefs::SetLastUserPwd(pwd);
}
std::string LoginNetManagerClient::GetLastUserPwd() const {
  return LoginPrefs::GetLastUserPwd();
}
void LoginNetManagerClient::SetLastVistorUserId(const std::string& id) {
  LoginPrefs::SetLastVistorUserId(id);
}
std::string LoginNetManagerClient::GetLastVistorUserId() const {
  return LoginPrefs::GetLastVistorUserId();
}
// Saves through the engine's PlayerPrefs, not LoginPrefs, so the save is not limited to one of the
// values set above.
void LoginNetManagerClient::Flush() {
  engine::PlayerPrefs::Save();
}

// The first three hooks are overwritten without a look at what they held, so the last installer
// wins. The lambdas capture nothing and reach the dialogs through static calls, so no object has
// to be kept alive for them.
void InstallAccountDialogs() {
  LoginUiHooks::showRequestingTips = [] { LoginUIManager::ShowRequestingTips(); };
  LoginUiHooks::hideRequestingTips = [] { LoginUIManager::HideRequestingTips(); };
  // The dialog has to be open before its fields can be marked, and OpenDialog may return nullptr.
  // Email | Pwd is 4 | 8 = 12: both fields are marked, as the hook is not told which one was
  // wrong.
  LoginUiHooks::showLoginWithError = [] {
    if (LoginDialog* d = LoginUIManager::OpenDialog<LoginDialog>())
      d->ShowTagErrorState(InputFormatErrorTag::Email | InputFormatErrorTag::Pwd);
  };
  // Unlike the others, this hook is a fallback: one set earlier stays, so the order of
  // installation matters.
  if (!LoginUiHooks::showBigTips)
    LoginUiHooks::showBigTips = [](const std::string& text) {
      Master::LoginBigTips::ShowTips(text);
    };
}

}  // namespace UserLogin
