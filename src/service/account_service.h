#pragma once
// The account calls: register, login, visitor login, secure code, password reset, token
// refresh, logout and the coin calls. Transport-free: the HTTP server hands each request in
// and sends the reply out, so the rules here are the same over HTTP and HTTPS.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "account/net/login_net_type.h"
#include "account/net/net_json.h"
#include "account/net/net_settings.h"
#include "service/account_store.h"
#include "service/outbox.h"
#include "service/service_clock.h"
#include "service/service_crypto.h"

namespace service {

// Answer codes besides 200 (the client shows the message of any of them).
enum ServiceCode : int32_t {
  kBadRequest = 1002100,        // the envelope or a field does not read
  kRefused = 1002101,           // a signed request that is stale, forged or replayed
  kEmailTaken = 1002102,
  kBadFormat = 1002103,         // an e-mail or password of the wrong form
  kWrongLogin = 1002201,        // unknown e-mail or wrong password, the same answer for both
  kBadCode = 1002301,           // the secure code is wrong, used up or expired
  kNotSignedIn = 1002401,       // no valid login token
  kNotFound = 1002404,
  kTooLarge = 1002413,
  kTooManyAttempts = 1002429,
  kInternal = 1002500,
  kPayDeclined = 1003402,       // the sandbox card was declined
  kPayInvalid = 1003400,        // a card field does not pass its check
};

class PayLedger;

struct ServiceKeys {
  Net::NetSettings shared;    // the values the game holds too
  std::string privateKeyPem;  // opens the IV of signed requests
};

struct ServiceLimits {
  int64_t tokenLifetimeSec = 7 * 24 * 3600;
  int64_t codeLifetimeMs = 10 * 60 * 1000;
  int codeMaxTries = 5;
  int codeDigits = 6;
  int64_t throttleWindowMs = 15 * 60 * 1000;
  int loginFailuresPerAccount = 5;
  int loginFailuresPerAddress = 20;
  int64_t codeMailWindowMs = 60 * 60 * 1000;
  int codeMailsPerEmail = 5;
  int64_t stampWindowMs = 300 * 1000;
  size_t maxBodyBytes = 64 * 1024;
};

struct ServiceRequest {
  std::string path;
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string remoteAddr;
};

struct ServiceReply {
  int httpStatus = 200;
  std::string body;  // a response record
};

class AccountService {
 public:
  using LogSink = std::function<void(const std::string&)>;

  AccountService(std::unique_ptr<AccountStore> store, std::shared_ptr<Outbox> outbox, ServiceKeys keys,
                 std::shared_ptr<const ServiceClock> clock, ServiceLimits limits = {},
                 PasswordHasher hasher = PasswordHasher{});

  void SetLog(LogSink sink) { log_ = std::move(sink); }
  const ServiceLimits& Limits() const { return limits_; }
  ServiceReply Handle(const ServiceRequest& request);
  // An error record for failures found before a request reaches Handle (size, parse).
  ServiceReply ErrorReply(int httpStatus, int32_t code, const std::string& message) const;

  static std::optional<Net::LoginNetType> RouteOf(const std::string& path);
  // The address the payment links point at ("http://host:port"); when unset, the request's
  // Host header (checked) with "http://".
  void SetPublicBase(std::string base) { publicBase_ = std::move(base); }
  ~AccountService();

 private:
  struct Envelope {
    Net::Json record;
    bool isSigned = false;
  };
  std::variant<Envelope, ServiceReply> ReadEnvelope(const ServiceRequest& request);
  ServiceReply Reply(const Envelope& env, int32_t code, const std::string& message, const Net::Json& data) const;
  ServiceReply Ok(const Envelope& env, const Net::Json& data) const { return Reply(env, 200, "", data); }
  std::optional<int64_t> SignedInAccount(const ServiceRequest& request);
  std::optional<AccountRow> SignedInRow(const ServiceRequest& request);
  std::string IssueToken(int64_t accountId);

  ServiceReply Register(const Envelope& env);
  ServiceReply Login(const Envelope& env, const ServiceRequest& request);
  ServiceReply VisitorLogin(const Envelope& env);
  ServiceReply GetSecureCode(const Envelope& env);
  ServiceReply ResetPwd(const Envelope& env);
  ServiceReply RefreshToken(const Envelope& env, const ServiceRequest& request);
  ServiceReply Logout(const Envelope& env, const ServiceRequest& request);
  ServiceReply Coin(const Envelope& env, const ServiceRequest& request, bool add);

  // Payment (pay_calls.cpp).
  std::optional<ServiceReply> HandlePay(const ServiceRequest& request);
  ServiceReply PayConfig(const Envelope& env, const ServiceRequest& request);
  ServiceReply PayLink(const Envelope& env, const ServiceRequest& request);
  ServiceReply RewardList(const Envelope& env, const ServiceRequest& request);
  ServiceReply RewardClaim(const Envelope& env, const ServiceRequest& request);
  ServiceReply SandboxOrder(const Envelope& env);
  ServiceReply SandboxPay(const Envelope& env);
  std::string PublicBase(const ServiceRequest& request) const;

  void Log(const std::string& line) const;
  int64_t Now() const { return clock_->NowMs(); }

  std::unique_ptr<AccountStore> store_;
  std::shared_ptr<Outbox> outbox_;
  ServiceKeys keys_;
  std::shared_ptr<const ServiceClock> clock_;
  ServiceLimits limits_;
  PasswordHasher hasher_;
  LogSink log_;
  std::mutex codeMutex_;  // one reset or code mail at a time, so a code is used once
  std::atomic<int64_t> lastPurge_{0};
  std::unique_ptr<PayLedger> ledger_;
  std::string publicBase_;
};

// Form fields of an application/x-www-form-urlencoded body.
std::map<std::string, std::string> ParseFormBody(const std::string& body);
// Checks of the account fields (also what the client's dialogs check as the player types).
bool IsValidEmail(const std::string& email);
bool IsValidPassword(const std::string& password);
// Checks of the payment page's card fields (the page checks the same as the player types).
bool PassesLuhn(const std::string& digits);
bool CardExpiryValid(const std::string& mmYy, int64_t nowMs);  // "MM/YY", good through its month

}  // namespace service
