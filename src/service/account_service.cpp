/*
 * Answers the game's account requests: registration, password and visitor sign-in, secure codes,
 * password reset, token refresh, sign-out and gold. Handle is the way in: it offers the request to
 * HandlePay, finds the route, has ReadEnvelope check and unpack the body, and passes the record to
 * one handler, which works on the store and answers through Reply or Ok. Accounts, token hashes,
 * attempt counts, codes and seen signatures live in the store. The two secure-code handlers share
 * a mutex, because each reads a row and then acts on it. An exception from a handler ends in
 * Handle as a 500 reply.
 */
#include "service/account_service.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <iostream>

#include "account/net/aes_helper.h"
#include "account/net/crypto_error.h"
#include "account/net/envelope.h"
#include "account/net/login_net_records.h"
#include "account/net/rsa_helper.h"
#include "service/pay_ledger.h"

namespace service {

using Net::Json;

namespace {

const std::string kMsgBadRequest = "Bad request.";
const std::string kMsgRefused = "Request refused.";
// One text for an unknown e-mail and for a wrong password, so the login reply does not tell which
// of the two it was.
const std::string kMsgWrongLogin = "Incorrect email or password.";
// Covers a missing, expired, used-up and wrong code alike.
const std::string kMsgBadCode = "The security code is invalid or has expired.";
const std::string kMsgNotSignedIn = "Please sign in again.";
const std::string kMsgTooMany = "Too many attempts. Please try again later.";

// The cast matters: std::tolower is undefined for negative values other than EOF, which a plain
// char can hold for bytes above 0x7F. The handlers lower-case e-mails before they build keys or
// query the store, so letter case does not split one address into two.
std::string LowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Applied to the signature header, so lower-case digits are accepted and the replay table sees a
// single spelling of each signature.
std::string UpperAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// False for empty text, which protects the std::stoll calls that follow this check.
bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// True for empty text; the caller checks the length first.
bool AllAlnumText(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c); });
}

// Text fields from outside: bounded, and no control characters (NUL included).
bool IsPlainField(const std::string& s, size_t maxLen) {
  // The limit counts bytes. Bytes from 0x80 up pass, so UTF-8 text is accepted.
  if (s.size() > maxLen) return false;
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= 0x20 && c != 0x7F; });
}

// Takes milliseconds and drops the fraction: 1500 becomes second 1 and gives "1970-01-01
// 00:00:01". gmtime_r fills the local tm, so concurrent calls share no buffer.
std::string FormatUtc(int64_t ms) {
  const std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

int FromHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes form text: a plus sign becomes a space, and %41 becomes 4 * 16 + 1 = 65, the letter A. A
// broken escape such as %zz, or %4 at the end, stays as it is instead of failing the request.
std::string FormDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out.push_back(' ');
    } else if (s[i] == '%' && i + 2 < s.size() && FromHex(s[i + 1]) >= 0 && FromHex(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(FromHex(s[i + 1]) * 16 + FromHex(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// An absent header and an empty one both give empty text, so callers treat them alike.
std::string HeaderOf(const ServiceRequest& r, const std::string& name) {
  auto it = r.headers.find(name);
  return it == r.headers.end() ? std::string() : it->second;
}

// Catches the exceptions of the JSON conversion, so a record with the wrong member types becomes a
// bad-request reply; uncaught, it would reach Handle and answer 500.
template <class T>
std::optional<T> RecordAs(const Json& j) {
  try {
    if (!j.is_object()) return std::nullopt;
    return j.get<T>();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Net::LoginNetBackRegister AccountRecord(const AccountRow& a) {
  Net::LoginNetBackRegister r;
  r.email = a.email;
  r.id = std::to_string(a.id);
  r.regieterTime = FormatUtc(a.createdAt);
  // Zero means there has been no sign-in yet and is sent as empty text.
  r.lastLoginTime = a.lastLoginAt ? FormatUtc(a.lastLoginAt) : "";
  r.status = 1;
  r.timeZone = a.timeZone;
  r.uuid = a.visitorUuid;
  return r;
}

}  // namespace

// Splits before decoding, so an encoded & or = stays inside its value. A name without = gets an
// empty value, a=b=c gives a the value b=c, and a repeated name keeps the last value.
std::map<std::string, std::string> ParseFormBody(const std::string& body) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  // The start may equal the body's size, for an empty body or after a trailing &. substr allows
  // that position and returns an empty pair, which is skipped.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const size_t eq = pair.find('=');
    if (!pair.empty()) {
      fields[FormDecode(pair.substr(0, eq))] = eq == std::string::npos ? "" : FormDecode(pair.substr(eq + 1));
    }
    start = end + 1;
  }
  return fields;
}

bool IsValidEmail(const std::string& email) {
  if (email.size() < 5 || email.size() > 254 || !IsPlainField(email, 254)) return false;
  if (email.find(' ') != std::string::npos) return false;
  const size_t at = email.find('@');
  if (at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos) return false;
  const std::string domain = email.substr(at + 1);
  const size_t dot = domain.rfind('.');
  return dot != std::string::npos && dot > 0 && dot + 1 < domain.size();
}

// Counts bytes, not characters. Login turns away passwords over 128 bytes on its own, so the two
// upper limits must change together.
bool IsValidPassword(const std::string& password) {
  return password.size() >= 6 && password.size() <= 128 && password.find('\0') == std::string::npos;
}

// The ledger is built from *store_, so the store must not be null and store_ must be declared
// before ledger_ in the class: members are initialized in declaration order, whatever the order of
// this list.
AccountService::AccountService(std::unique_ptr<AccountStore> store, std::shared_ptr<Outbox> outbox, ServiceKeys keys,
                               std::shared_ptr<const ServiceClock> clock, ServiceLimits limits, PasswordHasher hasher)
    : store_(std::move(store)),
      outbox_(std::move(outbox)),
      keys_(std::move(keys)),
      clock_(std::move(clock)),
      limits_(limits),
      hasher_(hasher),
      ledger_(std::make_unique<PayLedger>(*store_)) {}

// Defined here because destroying the unique_ptr to PayLedger needs the complete type, which this
// file includes.
AccountService::~AccountService() = default;

void AccountService::Log(const std::string& line) const {
  if (log_) {
    log_(line);
  } else {
    // One write per line, so lines of concurrent calls do not interleave.
    std::cerr << ("bramble-services: " + line + "\n");
  }
}

// Walks the enum by number from 0 to GetPayLink, so its values must stay contiguous with
// GetPayLink last. A route placed after it would not be found.
std::optional<Net::LoginNetType> AccountService::RouteOf(const std::string& path) {
  using Net::LoginNetType;
  for (int i = 0; i <= static_cast<int>(LoginNetType::GetPayLink); ++i) {
    const auto t = static_cast<LoginNetType>(i);
    if (Net::LoginNetPath(t) == path) return t;
  }
  return std::nullopt;
}

// Used where no envelope could be read or no route matched. The body has the same members as a
// normal reply, with null data that is not encrypted.
ServiceReply AccountService::ErrorReply(int httpStatus, int32_t code, const std::string& message) const {
  const Json body{{"data", nullptr}, {"code", code}, {"description", ""}, {"message", message}, {"timestamp", Now()}};
  return ServiceReply{httpStatus, body.dump()};
}

// The HTTP status is 200 even for a failure; the result is told by code. Null data stays null in a
// signed exchange too, while other data becomes one encrypted string.
ServiceReply AccountService::Reply(const Envelope& env, int32_t code, const std::string& message,
                                   const Json& data) const {
  Json payload = data;
  // A signed request gets its payload back encrypted, as the signed envelopes expect.
  if (env.isSigned && !data.is_null()) {
    payload = Net::AESHelper::Encrypt(data.dump(), keys_.shared.aesKey, keys_.shared.aesInitVector);
  }
  const Json body{{"data", payload}, {"code", code}, {"description", ""}, {"message", message}, {"timestamp", Now()}};
  return ServiceReply{200, body.dump()};
}

// Returns either the unpacked record or a finished refusal, which Handle sends as it is. The
// signed path runs its cheap header checks first, then the time window and the signature, and only
// then decrypts.
std::variant<AccountService::Envelope, ServiceReply> AccountService::ReadEnvelope(const ServiceRequest& request) {
  const std::string version = HeaderOf(request, "s-encode-v1");
  // Either header alone marks the request as signed, so leaving one out leads to the signed checks
  // and not to the plain path.
  const bool signedEnvelope = !version.empty() || !HeaderOf(request, "s-encode-sign").empty();
  if (!signedEnvelope) {
    const Json shell = Json::parse(request.body, nullptr, false);
    if (shell.is_discarded() || !shell.is_object()) return ErrorReply(400, kBadRequest, kMsgBadRequest);
    auto it = shell.find("requestData");
    if (it == shell.end() || !it->is_object()) return ErrorReply(400, kBadRequest, kMsgBadRequest);
    return Envelope{*it, false};
  }

  // Every refusal of a signed request answers alike, so the answer tells a forger nothing.
  const ServiceReply refused = ErrorReply(400, kRefused, kMsgRefused);
  if (version != Net::kEnvelopeVersion) return refused;
  std::string enc;
  // A prefix test, so a parameter after the type, such as a charset, is accepted.
  if (HeaderOf(request, "content-type").rfind("application/x-www-form-urlencoded", 0) == 0) {
    // The map's operator[] gives empty text when the field is absent, and the enc.empty() check
    // below refuses that.
    enc = ParseFormBody(request.body)["request_data"];
  } else {
    const Json shell = Json::parse(request.body, nullptr, false);
    if (shell.is_discarded() || !shell.is_object() || !shell.contains("request_data") ||
        !shell["request_data"].is_string()) {
      return refused;
    }
    enc = shell["request_data"].get<std::string>();
  }
  const std::string ts = HeaderOf(request, "s-encode-timestamp");
  const std::string sign = UpperAscii(HeaderOf(request, "s-encode-sign"));
  // Eighteen digits always fit into int64_t, whose largest value has nineteen, so std::stoll
  // cannot overflow here.
  if (enc.empty() || !AllDigits(ts) || ts.size() > 18 || sign.size() != 32) return refused;
  const int64_t stamp = std::stoll(ts);
  // The window works both ways: a stamp too far in the future is refused like one that is too old.
  if (std::llabs(Now() - stamp) > limits_.stampWindowMs) return refused;
  // The signature covers the encrypted text and the timestamp, so neither can be changed alone.
  // The constant-time comparison keeps the reply time from showing how much of a guessed signature
  // was right.
  if (!ConstantTimeEquals(Net::NetEnvelope::Sign(keys_.shared.signKey, enc, ts), sign)) return refused;
  Json params;
  try {
    // Each signed request brings its own AES initialization vector, encrypted with RSA. It must
    // decrypt to 16 bytes, the AES block size. Json::parse throws in this form, and the catch
    // below turns that into the same refusal as the others.
    const std::string iv = Net::RSAHelper::Decrypt(HeaderOf(request, "s-encode-rsa"), keys_.privateKeyPem);
    if (iv.size() != 16 || !AllAlnumText(iv)) return refused;
    params = Json::parse(Net::AESHelper::Decrypt(enc, keys_.shared.aesKey, iv));
  } catch (const std::exception&) {
    return refused;
  }
  if (!params.is_object()) return refused;
  // Only a request that verified is remembered, so forgeries cannot fill the table.
  if (!store_->RememberSignature(sign, stamp)) {
    Log("refused a replayed signed request");
    return refused;
  }
  return Envelope{params, true};
}

ServiceReply AccountService::Handle(const ServiceRequest& request) {
  try {
    // Once a minute one request (the one that wins the exchange) drops the stale rows.
    int64_t last = lastPurge_.load(std::memory_order_relaxed);
    const int64_t now = Now();
    // Several threads may see the same old time, but the exchange succeeds for only one of them,
    // and the others go on without waiting.
    if (now - last > 60 * 1000 && lastPurge_.compare_exchange_strong(last, now)) {
      // The cutoff lies twice the longest window back: windows of 5, 15 and 60 minutes give 120
      // minutes. Rows that a replay check or an attempt count still needs are therefore newer than
      // the cutoff.
      store_->Purge(now - 2 * std::max(limits_.stampWindowMs, std::max(limits_.throttleWindowMs, limits_.codeMailWindowMs)),
                    now);
    }
    // An empty result means the request was not a pay request, and the account routes below get
    // their turn.
    if (auto pay = HandlePay(request)) return *pay;
    const auto route = RouteOf(request.path);
    // RouteOf knows these two pay paths, but they have no envelope handler, so they answer like an
    // unknown path.
    if (!route || *route == Net::LoginNetType::GetPayConfig || *route == Net::LoginNetType::GetPayLink) {
      return ErrorReply(404, kNotFound, "Not found.");
    }
    if (request.body.size() > limits_.maxBodyBytes) return ErrorReply(413, kTooLarge, "Request too large.");
    auto read = ReadEnvelope(request);
    if (auto* reply = std::get_if<ServiceReply>(&read)) return *reply;
    const Envelope& env = std::get<Envelope>(read);
    using Net::LoginNetType;
    // Without a default label, compilers can warn about a new route that has no case. The return
    // after the switch covers values outside the enum's names.
    switch (*route) {
      case LoginNetType::Register: return Register(env);
      case LoginNetType::Login: return Login(env, request);
      case LoginNetType::VistorLogin: return VisitorLogin(env);
      case LoginNetType::GetSecureCode: return GetSecureCode(env);
      case LoginNetType::ResetPwd: return ResetPwd(env);
      case LoginNetType::RefreshToken: return RefreshToken(env, request);
      case LoginNetType::Logout: return Logout(env, request);
      case LoginNetType::GetCoin: return Coin(env, request, false);
      case LoginNetType::AddCoin: return Coin(env, request, true);
      case LoginNetType::GetPayConfig:
      case LoginNetType::GetPayLink: return ErrorReply(404, kNotFound, "Not found.");
    }
    return ErrorReply(404, kNotFound, "Not found.");
  } catch (const std::exception& e) {
    Log(std::string("request failed: ") + e.what());
    return ErrorReply(500, kInternal, "Service error.");
  }
}

// The store gets only the hash, so the token itself exists just in the reply to the client. The
// lifetime is in seconds and the clock in milliseconds: 3600 becomes 3600000.
std::string AccountService::IssueToken(int64_t accountId) {
  const std::string token = RandomHex(32);
  store_->InsertToken(Sha256Hex(token), accountId, Now() + limits_.tokenLifetimeSec * 1000);
  return token;
}

// The header holds the bare token; no scheme prefix is stripped. The length bound applies before
// hashing, and the current time goes along so that the store can leave out expired tokens.
std::optional<int64_t> AccountService::SignedInAccount(const ServiceRequest& request) {
  const std::string token = HeaderOf(request, "authorization");
  if (token.empty() || token.size() > 256) return std::nullopt;
  return store_->AccountOfToken(Sha256Hex(token), Now());
}

// Like SignedInAccount, but gets the whole account row in a single store call, for a handler that
// needs more than the id.
std::optional<AccountRow> AccountService::SignedInRow(const ServiceRequest& request) {
  const std::string token = HeaderOf(request, "authorization");
  if (token.empty() || token.size() > 256) return std::nullopt;
  return store_->FindByToken(Sha256Hex(token), Now());
}

// Creates the account but issues no token, so the client signs in with a separate Login.
ServiceReply AccountService::Register(const Envelope& env) {
  const auto rec = RecordAs<Net::LoginNetSendRegister>(env.record);
  if (!rec) return Reply(env, kBadRequest, kMsgBadRequest, nullptr);
  const std::string email = LowerAscii(rec->email);
  if (!IsValidEmail(email)) return Reply(env, kBadFormat, "Invalid email address.", nullptr);
  if (!IsValidPassword(rec->password)) {
    return Reply(env, kBadFormat, "The password must have 6 to 128 characters.", nullptr);
  }
  if (!IsPlainField(rec->zipCode, 16)) return Reply(env, kBadFormat, "Invalid zip code.", nullptr);
  const std::string hash = hasher_.Hash(rec->password);
  // An empty result means the e-mail is taken. No separate lookup goes before it, which would
  // leave a gap between check and insert for a parallel registration.
  const auto id = store_->CreateAccount(email, hash, rec->zipCode, Now());
  if (!id) return Reply(env, kEmailTaken, "This email is already registered.", nullptr);
  Log("registered account " + std::to_string(*id));
  const auto row = store_->FindById(*id);
  return Ok(env, Json(AccountRecord(*row)));
}

ServiceReply AccountService::Login(const Envelope& env, const ServiceRequest& request) {
  const auto rec = RecordAs<Net::LoginNetSendLogin>(env.record);
  if (!rec) return Reply(env, kBadRequest, kMsgBadRequest, nullptr);
  const std::string email = LowerAscii(rec->email);
  // Input over these bounds gets the ordinary wrong-login answer before any hashing.
  if (!IsPlainField(email, 254) || rec->password.size() > 128) return Reply(env, kWrongLogin, kMsgWrongLogin, nullptr);
  // Two counters work together: the account key limits guesses at one account, the address key
  // limits guesses spread over many accounts from one address.
  const std::string accountKey = "login-account:" + email;
  const std::string addressKey = "login-address:" + request.remoteAddr;
  const int64_t since = Now() - limits_.throttleWindowMs;
  // Checked before the password, so even the right password is refused until enough failures have
  // left the window.
  if (store_->CountAttempts(accountKey, since) >= limits_.loginFailuresPerAccount ||
      store_->CountAttempts(addressKey, since) >= limits_.loginFailuresPerAddress) {
    Log("throttled a login");
    return Reply(env, kTooManyAttempts, kMsgTooMany, nullptr);
  }
  const auto account = store_->FindByEmail(email);
  bool ok = false;
  // An account without a password hash, such as a visitor's, cannot be entered with a password.
  if (account && !account->passwordHash.empty()) {
    ok = hasher_.Verify(account->passwordHash, rec->password);
  } else {
    // Without this call an unknown e-mail would be answered with no hashing work, and the shorter
    // reply time could show that it has no account.
    hasher_.VerifyNothing(rec->password);
  }
  if (!ok) {
    store_->AddAttempt(accountKey, Now());
    store_->AddAttempt(addressKey, Now());
    return Reply(env, kWrongLogin, kMsgWrongLogin, nullptr);
  }
  // Only the account counter is cleared. Clearing the address counter too would let one good
  // sign-in wipe out the failures made from that address on other accounts.
  store_->ClearAttempts(accountKey);
  store_->SetLastLogin(account->id, Now());
  Net::LoginNetBackLogin back;
  // A duration in seconds, not a point in time.
  back.expireTime = static_cast<int32_t>(limits_.tokenLifetimeSec);
  back.id = std::to_string(account->id);
  back.liveUserId = back.id;
  back.token = IssueToken(account->id);
  // The reply field is 32 bits wide, so a balance of 3000000000 is sent as 2147483647 and a
  // negative one as 0.
  back.data.goldCoin = static_cast<int32_t>(std::clamp<int64_t>(account->gold, 0, INT32_MAX));
  back.data.userId = static_cast<int32_t>(account->id);
  Log("signed in account " + back.id);
  return Ok(env, Json(back));
}

// Resumes a visitor account when the id and the device's uuid both match, and otherwise creates a
// new one. An unknown or malformed userId is therefore not an error.
ServiceReply AccountService::VisitorLogin(const Envelope& env) {
  const auto rec = RecordAs<Net::LoginNetSendVistorLogin>(env.record);
  if (!rec || !IsPlainField(rec->uuid, 128) || !IsPlainField(rec->userId, 32) || !IsPlainField(rec->timeZone, 8)) {
    return Reply(env, kBadRequest, kMsgBadRequest, nullptr);
  }
  int64_t id = 0;
  if (AllDigits(rec->userId) && rec->userId.size() < 18) {
    // The remembered visitor account comes back only to the device that made it.
    const auto row = store_->FindById(std::stoll(rec->userId));
    // Accounts with an e-mail are left out, so they cannot be entered without their password. The
    // check for an empty stored uuid keeps an empty uuid in the request from matching.
    if (row && row->email.empty() && !row->visitorUuid.empty() && ConstantTimeEquals(row->visitorUuid, rec->uuid)) {
      id = row->id;
    }
  }
  // Zero stands for no match, which relies on real account ids not being zero.
  if (id == 0) id = store_->CreateVisitor(rec->uuid, rec->timeZone, Now());
  store_->SetLastLogin(id, Now());
  Net::LoginNetBackVisitorLogin back;
  back.id = std::to_string(id);
  back.token = IssueToken(id);
  return Ok(env, Json(back));
}

ServiceReply AccountService::GetSecureCode(const Envelope& env) {
  const auto rec = RecordAs<Net::LoginNetSendGetSecureCode>(env.record);
  if (!rec) return Reply(env, kBadRequest, kMsgBadRequest, nullptr);
  const std::string email = LowerAscii(rec->email);
  if (!IsValidEmail(email)) return Reply(env, kBadFormat, "Invalid email address.", nullptr);
  // Held from the count to the stored code. Without it, parallel requests could all count below
  // the limit and each send a mail. ResetPwd takes the same mutex, so it cannot act on a code that
  // is being replaced.
  std::lock_guard lock(codeMutex_);
  const std::string mailKey = "code-mail:" + email;
  if (store_->CountAttempts(mailKey, Now() - limits_.codeMailWindowMs) >= limits_.codeMailsPerEmail) {
    Log("held back a secure-code mail (too many in the window)");
    return Ok(env, Json::object());
  }
  // Counted for unknown e-mails too, so the limit does not behave differently for them.
  store_->AddAttempt(mailKey, Now());
  // Known and unknown e-mails get the same answer; only a known one gets a mail.
  if (store_->FindByEmail(email)) {
    const std::string code = RandomDigits(limits_.codeDigits);
    // The hash covers the e-mail together with the code, so the same digits give a different hash
    // for another address. ResetPwd must build the text in the same way.
    store_->PutSecureCode(email, Sha256Hex(email + ":" + code), Now() + limits_.codeLifetimeMs);
    // The 10 minutes are fixed words in the mail and have to be kept in step with codeLifetimeMs.
    outbox_->Send(email, "Your Bramblewatch security code",
                  "Your security code is " + code + ".\nIt is valid for 10 minutes and can be used once.", Now());
    Log("mailed a secure code");
  }
  return Ok(env, Json::object());
}

ServiceReply AccountService::ResetPwd(const Envelope& env) {
  const auto rec = RecordAs<Net::LoginNetSendResetPwd>(env.record);
  if (!rec) return Reply(env, kBadRequest, kMsgBadRequest, nullptr);
  const std::string email = LowerAscii(rec->email);
  // Checked before the code is looked up, so an unsuitable new password costs no try and leaves
  // the code usable.
  if (!IsValidPassword(rec->newPassword)) {
    return Reply(env, kBadFormat, "The password must have 6 to 128 characters.", nullptr);
  }
  if (!IsPlainField(email, 254) || !IsPlainField(rec->captcha, 16)) return Reply(env, kBadCode, kMsgBadCode, nullptr);
  // Covers reading the code, counting the try and deleting it, so parallel guesses cannot share
  // one try and one code cannot be used twice.
  std::lock_guard lock(codeMutex_);
  const auto code = store_->GetSecureCode(email);
  if (!code) return Reply(env, kBadCode, kMsgBadCode, nullptr);
  if (code->expiresAt <= Now() || code->tries >= limits_.codeMaxTries) {
    store_->DeleteSecureCode(email);
    return Reply(env, kBadCode, kMsgBadCode, nullptr);
  }
  if (!ConstantTimeEquals(Sha256Hex(email + ":" + rec->captcha), code->codeHash)) {
    // With codeMaxTries at 5, four wrong codes are counted and the fifth deletes the code, so the
    // right one no longer works after that.
    if (code->tries + 1 >= limits_.codeMaxTries) {
      store_->DeleteSecureCode(email);
    } else {
      store_->CountSecureCodeTry(email);
    }
    return Reply(env, kBadCode, kMsgBadCode, nullptr);
  }
  // Deleted before the password changes, so the code is spent even if a later step throws.
  store_->DeleteSecureCode(email);
  const auto account = store_->FindByEmail(email);
  if (!account) return Reply(env, kBadCode, kMsgBadCode, nullptr);
  store_->SetPassword(account->id, hasher_.Hash(rec->newPassword));
  // Ends the sign-ins made with the old password. No token is issued here, so the user signs in
  // again, and clearing the failure count below keeps earlier wrong passwords from blocking that.
  store_->DeleteTokensOf(account->id);
  store_->ClearAttempts("login-account:" + email);
  Log("reset the password of account " + std::to_string(account->id));
  Net::LoginNetBackResetPwd back;
  // Assigns only the base-class part. The row was read before the password change, but none of the
  // copied fields depend on it.
  static_cast<Net::LoginNetBackRegister&>(back) = AccountRecord(*account);
  return Ok(env, Json(back));
}

ServiceReply AccountService::RefreshToken(const Envelope& env, const ServiceRequest& request) {
  const auto id = SignedInAccount(request);
  if (!id) return Reply(env, kNotSignedIn, kMsgNotSignedIn, nullptr);
  // The old token goes before the new one is issued, so the two are not valid together. If issuing
  // then fails, the client has to sign in again.
  store_->DeleteToken(Sha256Hex(HeaderOf(request, "authorization")));
  Net::LoginNetBackRefreshToken back;
  back.expireTime = static_cast<int32_t>(limits_.tokenLifetimeSec);
  back.token = IssueToken(*id);
  return Ok(env, Json(back));
}

ServiceReply AccountService::Logout(const Envelope& env, const ServiceRequest& request) {
  const auto id = SignedInAccount(request);
  if (!id) return Reply(env, kNotSignedIn, kMsgNotSignedIn, nullptr);
  // Removes only the token sent with this request; other tokens of the account stay valid.
  store_->DeleteToken(Sha256Hex(HeaderOf(request, "authorization")));
  return Ok(env, Json(true));
}

ServiceReply AccountService::Coin(const Envelope& env, const ServiceRequest& request, bool add) {
  const auto rec = RecordAs<Net::LoginNetGetGetCoin>(env.record);
  if (!rec) return Reply(env, kBadRequest, kMsgBadRequest, nullptr);
  // Gold is read and added only by the signed-in owner of the account (the token and the
  // account come in one read).
  const auto account = SignedInRow(request);
  // The ids are compared as text, so "007" does not match account 7. Another account's id gets the
  // same answer as a missing sign-in.
  if (!account || rec->userId != std::to_string(account->id)) return Reply(env, kNotSignedIn, kMsgNotSignedIn, nullptr);
  Net::LoginNetBackCoin back;
  back.userId = rec->userId;
  if (add) {
    // One request adds between 1 and 1000000; zero and negative amounts are refused, so this route
    // cannot take gold away.
    if (rec->goldCoin <= 0 || rec->goldCoin > 1000000) return Reply(env, kBadRequest, kMsgBadRequest, nullptr);
    // Uses the store's result and not the row read above, which may be out of date if another
    // request has added gold since.
    back.goldCoin = store_->AddGold(account->id, rec->goldCoin);
  } else {
    back.goldCoin = account->gold;
  }
  return Ok(env, Json(back));
}

}  // namespace service
