/*
 * Talks to the account service and keeps track of who is signed in. Entry points refuse to start
 * while isRequesting is set, fill a record and pass it to Send, which serializes it; DoSendRequest
 * posts it and returns the body, or nothing on failure, through the decoder to the caller's
 * callback. The current token and id live in the manager, while remembered credentials and the
 * slot numbers of accounts known to the device live in PlayerPrefs. Sign-out is purely local. The
 * user interface is reached only through optional hooks, which are tested before use.
 */
#include "account/login_net_manager.h"

#include <ctime>
#include <memory>
#include <optional>

#include "account/net/net_decoder.h"
#include "account/password_vault.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "framework/s_player.h"
#include "sdk/bridge/sdk_settings.h"
#include "sdk/framework_log_switch.h"
#include "sdk/sdk.h"

namespace UserLogin {

namespace {

using engine::PlayerPrefs;
namespace keys = LoginPrefKeys;

// A function-local static is built on first use, so callers do not depend on the order in which
// files initialize their globals.
std::unique_ptr<LoginNetManager>& ManagerSlot() {
  static std::unique_ptr<LoginNetManager> slot;
  return slot;
}

std::string& ServiceAddressOverride() {
  static std::string address;
  return address;
}

constexpr float kAccountCallTimeout = 15.0f;
constexpr const char* kResetAppTimerKey = "LoginUtil.ResetApp";

bool IsReleasePay() {
  const auto& doc = sdk::bridge::SdkSettings::ConfigDocument();
  const auto it = doc.find("is_syn_release");
  // Only the integer 1 counts; a missing key, a string "1" or a boolean gives false.
  return it != doc.end() && it->is_number_integer() && it->get<int64_t>() == 1;
}

}  // namespace

// ---- the remembered account ----

void LoginPrefs::SetLastUserAccount(const std::string& email) { PlayerPrefs::SetString(keys::kLastAccount, email); }
std::string LoginPrefs::GetLastUserAccount() { return PlayerPrefs::GetString(keys::kLastAccount, ""); }

// Only the protected form reaches the store; a password that cannot be protected is not
// remembered at all.
void LoginPrefs::SetLastUserPwd(const std::string& password) {
  PlayerPrefs::SetString(keys::kLastPassword, PasswordVault::Protect(password));
}

// Returns an empty string both when nothing is stored and when the stored form cannot be
// unprotected. QuiteLoginLastUser treats either case as having no remembered account.
std::string LoginPrefs::GetLastUserPwd() {
  const std::string stored = PlayerPrefs::GetString(keys::kLastPassword, "");
  if (stored.empty()) return "";
  return PasswordVault::Unprotect(stored).value_or("");
}

void LoginPrefs::SetLastVistorUserId(const std::string& id) { PlayerPrefs::SetString(keys::kLastVistorUserId, id); }
std::string LoginPrefs::GetLastVistorUserId() { return PlayerPrefs::GetString(keys::kLastVistorUserId, ""); }
void LoginPrefs::SetLastUserId(const std::string& id) { PlayerPrefs::SetString(keys::kLastUserId, id); }

// ---- the manager ----

LoginNetManager& LoginNetManager::Instance() {
  // Created on first use. A reference kept from here dangles after ResetInstance, so callers
  // should ask again instead of storing it.
  auto& slot = ManagerSlot();
  if (!slot) slot.reset(new LoginNetManager());
  return *slot;
}

void LoginNetManager::ResetInstance() { ManagerSlot().reset(); }

LoginNetManager::LoginNetManager() { BuildUrls(); }

// An address set by SetServiceAddress wins over the configuration. A missing or non-string entry
// yields an empty string, which leaves the addresses built from it with only their path.
std::string LoginNetManager::URL() {
  if (!ServiceAddressOverride().empty()) return ServiceAddressOverride();
  const auto& doc = sdk::bridge::SdkSettings::ConfigDocument();
  const auto it = doc.find("h5_tss_url");
  return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void LoginNetManager::SetServiceAddress(const std::string& url) { ServiceAddressOverride() = url; }
void LoginNetManager::ClearServiceAddress() { ServiceAddressOverride().clear(); }

// Fills the table from the addresses valid at this moment. The constructor calls it, so a later
// SetServiceAddress does not change the entries already built; ResetInstance followed by Instance
// builds them anew.
void LoginNetManager::BuildUrls() {
  const std::string main = MAIN_URL();
  const std::string url = URL();
  _urls[LoginNetType::Register] = main + "register";
  _urls[LoginNetType::Login] = main + "login";
  _urls[LoginNetType::Logout] = main + "logout";
  _urls[LoginNetType::ResetPwd] = main + "password/reset";
  _urls[LoginNetType::GetSecureCode] = main + "password/find";
  _urls[LoginNetType::RefreshToken] = main + "token/refresh";
  _urls[LoginNetType::VistorLogin] = main + "vistorLogin";
  _urls[LoginNetType::GetCoin] = url + "/ss-apis/acct/v1.0/extra_user/get_coin";
  _urls[LoginNetType::AddCoin] = url + "/ss-apis/acct/v1.0/extra_user/add_coin";
  _urls[LoginNetType::GetPayConfig] = url + "/hpay/config";
  _urls[LoginNetType::GetPayLink] = url + "/hpay/link";
}

const std::string& LoginNetManager::UrlOf(LoginNetType type) const {
  // The static empty string gives the returned reference something lasting to point at when the
  // type has no entry.
  static const std::string none;
  const auto it = _urls.find(type);
  return it == _urls.end() ? none : it->second;
}

bool LoginNetManager::IsLog() { return sdk::FrameworkLogSwitch::isOn; }

// Posts one prepared request and marks the manager busy until the answer arrives. It does not test
// isRequesting itself: that is the job of the entry points, and the coin request after a sign-in
// relies on it.
void LoginNetManager::DoSendRequest(LoginNetType netType, const Net::EncryptionData& encryptionData,
                                    RawCallback onResponse, bool requestingTips) {
  isRequesting = true;
  if (requestingTips && LoginUiHooks::showRequestingTips) LoginUiHooks::showRequestingTips();
  const std::string url = UrlOf(netType);
  if (IsLog()) engine::Debug::Log("LoginNetManager:" + Net::NetEnvelope::MaskRequestForLog(encryptionData.strData));
  engine::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.body = encryptionData.strData;
  request.timeoutSeconds = kAccountCallTimeout;
  // The headers take the token as it is now, so a caller that clears _loginToken first, as
  // SendLogin does, sends the request without the old one.
  for (auto& h : Net::NetEnvelope::RequestHeaders(encryptionData, netType, _loginToken))
    request.headers.emplace_back(h.first, h.second);
  ++requestsSent_;
  // Tells the answer handler whether the manager still exists. After ResetInstance the pointer is
  // expired, and the handler leaves before touching any member or calling the callback.
  std::weak_ptr<bool> alive = alive_;
  engine::Http::Send(std::move(request), [this, alive, url, requestingTips,
                                          onResponse = std::move(onResponse)](const engine::HttpResponse& response) {
    if (alive.expired()) return;
    if (requestingTips && LoginUiHooks::hideRequestingTips) LoginUiHooks::hideRequestingTips();
    // Cleared before onResponse runs, so that a callback can start the next request straight away.
    isRequesting = false;
    std::optional<std::string> answer;
    // A transport error or a status of 400 and above leaves the answer empty, and the body is
    // dropped: a 404 with text reaches the decoder as nothing, a 200 as its body.
    if (response.errorKind == engine::HttpError::None && response.status < 400) {
      answer = response.body;
      if (IsLog())
        engine::Debug::Log("LoginNetManager->OK:" + url + ", text:" + Net::NetEnvelope::MaskAnswerForLog(response.body));
    } else if (IsLog()) {
      engine::Debug::Log("LoginNetManager->Failed:" + url + ", code:" + std::to_string(response.status) +
                         ", error:" + response.error);
    }
    if (onResponse) onResponse(answer);
  });
}

// Turns the record into request data before returning, so the record may live on the caller's
// stack. The result is true once the request is handed over and says nothing about its outcome;
// failures reach the callback too, as the decoder's answer for empty bytes.
template <class T, class R>
bool LoginNetManager::Send(LoginNetType type, R* record, Callback<T> callback, bool tips) {
  const Net::EncryptionData data = Net::NetEnvelope::RequestDataToJson(record);
  DoSendRequest(
      type, data,
      [callback = std::move(callback)](const std::optional<std::string>& bytes) {
        const auto answer = Net::NetDecoder::AccountAnswer<T>(bytes);
        if (callback) callback(answer);
      },
      tips);
  return true;
}

bool LoginNetManager::SendRegisterAccount(Net::LoginNetSendRegister record, Callback<Net::LoginNetBackRegister> callback) {
  if (isRequesting) return false;
  record.liveReq = "1";
  // Copied because the handler runs after the record is gone. The account name is taken over only
  // if the service accepts the registration.
  const std::string email = record.email;
  return Send<Net::LoginNetBackRegister>(
      LoginNetType::Register, &record,
      Callback<Net::LoginNetBackRegister>([this, email, callback = std::move(callback)](const auto& answer) {
        if (answer.isSuccess()) _account = email;
        if (callback) callback(answer);
      }),
      true);
}

bool LoginNetManager::SendLogin(Net::LoginNetSendLogin record, Callback<Net::LoginNetBackLogin> callback,
                                bool requestTips) {
  if (isRequesting) return false;
  if (IsReleasePay()) record.liveReq = "1";
  // The old identity is dropped before sending, so a failed sign-in leaves nobody signed in
  // instead of the previous account.
  _loginToken.clear();
  _loginId.clear();
  _account = record.email;
  return Send<Net::LoginNetBackLogin>(
      LoginNetType::Login, &record,
      Callback<Net::LoginNetBackLogin>([this, callback = std::move(callback)](const auto& answer) {
        // A success without an account id signs nobody in; it must not number a slot under
        // an empty key either.
        if (answer.isSuccess() && answer.dataObject && !answer.dataObject->id.empty()) {
          const Net::LoginNetBackLogin& back = *answer.dataObject;
          _loginToken = back.token;
          _loginId = back.id;
          _liveUserId = back.liveUserId;
          // Each account id is itself a key holding its slot number, with 0 for unknown. On a new
          // device the first account finds 0 and takes userIndex 1. A sign-out moves both the
          // index and the current slot to 2; if that account returns, its slot 1 differs from 2,
          // so 1 becomes current and the restart is scheduled. That branch returns early, without
          // the coin request or the callback.
          const int32_t userIndex = PlayerPrefs::GetInt(keys::kUserIndex, 1);
          const int32_t accountSlot = PlayerPrefs::GetInt(back.id, 0);
          const int32_t currentSlot = PlayerPrefs::GetInt(keys::kCurLoginIndex, 0);
          PlayerPrefs::SetString(keys::kCurLoginId, back.id);
          if (accountSlot > 0 && accountSlot != currentSlot) {
            // A different account known to this device: its slot becomes current and the game
            // starts again for it a second later.
            PlayerPrefs::SetInt(back.id, accountSlot);
            PlayerPrefs::SetInt(keys::kCurLoginIndex, accountSlot);
            PlayerPrefs::Save();
            Master::SPlayer::timer().SetTimer(1.0f, [] { LoginUtil::ResetApp(); }, kResetAppTimerKey, 1);
            return;
          }
          if (accountSlot > 0) {
            PlayerPrefs::SetInt(back.id, accountSlot);
          } else {
            // An account new to this device takes the number at kUserIndex. The index itself moves
            // on only in SendLogout.
            PlayerPrefs::SetInt(back.id, userIndex);
            PlayerPrefs::SetInt(keys::kCurLoginIndex, userIndex);
          }
          PlayerPrefs::Save();
          Net::LoginNetGetGetCoin coin;
          coin.goldCoin = 0;
          coin.userId = back.id;
          // Goes straight to Send, with no callback. It marks the manager busy again before the
          // caller's callback runs, so a request started from that callback is refused while this
          // one is pending.
          Send<Net::LoginNetBackCoin>(LoginNetType::GetCoin, &coin, Callback<Net::LoginNetBackCoin>{}, true);
        }
        if (callback) callback(answer);
      }),
      requestTips);
}

bool LoginNetManager::SendVisitorLogin(Callback<Net::LoginNetBackVisitorLogin> callback) {
  if (isRequesting) return false;
  Net::LoginNetSendVistorLogin record;
  record.uuid = sdk::Sdk::GetGaId();
  record.timeZone = GetTimeZone();
  // Sends the visitor id remembered from the last successful visitor sign-in, or an empty string
  // if there is none; the success branch below stores the new one for next time.
  record.userId = LoginPrefs::GetLastVistorUserId();
  _loginToken.clear();
  _loginId.clear();
  return Send<Net::LoginNetBackVisitorLogin>(
      LoginNetType::VistorLogin, &record,
      Callback<Net::LoginNetBackVisitorLogin>([this, callback = std::move(callback)](const auto& answer) {
        if (answer.isSuccess()) {
          const auto back = answer.dataObject.value_or(Net::LoginNetBackVisitorLogin{});
          _loginToken = back.token;
          _loginId = back.id;
          LoginPrefs::SetLastVistorUserId(back.id);
          PlayerPrefs::Save();
          OnLoginSuccessful();
        }
        if (callback) callback(answer);
      }),
      true);
}

bool LoginNetManager::SendGetSecureCode(Net::LoginNetSendGetSecureCode record, Callback<Net::LoginEmpty> callback) {
  if (isRequesting) return false;
  return Send<Net::LoginEmpty>(LoginNetType::GetSecureCode, &record, std::move(callback), true);
}

bool LoginNetManager::SendResetPwd(Net::LoginNetSendResetPwd record, Callback<Net::LoginNetBackResetPwd> callback) {
  if (isRequesting) return false;
  return Send<Net::LoginNetBackResetPwd>(LoginNetType::ResetPwd, &record, std::move(callback), true);
}

// Needs a signed-in account and runs without the waiting indicator, so a refresh does not
// interrupt the user.
bool LoginNetManager::SendRefreshToken(Callback<Net::LoginNetBackRefreshToken> callback) {
  if (isRequesting || !isLogin()) return false;
  Net::LoginNetRequestDataBase record;
  return Send<Net::LoginNetBackRefreshToken>(LoginNetType::RefreshToken, &record, std::move(callback), false);
}

// Signs out without contacting the service. The callback runs before this returns, with a made-up
// success answer; when the call is refused, it returns false and the callback is not run.
bool LoginNetManager::SendLogout(Callback<bool> callback) {
  if (isRequesting || !isLogin()) return false;
  ResetAccount();
  // Moving both numbers on gives the next unknown account a fresh slot: from index 1, the next one
  // gets 2.
  const int32_t next = PlayerPrefs::GetInt(keys::kUserIndex, 1) + 1;
  PlayerPrefs::SetInt(keys::kUserIndex, next);
  PlayerPrefs::SetInt(keys::kCurLoginIndex, next);
  PlayerPrefs::Save();
  LoginNetResponseData<bool> answer;
  answer.code = Net::kCodeSuccess;
  answer.dataObject = true;
  if (callback) callback(answer);
  return true;
}

// The amount is dropped, not queued, when nobody is signed in or another request is running.
void LoginNetManager::AddGoldHttp(int64_t gold) {
  if (!isLogin() || isRequesting) return;
  Net::LoginNetGetGetCoin coin;
  coin.goldCoin = gold;
  coin.userId = _loginId;
  Send<Net::LoginNetBackCoin>(LoginNetType::AddCoin, &coin, Callback<Net::LoginNetBackCoin>{}, true);
}

// Signs in with the remembered credentials without the waiting indicator. False means that nothing
// usable is remembered or that a request is already running.
bool LoginNetManager::QuiteLoginLastUser() {
  const std::string email = LoginPrefs::GetLastUserAccount();
  const std::string password = LoginPrefs::GetLastUserPwd();
  if (email.empty() || password.empty()) return false;
  Net::LoginNetSendLogin record;
  record.email = email;
  record.password = password;
  return SendLogin(std::move(record), Callback<Net::LoginNetBackLogin>{}, false);
}

void LoginNetManager::OnLoginError(const Net::LoginNetSendLogin&,
                                   const LoginNetResponseData<Net::LoginNetBackLogin>& responseData) {
  // The login page is brought up only for failures that carry a message; rejected and forced
  // logins are left out here.
  if (!responseData.isRejectLogin() && !responseData.isForceLogin() && !responseData.message.empty() &&
      LoginUiHooks::showLoginWithError)
    LoginUiHooks::showLoginWithError();
}

// Forgets the account in memory and in the store. The address and password keys end up present but
// empty, while the slot numbers stay, so a returning account is still recognized.
void LoginNetManager::ResetAccount() {
  _loginToken.clear();
  _loginId.clear();
  _account.clear();
  PlayerPrefs::DeleteKey(keys::kCurLoginId);
  PlayerPrefs::DeleteKey(keys::kLastAccount);
  PlayerPrefs::DeleteKey(keys::kLastPassword);
  PlayerPrefs::SetString(keys::kLastAccount, "");
  PlayerPrefs::SetString(keys::kLastPassword, "");
  PlayerPrefs::Save();
}

void LoginNetManager::OnLoginSuccessful() {
  if (LoginUiHooks::showBigTips) LoginUiHooks::showBigTips("Login Successful");
}

std::string LoginNetManager::TimeZoneText(long standardOffsetSeconds) {
  // Part hours are cut off: 28800 gives "+8", 19800 (five and a half hours) gives "+5", -12600
  // gives "-3", and zero gives "0" without a sign.
  const long hours = standardOffsetSeconds / 3600;  // toward zero
  return hours > 0 ? "+" + std::to_string(hours) : std::to_string(hours);
}

// The standard offset: POSIX `timezone` is seconds west of UTC without daylight saving.
std::string LoginNetManager::GetTimeZone() {
  // tzset sets the global timezone from the environment, so it must come first. For UTC+8 that
  // value is -28800, hence the change of sign.
  tzset();
  return TimeZoneText(-timezone);
}

// ---- restart ----

void LoginUtil::ResetApp() {
  engine::Debug::Log(" ResetApp");
  restartAndroid();
}

// An installed restartHandler does the whole job. Without one, the request is only counted and
// logged, and the game keeps running.
void LoginUtil::restartAndroid() {
  if (restartHandler) {
    restartHandler();
    return;
  }
  ++reportedRestarts;
  engine::Debug::Log("account: the game would start again for the account now signed in (no restart in this run)");
}

}  // namespace UserLogin
