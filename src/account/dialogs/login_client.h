#pragma once
// LoginClient: what the account dialogs need of the account client. The game's client
// (LoginNetManager) is installed with LoginUIManager::SetClient; the dialogs call nothing
// else of it, so they stay independent of its transport and key store.
#include <functional>
#include <string>

#include "account/net/login_net_records.h"
#include "account/net/net_response.h"

namespace UserLogin {

class LoginClient {
 public:
  template <class T>
  using Callback = std::function<void(const Net::LoginNetResponseData<T>&)>;

  virtual ~LoginClient() = default;

  // ---- sign-in state ----
  virtual bool isRequesting() const = 0;
  virtual std::string account() const = 0;
  virtual std::string loginId() const = 0;
  virtual std::string loginToken() const = 0;
  bool isLogin() const { return !loginId().empty(); }
  bool isSignUpOK() const { return !account().empty(); }

  // ---- calls; each answers false and calls nothing while another call is in flight ----
  virtual bool SendRegisterAccount(Net::LoginNetSendRegister data,
                                   Callback<Net::LoginNetBackRegister> callback) = 0;
  virtual bool SendLogin(Net::LoginNetSendLogin data, Callback<Net::LoginNetBackLogin> callback,
                         bool requestTips) = 0;
  virtual bool SendGetSecureCode(Net::LoginNetSendGetSecureCode data,
                                 Callback<Net::LoginEmpty> callback) = 0;
  virtual bool SendResetPwd(Net::LoginNetSendResetPwd data,
                            Callback<Net::LoginNetBackResetPwd> callback) = 0;
  virtual bool SendLogout(Callback<bool> callback) = 0;
  virtual void OnLoginError(const Net::LoginNetSendLogin& sendData,
                            const Net::LoginNetResponseData<Net::LoginNetBackLogin>& response) = 0;

  // ---- the remembered account (the password only ever in protected form) ----
  virtual void SetLastUserAccount(const std::string& email) = 0;
  virtual std::string GetLastUserAccount() const = 0;
  virtual void SetLastUserPwd(const std::string& pwd) = 0;
  virtual std::string GetLastUserPwd() const = 0;
  virtual void SetLastVistorUserId(const std::string& id) = 0;
  virtual std::string GetLastVistorUserId() const = 0;
  virtual void Flush() = 0;

  // The mail template the service uses for the secure code ("h5_mail_name" of the web
  // payment parameters).
  virtual std::string MailAuditName() const { return {}; }
};

}  // namespace UserLogin
