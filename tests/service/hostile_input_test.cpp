/*
 * Sends the service malformed, oversized, repeated and wrongly signed requests over HTTP and
 * checks the answer's status and code. Signed calls start out correct from SignLogin and are then
 * altered in one place, so that a refusal can be put down to that change. Tests end with ordinary
 * logins where it matters that the service and the accounts are unharmed. The last test searches
 * the log and the files on disk for passwords, tokens, codes and keys.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "account/net/aes_helper.h"
#include "account/net/base64.h"
#include "account/net/rsa_helper.h"
#include "account/net/envelope.h"
#include "account/net/net_decoder.h"
#include "service_fixture.h"

namespace service {
namespace {

using Net::LoginNetType;

TEST_P(ServiceOverHttp, HostileBodiesGetErrorRecordsAndTheServiceStaysUp) {
  const std::string login(Net::LoginNetPath(LoginNetType::Login));
  struct Case {
    const char* name;
    std::string path;
    std::string body;
    int status;
    int code;
  };
  // Two levels of failure show here. A body that can't be read as a request gets status 400, 404
  // or 413, while one that can be read gets status 200 with the error in its code. The oversized
  // text is 200 * 1024 = 204800 letters long. The NUL is written as a JSON escape, so the body
  // parses and the address simply matches no account.
  const Case cases[] = {
      {"not JSON", login, "{{{", 400, kBadRequest},
      {"empty body", login, "", 400, kBadRequest},
      {"array", login, "[1,2,3]", 400, kBadRequest},
      {"requestData missing", login, R"({"request_data":""})", 400, kBadRequest},
      {"requestData a string", login, R"({"requestData":"x"})", 400, kBadRequest},
      {"password a number", login, R"({"requestData":{"email":"a@b.cd","password":5}})", 200, kBadRequest},
      {"NUL in the e-mail", login, std::string(R"({"requestData":{"email":"a\u0000@b.cd","password":"garden42"}})"), 200,
       kWrongLogin},
      {"deep nesting", login, std::string(5000, '[') + std::string(5000, ']'), 400, kBadRequest},
      {"oversized body", login, R"({"requestData":{"email":")" + std::string(200 * 1024, 'a') + R"("}})", 413, kTooLarge},
      {"unknown path", "/hpay/sys/../../etc/passwd", "{}", 404, kNotFound},
      {"payment call without its envelope", std::string(Net::LoginNetPath(LoginNetType::GetPayConfig)), "{}", 400, kBadRequest},
  };
  for (const auto& c : cases) {
    // Sent without headers, so these bodies take the unsigned path.
    const auto r = harness->PostRaw(c.path, c.body, {});
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.text.substr(0, 200);
    EXPECT_EQ(Code(r), c.code) << c.name << ": " << r.text.substr(0, 200);
  }
  // Registering and signing in after the whole table shows that none of the bodies stopped the
  // service.
  ASSERT_EQ(Code(Register("after@example.org", "garden42")), 200);
  EXPECT_EQ(Code(Login("after@example.org", "garden42")), 200);
}

TEST_P(ServiceOverHttp, SqlMetacharactersAreJustText) {
  const std::string nasty[] = {"x' OR '1'='1", "a'); DROP TABLE accounts; --", "\"; DELETE FROM login_tokens; --",
                               "$1 $2 ?1 %s \\", "robert'); --"};
  for (const auto& s : nasty) {
    // The distance from the start of the array is the index, so each text gets its own account,
    // the first being q0'--@example.org. This works because s refers to the array element and is
    // not a copy.
    const std::string email = "q" + std::to_string(&s - nasty) + "'--@example.org";
    ASSERT_EQ(Code(Register(email, s + "pass")), 200) << s;
    EXPECT_EQ(Code(Login(email, s + "pass")), 200) << s;
    EXPECT_EQ(Code(Login(s, s)), kWrongLogin) << s;
    // This address fails once per text, five times in all, which is as many wrong logins as an
    // account may have. A sixth text could meet the throttle here and get kTooManyAttempts
    // instead.
    EXPECT_EQ(Code(Login("x' OR '1'='1' --@example.org", s)), kWrongLogin) << s;
    // Texts with spaces are no e-mail address; the others are one like any other.
    const bool hasSpace = s.find(' ') != std::string::npos;
    EXPECT_EQ(Code(AskCode(s + "@example.org")), hasSpace ? kBadFormat : 200) << s;
    // The text is sent as the code, and the refusal keeps the old password valid for the last
    // loop.
    EXPECT_EQ(Code(Reset(email, s, "new-garden")), kBadCode) << s;
    EXPECT_EQ(Code(harness->Call(LoginNetType::VistorLogin, Net::Json{{"uuid", s}, {"userId", s}, {"timeZone", "+1"}})), 200);
    EXPECT_EQ(Code(harness->Call(LoginNetType::RefreshToken, Net::Json::object(), {{"Authorization", s}})), kNotSignedIn);
  }
  // Every account is still there and nothing was deleted.
  for (const auto& s : nasty) {
    // Runs after the texts have all been through every call above, so damage done by a later one
    // to an earlier account would show.
    EXPECT_EQ(Code(Login("q" + std::to_string(&s - nasty) + "'--@example.org", s + "pass")), 200) << s;
  }
}

// A signed JSON envelope of a login, as the payment layer builds them.
struct SignedCall {
  std::string body;
  Net::Headers headers;
};

// The stamp is passed in, not read from a clock, so a test can sign correctly for a moment in the
// past or future. The headers are built for GetPayConfig although the callers post to the Login
// path, and the service accepts that.
SignedCall SignLogin(const ServiceHarness& h, const std::string& email, const std::string& password, int64_t stampMs) {
  const Net::EncryptionData d = Net::NetEnvelope::RequestDataToJson(
      Net::Json{{"email", email}, {"password", password}}, Net::Json::object(), h.Keys().shared,
      [stampMs] { return stampMs; });
  return {d.strData, Net::NetEnvelope::RequestHeaders(d, LoginNetType::GetPayConfig, "")};
}

// Changes headers that are already there and adds none. The match is exact, so a misspelt name
// would leave the call valid and the case would test nothing.
void SetHeader(Net::Headers& headers, const std::string& name, const std::string& value) {
  for (auto& [k, v] : headers) {
    if (k == name) v = value;
  }
}

TEST_P(ServiceOverHttp, SignedRequestsVerifyAndAnswerEncrypted) {
  ASSERT_EQ(Code(Register("sig@example.org", "garden42")), 200);
  const std::string path(Net::LoginNetPath(LoginNetType::Login));
  const auto call = SignLogin(*harness, "sig@example.org", "garden42", harness->Clock().NowMs());
  const auto r = harness->PostRaw(path, call.body, call.headers);
  ASSERT_EQ(Code(r), 200) << r.text;
  ASSERT_TRUE(r.body["data"].is_string());  // encrypted under the answer IV
  // Decoding takes the raw answer text and decrypts the data itself, so this also checks that the
  // service's answer can be read by the game's own decoder.
  const auto decoded = Net::NetDecoder::AccountAnswer<Net::LoginNetBackLogin>(r.text);
  ASSERT_TRUE(decoded.dataObject.has_value());
  EXPECT_EQ(decoded.dataObject->token.size(), 64u);

  // The same signed request again is a replay.
  EXPECT_EQ(Code(harness->PostRaw(path, call.body, call.headers)), kRefused);

  // The signed form envelope reaches the same call.
  const auto form = Net::NetEnvelope::BuildSignedForm(Net::Json{{"email", "sig@example.org"}, {"password", "garden42"}},
                                                      harness->Keys().shared, [&] { return harness->Clock().NowMs(); });
  // Signed afresh with the same e-mail and password, and not mistaken for a replay of the call
  // above.
  EXPECT_EQ(Code(harness->PostRaw(path, form.body, form.headers)), 200);
}

TEST_P(ServiceOverHttp, StaleForgedAndBrokenSignedRequestsAreRefused) {
  ASSERT_EQ(Code(Register("sig2@example.org", "garden42")), 200);
  const std::string path(Net::LoginNetPath(LoginNetType::Login));
  // Read once and the clock is not moved, so a case's offset is exactly how far its stamp is from
  // the service's time.
  const int64_t now = harness->Clock().NowMs();
  struct Case {
    const char* name;
    int64_t stampOffsetMs;
    std::function<void(SignedCall&)> spoil;
    int code;
  };
  // The stamp may be off by 300 s in both directions, limit included; 301 s is too much. These
  // cases are signed correctly for their shifted time, so the stamp alone decides. The others use
  // an offset of 0 and spoil something else.
  const Case cases[] = {
      {"300 s early is still fine", -300 * 1000, [](SignedCall&) {}, 200},
      {"300 s late is still fine", 300 * 1000, [](SignedCall&) {}, 200},
      {"301 s early", -301 * 1000, [](SignedCall&) {}, kRefused},
      {"301 s late", 301 * 1000, [](SignedCall&) {}, kRefused},
      {"forged signature", 0, [](SignedCall& c) { SetHeader(c.headers, "s-encode-sign", std::string(32, 'A')); }, kRefused},
      {"stamp changed after signing", 0,
       [now](SignedCall& c) { SetHeader(c.headers, "s-encode-timestamp", std::to_string(now + 1)); }, kRefused},
      {"other version", 0, [](SignedCall& c) { SetHeader(c.headers, "s-encode-v1", "s0000"); }, kRefused},
      {"RSA part not Base64", 0, [](SignedCall& c) { SetHeader(c.headers, "s-encode-rsa", "@@@"); }, kRefused},
      {"RSA part of another text", 0,
       [](SignedCall& c) { SetHeader(c.headers, "s-encode-rsa", Net::Base64Encode(std::string(64, '\x01'))); }, kRefused},
      {"signature without a stamp", 0, [](SignedCall& c) { SetHeader(c.headers, "s-encode-timestamp", ""); }, kRefused},
      {"body not JSON", 0, [](SignedCall& c) { c.body = "nope"; }, kRefused},
  };
  for (const auto& c : cases) {
    auto call = SignLogin(*harness, "sig2@example.org", "garden42", now + c.stampOffsetMs);
    // Spoiling comes after signing, so the signature still belongs to the untouched call.
    c.spoil(call);
    EXPECT_EQ(Code(harness->PostRaw(path, call.body, call.headers)), c.code) << c.name;
  }

  // Ciphertexts that are not Base64, or whose padding does not check, signed correctly.
  const auto& keys = harness->Keys().shared;
  // The IV is made here because it has to be used twice: for the ciphertext and, under RSA, in the
  // header.
  const std::string iv = Net::AESHelper::GenerateIV(16);
  // Proper Base64 and whole blocks, but encrypted under another key, so the padding is wrong once
  // the service decrypts it with its own.
  const std::string badPadding = Net::AESHelper::Encrypt("{\"email\":1}", "OtherKeyOtherKey", iv);
  // The last text decodes to 5 bytes, which is not a multiple of the 16-byte AES block.
  const std::vector<std::string> encs{"%%%not-base64", badPadding, Net::Base64Encode("short")};
  for (const std::string& enc : encs) {
    const std::string ts = std::to_string(now);
    // Built by hand so that the signature covers exactly this ciphertext. With a wrong signature
    // the request could be refused before decryption is tried.
    const Net::Headers h{{"Content-Type", "application/json"},
                         {"s-encode-v1", "s0514"},
                         {"s-encode-rsa", Net::RSAHelper::Encrypt(iv, keys.publicKeyRsaXml)},
                         {"s-encode-sign", Net::NetEnvelope::Sign(keys.signKey, enc, ts)},
                         {"s-encode-timestamp", ts}};
    const Net::Json shell{{"sign", ""}, {"timestamp", now}, {"requestData", ""}, {"request_data", enc}};
    const auto r = harness->PostRaw(path, shell.dump(), h);
    EXPECT_EQ(r.status, 400) << enc;
    // The code is the same as for a bad signature, so the answer does not say which step failed.
    EXPECT_EQ(Code(r), kRefused) << enc;
  }
  // A plain login works after a dozen refused calls, so they do not use up the account's wrong
  // tries.
  EXPECT_EQ(Code(Login("sig2@example.org", "garden42")), 200);
}

TEST_P(ServiceOverHttp, NoSecretReachesTheLogTheStoreOrTheOutboxUnhashed) {
  // Unusual texts, so that a hit in a log line or a file is not a coincidence.
  const std::string password = "Pw-9f8e7d6c";
  const std::string newPassword = "Pw-1a2b3c4d";
  ASSERT_EQ(Code(Register("jo@example.org", password)), 200);
  const std::string token = Token(Login("jo@example.org", password));
  ASSERT_EQ(Code(AskCode("jo@example.org")), 200);
  const std::string code = LastCode("jo@example.org");
  ASSERT_EQ(Code(Reset("jo@example.org", code, newPassword)), 200);
  // Collected after register, login, code request and reset have run, since those are the calls
  // that handle these values. The two keys the service shares with the game are searched for as
  // well.
  std::vector<std::string> secrets{password, newPassword, token, code, harness->Keys().shared.aesKey,
                                   harness->Keys().shared.signKey};
  for (const auto& line : harness->LogLines()) {
    for (const auto& s : secrets) EXPECT_EQ(line.find(s), std::string::npos) << line;
  }
  // The store files (SQLite keeps them in the test folder; PostgreSQL's are checked through
  // the same statements) hold no password, token or code in the clear.
  for (const auto& e : std::filesystem::recursive_directory_iterator(harness->Dir())) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // Read in binary and searched as raw bytes, so text inside a database file is found without
    // knowing its format.
    const std::string bytes = ss.str();
    const bool isMail = e.path().extension() == ".eml";
    for (const auto& s : secrets) {
      if (isMail && s == code) continue;  // the mail carries the code itself, nothing else
      EXPECT_EQ(bytes.find(s), std::string::npos) << e.path() << " holds a secret";
    }
  }
}

}  // namespace
}  // namespace service
