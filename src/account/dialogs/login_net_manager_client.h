#pragma once
// LoginNetManagerClient: the dialogs' client on the game's account client (LoginNetManager)
// and its remembered account (LoginPrefs). It is the client the dialogs use unless another
// one is installed.
#include "account/dialogs/login_client.h"

namespace UserLogin {

class LoginNetManagerClient : public LoginClient {
 public:
  static LoginNetManagerClient& Default();

  bool isRequesting() const override;
  std::string account() const override;
  std::string loginId() const override;
  std::string loginToken() const override;
  bool SendRegisterAccount(Net::LoginNetSendRegister data,
                           Callback<Net::LoginNetBackRegister> callback) override;
  bool SendLogin(Net::LoginNetSendLogin data, Callback<Net::LoginNetBackLogin> callback,
                 bool requestTips) override;
  bool SendGetSecureCode(Net::LoginNetSendGetSecureCode data,
                         Callback<Net::LoginEmpty> callback) override;
  bool SendResetPwd(Net::LoginNetSendResetPwd data,
                    Callback<Net::LoginNetBackResetPwd> callback) override;
  bool SendLogout(Callback<bool> callback) override;
  void OnLoginError(const Net::LoginNetSendLogin& sendData,
                    const Net::LoginNetResponseData<Net::LoginNetBackLogin>& response) override;
  void SetLastUserAccount(const std::string& email) override;
  std::string GetLastUserAccount() const override;
  void SetLastUserPwd(const std::string& pwd) override;
  std::string GetLastUserPwd() const override;
  void SetLastVistorUserId(const std::string& id) override;
  std::string GetLastVistorUserId() const override;
  void Flush() override;
};

// Points the account client's hooks at the dialogs: the waiting indicator, the login dialog
// reopened with its fields marked after a refused login, and the top-layer tip. The app
// calls it once at start-up, after the account client's own hooks.
void InstallAccountDialogs();

}  // namespace UserLogin
