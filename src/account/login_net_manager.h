#pragma once
// LoginNetManager: the game's client of the account service. It sends every account call
// (the plain envelope over the engine's HTTP, one call at a time), holds the sign-in state
// in memory, remembers the last account in the preference store (its password only in
// protected form, see PasswordVault), numbers the accounts signed in on this device and
// restarts the game when a different known account signs in. Main thread only: completions
// run in Http::Update, the restart on the framework timer.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "account/net/envelope.h"
#include "account/net/login_net_records.h"
#include "account/net/login_net_type.h"
#include "account/net/net_response.h"

namespace UserLogin {

using Net::LoginNetType;
template <class T>
using LoginNetResponseData = Net::LoginNetResponseData<T>;

// What the account layer needs from the account dialogs, filled by them when they are built
// (an empty hook does nothing): the waiting indicator and the login dialog opened with its
// inputs marked wrong.
struct LoginUiHooks {
  static inline std::function<void()> showRequestingTips;
  static inline std::function<void()> hideRequestingTips;
  static inline std::function<void()> showLoginWithError;
  // The top-layer tip ("Login Successful"); the app points it at LoginBigTips.ShowTips.
  static inline std::function<void(const std::string&)> showBigTips;
  static void Clear() {
    showRequestingTips = nullptr;
    hideRequestingTips = nullptr;
    showLoginWithError = nullptr;
    showBigTips = nullptr;
  }
};

// The preference keys of the remembered account and the slot numbering.
namespace LoginPrefKeys {
inline constexpr const char* kLastAccount = "user_last_account";
inline constexpr const char* kLastPassword = "user_last_password";
inline constexpr const char* kLastVistorUserId = "user_last_vistor_userId";
inline constexpr const char* kCurLoginId = "cur_login_id";
inline constexpr const char* kCurLoginIndex = "cur_login_index";
inline constexpr const char* kUserIndex = "user_index";
inline constexpr const char* kLastUserId = "user_last_id";
}  // namespace LoginPrefKeys

// The remembered account in the preference store; the login dialogs' accessors
// (LoginUIManager) forward here. Getters answer "" for a missing key; the password getter
// also answers "" for a stored form that cannot be opened.
struct LoginPrefs {
  static void SetLastUserAccount(const std::string& email);
  static std::string GetLastUserAccount();
  static void SetLastUserPwd(const std::string& password);
  static std::string GetLastUserPwd();
  static void SetLastVistorUserId(const std::string& id);
  static std::string GetLastVistorUserId();
  static void SetLastUserId(const std::string& id);
};

class LoginNetManager {
 public:
  template <class T>
  using Callback = std::function<void(const LoginNetResponseData<T>&)>;
  // The answer bytes, or nullopt when nothing usable came back.
  using RawCallback = std::function<void(const std::optional<std::string>&)>;

  static LoginNetManager& Instance();
  // Drops the instance (tests, and the app's shutdown); the next Instance() builds the URL
  // table again from the address then current.
  static void ResetInstance();

  // The service's base address ("h5_tss_url"): the embedded service's address when the
  // app set one, else the configuration document's.
  static std::string URL();
  static std::string GetURL() { return URL(); }
  static std::string GetUrl() { return URL(); }
  static std::string MAIN_URL() { return URL() + "/hpay/sys/"; }
  static void SetServiceAddress(const std::string& url);
  static void ClearServiceAddress();

  const std::map<LoginNetType, std::string>& urls() const { return _urls; }
  const std::string& UrlOf(LoginNetType type) const;

  const std::string& account() const { return _account; }
  const std::string& loginId() const { return _loginId; }
  const std::string& loginToken() const { return _loginToken; }
  const std::string& liveUserId() const { return _liveUserId; }
  bool isLogin() const { return !_loginId.empty(); }
  bool isSignUpOK() const { return !_account.empty(); }
  static bool IsLog();
  bool isRequesting = false;

  bool SendRegisterAccount(Net::LoginNetSendRegister record, Callback<Net::LoginNetBackRegister> callback);
  bool SendLogin(Net::LoginNetSendLogin record, Callback<Net::LoginNetBackLogin> callback, bool requestTips);
  bool SendVisitorLogin(Callback<Net::LoginNetBackVisitorLogin> callback);
  bool SendGetSecureCode(Net::LoginNetSendGetSecureCode record, Callback<Net::LoginEmpty> callback);
  bool SendResetPwd(Net::LoginNetSendResetPwd record, Callback<Net::LoginNetBackResetPwd> callback);
  bool SendRefreshToken(Callback<Net::LoginNetBackRefreshToken> callback);
  bool SendLogout(Callback<bool> callback);
  void AddGoldHttp(int64_t gold);
  // Signs the remembered account in without the waiting indicator; false when nothing is
  // remembered or a call is in flight.
  bool QuiteLoginLastUser();
  void OnLoginError(const Net::LoginNetSendLogin& sendData, const LoginNetResponseData<Net::LoginNetBackLogin>& responseData);
  void ResetAccount();
  void OnLoginSuccessful();
  static std::string GetTimeZone();
  // The whole hours of a standard offset in seconds, as GetTimeZone writes them.
  static std::string TimeZoneText(long standardOffsetSeconds);

  // The account sender: posts the envelope to the call's URL; onResponse gets the answer
  // bytes (status below 400) or nullopt.
  void DoSendRequest(LoginNetType netType, const Net::EncryptionData& encryptionData, RawCallback onResponse,
                     bool requestingTips);

  // Requests sent since the instance was made (tests and the frame benchmark).
  int32_t RequestsSent() const { return requestsSent_; }

 private:
  LoginNetManager();
  void BuildUrls();
  template <class T, class R>
  bool Send(LoginNetType type, R* record, Callback<T> callback, bool tips);

  std::map<LoginNetType, std::string> _urls;
  std::string _loginToken;
  std::string _loginId;
  std::string _account;
  std::string _liveUserId;
  int32_t requestsSent_ = 0;
  // Completions of requests still under way hold this weakly: a dropped manager's answers
  // are ignored rather than written into freed memory.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Restarting the game for another account. ResetApp logs " ResetApp" and calls
// restartAndroid, which runs the app's restart handler: the windowed game installs one that
// saves the preferences and starts the game again with the same arguments; headless and
// driver runs have none and only count and log the restart.
struct LoginUtil {
  static void ResetApp();
  static void restartAndroid();
  static inline std::function<void()> restartHandler;
  // Restarts asked for while no handler was installed.
  static inline int32_t reportedRestarts = 0;
};

}  // namespace UserLogin
