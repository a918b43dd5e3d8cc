/*
 * Lets a test drive the account dialogs one answer at a time, without a network. Four of the send
 * methods log a line in `calls` and park a lambda through `Start`; nothing more happens until the
 * test calls `Answer` with a code and message, which builds the response and runs the dialog's
 * callback. Logging out is the exception and completes inside the call. The parked lambda doubles
 * as the busy flag, so one request at most is in flight.
 */
#pragma once
// A stand-in account client for the dialogs' unit tests: it records each call, shows the
// waiting indicator as the real sender does, and answers only when the test says so.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "account/dialogs/login_client.h"
#include "account/dialogs/login_dialog.h"
#include "account/dialogs/login_ui_manager.h"

namespace dialogs_test {

// A send refused with false leaves no trace in `calls`, because the busy check comes before the
// recording. Parked lambdas for registering and signing in hold `this`, so the client must outlive
// the request.
class FakeLoginClient : public UserLogin::LoginClient {
 public:
  template <class T>
  using Resp = Net::LoginNetResponseData<T>;

  bool isRequesting() const override { return pending_ != nullptr; }
  std::string account() const override { return account_; }
  std::string loginId() const override { return loginId_; }
  std::string loginToken() const override { return token_; }

  bool SendRegisterAccount(Net::LoginNetSendRegister data,
                           Callback<Net::LoginNetBackRegister> callback) override {
    if (isRequesting()) return false;
    calls.push_back("register " + data.email);
    registers.push_back(data);
    // `data` is captured by value because the lambda runs after this method has returned. Success
    // sets only the account name; `loginId_` stays as it was, so registering alone does not sign
    // anyone in.
    Start(true, [this, data, callback](int code, const std::string& message) {
      Resp<Net::LoginNetBackRegister> r;
      r.code = code;
      r.message = message;
      if (r.isSuccess()) account_ = data.email;
      callback(r);
    });
    return true;
  }
  bool SendLogin(Net::LoginNetSendLogin data, Callback<Net::LoginNetBackLogin> callback,
                 bool requestTips) override {
    if (isRequesting()) return false;
    calls.push_back("login " + data.email);
    // The account name changes at sending, not at success: after a failed login `account()` gives
    // the attempted email while `loginId()` is empty.
    account_ = data.email;
    loginId_.clear();
    Start(requestTips, [this, callback](int code, const std::string& message) {
      Resp<Net::LoginNetBackLogin> r;
      r.code = code;
      r.message = message;
      if (r.isSuccess()) {
        loginId_ = "1001";
        token_ = "tok-0123456789abcdef";
      }
      callback(r);
    });
    return true;
  }
  bool SendGetSecureCode(Net::LoginNetSendGetSecureCode data,
                         Callback<Net::LoginEmpty> callback) override {
    if (isRequesting()) return false;
    calls.push_back("code " + data.email + " " + data.audit_name);
    Start(true, [callback](int code, const std::string& message) {
      Resp<Net::LoginEmpty> r;
      r.code = code;
      r.message = message;
      callback(r);
    });
    return true;
  }
  bool SendResetPwd(Net::LoginNetSendResetPwd data,
                    Callback<Net::LoginNetBackResetPwd> callback) override {
    if (isRequesting()) return false;
    calls.push_back("reset " + data.email + " " + data.captcha + " " + data.newPassword);
    Start(true, [callback](int code, const std::string& message) {
      Resp<Net::LoginNetBackResetPwd> r;
      r.code = code;
      r.message = message;
      callback(r);
    });
    return true;
  }
  bool SendLogout(Callback<bool> callback) override {
    // Needs a signed-in id, so a second logout in a row returns false. State and remembered
    // entries are cleared before the callback runs, so it already sees the signed-out client; the
    // "visitor" entry is kept.
    if (isRequesting() || loginId_.empty()) return false;
    calls.push_back("logout");
    loginId_.clear();
    token_.clear();
    account_.clear();
    prefs.erase("account");
    prefs.erase("pwd");
    Resp<bool> r;
    r.code = 200;
    callback(r);
    return true;
  }
  void OnLoginError(const Net::LoginNetSendLogin&,
                    const Resp<Net::LoginNetBackLogin>& response) override {
    calls.push_back("loginError");
    // Rejected logins, forced logins and empty messages are only recorded, and no dialog is opened
    // for them.
    if (!response.isRejectLogin() && !response.isForceLogin() && !response.message.empty())
      if (auto* d = UserLogin::LoginUIManager::OpenDialog<UserLogin::LoginDialog>())
        d->ShowTagErrorState(UserLogin::InputFormatErrorTag::Email |
                             UserLogin::InputFormatErrorTag::Pwd);
  }

  void SetLastUserAccount(const std::string& v) override { prefs["account"] = v; }
  std::string GetLastUserAccount() const override { return Get("account"); }
  void SetLastUserPwd(const std::string& v) override { prefs["pwd"] = v; }
  std::string GetLastUserPwd() const override { return Get("pwd"); }
  void SetLastVistorUserId(const std::string& v) override { prefs["visitor"] = v; }
  std::string GetLastVistorUserId() const override { return Get("visitor"); }
  void Flush() override { ++flushes; }
  std::string MailAuditName() const override { return "mail_template"; }

  // Answers the call in flight (hides the indicator first, as the sender does).
  void Answer(int code, const std::string& message = "") {
    ASSERT_TRUE(pending_) << "no call in flight";
    auto answer = std::move(pending_);
    // A moved-from `std::function` has an unspecified value, so it is emptied explicitly. Doing
    // this before running the answer lets the callback send its next request, which
    // `isRequesting()` would otherwise refuse.
    pending_ = nullptr;
    if (tips_) UserLogin::LoginUIManager::HideRequestingTips();
    answer(code, message);
  }
  // Puts the client straight into the signed-in state, with nothing recorded in `calls` and no
  // callback run.
  void SignIn(const std::string& email) {
    account_ = email;
    loginId_ = "1001";
    token_ = "tok";
  }

  std::vector<std::string> calls;
  // Full registration data, since the line in `calls` holds just the email.
  std::vector<Net::LoginNetSendRegister> registers;
  std::map<std::string, std::string> prefs;
  int flushes = 0;

 private:
  std::string Get(const std::string& k) const {
    // `find` keeps this const and adds no entry; a missing key reads the same as one stored empty.
    auto it = prefs.find(k);
    return it == prefs.end() ? "" : it->second;
  }
  void Start(bool tips, std::function<void(int, const std::string&)> answer) {
    // Remembered so that `Answer` hides the indicator only if this request showed it. Callers
    // check `isRequesting()` first, as a second start would overwrite the parked answer.
    tips_ = tips;
    if (tips) UserLogin::LoginUIManager::ShowRequestingTips();
    pending_ = std::move(answer);
  }
  std::function<void(int, const std::string&)> pending_;
  bool tips_ = false;
  std::string account_, loginId_, token_;
};

}  // namespace dialogs_test
