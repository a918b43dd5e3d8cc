/*
 * Checks how a request record or a parameter dictionary becomes the body and headers of a call.
 * The plain form is bare JSON with empty signature fields. The signed form encrypts the parameters
 * with AES under a fresh vector, wraps that vector with RSA and signs the ciphertext together with
 * a timestamp. The tests play the receiving side by opening the result with the private key, and
 * they pass in their own clock to make the timestamps predictable.
 */
#include <gtest/gtest.h>

#include "account/net/aes_helper.h"
#include "account/net/envelope.h"
#include "account/net/login_net_records.h"
#include "account/net/md5_helper.h"
#include "account/net/rsa_helper.h"
#include "net_test_keys.h"

namespace Net {
namespace {

// The marker returned for a missing header keeps it apart from a header that is present with an
// empty value.
std::string HeaderOf(const Headers& h, const std::string& name) {
  for (const auto& [k, v] : h) {
    if (k == name) return v;
  }
  return "<absent>";
}

TEST(NetEnvelope, SignatureIsSaltQSaltTSaltWithNothingBetween) {
  // The salt stands before, between and after the two values, so S, Q and T are hashed as SQSTS.
  // Swapping the values gives STSQS and another hash.
  EXPECT_EQ(NetEnvelope::Sign("S", "Q", "T"), MD5Helper::CreateMD5("SQSTS"));
  EXPECT_NE(NetEnvelope::Sign("S", "Q", "T"), NetEnvelope::Sign("S", "T", "Q"));
}

TEST(NetEnvelope, PlainEnvelopeOfTokenRefreshHoldsOnlyBasic) {
  LoginNetRequestDataBase record;
  // The value set here must not show up in the output, because building the envelope replaces
  // "basic".
  record.basic = Json{{"stale", 1}};
  const EncryptionData d = NetEnvelope::RequestDataToJson(&record);
  EXPECT_EQ(d.strData, R"({"requestData":{"basic":{"product_id":495}},"request_data":"","sign":"","timestamp":0})");
  EXPECT_EQ(d.rsaEncKey, "");
  EXPECT_EQ(d.sign, "");
  EXPECT_EQ(d.strStamp, "");
}

// The comparison is on the exact text, so it pins the order of the members and the escaping of the
// quote as well as the values. Fields left unset are written as empty strings, not dropped.
TEST(NetEnvelope, PlainEnvelopeWritesOwnFieldsInOrderThenBasic) {
  LoginNetSendLogin login;
  login.email = "a@b.c";
  login.password = "pa\"ss";
  EXPECT_EQ(NetEnvelope::RequestDataToJson(&login).strData,
            R"({"requestData":{"email":"a@b.c","password":"pa\"ss","liveReq":"","basic":{"product_id":495}},)"
            R"("request_data":"","sign":"","timestamp":0})");
  LoginNetSendResetPwd reset;
  EXPECT_EQ(NetEnvelope::RequestDataToJson(&reset).strData,
            R"({"requestData":{"captcha":"","email":"","newPassword":"","basic":{"product_id":495}},)"
            R"("request_data":"","sign":"","timestamp":0})");
  // A null record has no type to deduce, so the template argument is spelled out. It gives a null
  // requestData without a "basic".
  EXPECT_EQ(NetEnvelope::RequestDataToJson<LoginNetSendLogin>(nullptr).strData,
            R"({"requestData":null,"request_data":"","sign":"","timestamp":0})");
}

TEST(NetEnvelope, HeadersCarryAuthorizationOnlyForSessionCalls) {
  const EncryptionData plain{"{}", "", "", ""};
  const std::pair<LoginNetType, bool> cases[] = {
      {LoginNetType::Register, false},     {LoginNetType::Login, false},         {LoginNetType::Logout, true},
      {LoginNetType::RefreshToken, true},  {LoginNetType::ResetPwd, false},      {LoginNetType::GetSecureCode, false},
      {LoginNetType::VistorLogin, false},  {LoginNetType::GetCoin, false},       {LoginNetType::AddCoin, false}};
  for (const auto& [type, carries] : cases) {
    const Headers h = NetEnvelope::RequestHeaders(plain, type, "tok en");
    EXPECT_EQ(h.front(), (std::pair<std::string, std::string>{"Content-Type", "application/json"}));
    EXPECT_EQ(HeaderOf(h, "Authorization"), carries ? "tok en" : "<absent>") << static_cast<int>(type);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // With no key, signature or stamp the signing headers must be left out, not sent empty.
    for (const auto& [k, v] : h) EXPECT_NE(k.rfind("s-encode-", 0), 0u) << k;
  }
  const Headers s = NetEnvelope::RequestHeaders(EncryptionData{"{}", "R", "SIG", "123"}, LoginNetType::GetPayConfig, "");
  const Headers expected{{"Content-Type", "application/json"},
                         {"s-encode-v1", "s0514"},
                         {"s-encode-rsa", "R"},
                         {"s-encode-sign", "SIG"},
                         {"s-encode-timestamp", "123"}};
  EXPECT_EQ(s, expected);
}

TEST(NetEnvelope, SignedFormIsFreshPerRequestAndVerifiesAgainstTheKeyPair) {
  const auto& keys = NetTestKeys::Get();
  const Json params{{"amount", 5}, {"name", "gold & más"}};
  // With the clock held still, the two forms can differ only through their random parts.
  const NetEnvelope::Clock clock = [] { return int64_t{1700000000123}; };
  const SignedForm a = NetEnvelope::BuildSignedForm(params, keys.settings, clock);
  const SignedForm b = NetEnvelope::BuildSignedForm(params, keys.settings, clock);
  // A new vector changes the ciphertext, and the signature covers the ciphertext, so it changes as
  // well.
  EXPECT_NE(a.enc, b.enc);
  EXPECT_NE(a.rsa, b.rsa);
  EXPECT_NE(a.sign, b.sign);
  for (const SignedForm* f : {&a, &b}) {
    EXPECT_EQ(f->ts, "1700000000123");
    EXPECT_EQ(f->sign, NetEnvelope::Sign(keys.settings.signKey, f->enc, f->ts));
    EXPECT_EQ(f->sign.size(), 32u);
    // Decryption takes two steps: the private key gives back the vector, and the shared AES key
    // with that vector opens the parameters.
    const std::string iv = RSAHelper::Decrypt(f->rsa, keys.privateKeyPem);
    EXPECT_EQ(AESHelper::Decrypt(f->enc, keys.settings.aesKey, iv), R"({"amount":5,"name":"gold & más"})");
    // The body carries the escaped ciphertext, while the signature above is taken over the
    // unescaped one.
    EXPECT_EQ(f->body, "request_data=" + NetEnvelope::FormEncode(f->enc));
    const Headers expected{{"Content-Type", "application/x-www-form-urlencoded"},
                           {"s-encode-v1", "s0514"},
                           {"s-encode-rsa", f->rsa},
                           {"s-encode-sign", f->sign},
                           {"s-encode-timestamp", "1700000000123"},
                           {"REQ_POST_ID", "0"}};
    EXPECT_EQ(f->headers, expected);
  }
}

TEST(NetEnvelope, SignedJsonAddsBasicAndReadsTheClockTwice) {
  const auto& keys = NetTestKeys::Get();
  int64_t now = 1000;
  // The clock moves on by one with each reading: the first, 1000, goes into the signature and its
  // stamp, the second, 1001, into the outer JSON.
  const NetEnvelope::Clock clock = [&] { return now++; };
  const EncryptionData d =
      NetEnvelope::RequestDataToJson(Json{{"k", "v"}}, Json{{"device", "pc"}}, keys.settings, clock);
  EXPECT_EQ(d.strStamp, "1000");
  const Json shell = Json::parse(d.strData);
  // The ciphertext is random, so it is copied from the result itself. What this compares is the
  // other members and the order of them all.
  EXPECT_EQ(shell.dump(), Json({{"sign", ""}, {"timestamp", 1001}, {"requestData", ""},
                                {"request_data", shell["request_data"]}}).dump());
  EXPECT_EQ(d.sign, NetEnvelope::Sign(keys.settings.signKey, shell["request_data"].get<std::string>(), "1000"));
  const std::string iv = RSAHelper::Decrypt(d.rsaEncKey, keys.privateKeyPem);
  EXPECT_EQ(AESHelper::Decrypt(shell["request_data"].get<std::string>(), keys.settings.aesKey, iv),
            R"({"k":"v","basic":{"device":"pc"}})");
  // A dictionary with its own "basic" keeps it.
  const EncryptionData own =
      NetEnvelope::RequestDataToJson(Json{{"basic", 1}}, Json{{"device", "pc"}}, keys.settings, clock);
  const std::string iv2 = RSAHelper::Decrypt(own.rsaEncKey, keys.privateKeyPem);
  // An existing "basic" is neither replaced nor merged with the device data, unlike the one in a
  // record.
  EXPECT_EQ(AESHelper::Decrypt(Json::parse(own.strData)["request_data"].get<std::string>(), keys.settings.aesKey, iv2),
            R"({"basic":1})");
}

// The password holds an escaped quote: a mask that stopped at the first quote character would
// leave its tail in the log. The space after a colon is kept, and a token given as a number is
// hidden like one given as text.
TEST(NetEnvelope, LogMaskingHidesPasswordsAndTokens) {
  const std::string req = R"({"requestData":{"email":"a@b.c","password":"s3cr\"et","newPassword": "n3w","basic":{}}})";
  const std::string masked = NetEnvelope::MaskRequestForLog(req);
  EXPECT_EQ(masked, R"({"requestData":{"email":"a@b.c","password":"***","newPassword": "***","basic":{}}})");
  const std::string ans = R"({"data":{"token":"abcdef","id":"7"},"code":200,"x":{"token":12345}})";
  const std::string maskedAnswer = NetEnvelope::MaskAnswerForLog(ans);
  EXPECT_EQ(NetEnvelope::MaskRequestForLog(R"({"captcha":"482913","email":"a@b.c"})"),
            R"({"captcha":"***","email":"a@b.c"})");
  EXPECT_EQ(maskedAnswer.find("abcdef"), std::string::npos);
  EXPECT_EQ(maskedAnswer.find("12345"), std::string::npos);
  EXPECT_NE(maskedAnswer.find(R"("id":"7")"), std::string::npos);
}

TEST(NetEnvelope, FormEncodingEscapesBase64Characters) {
  // In a form body a bare + means a space, so the + of Base64 has to become %2B or the receiver
  // would decode another ciphertext.
  EXPECT_EQ(NetEnvelope::FormEncode("a+b/c=d e"), "a%2Bb%2Fc%3Dd+e");
}

}  // namespace
}  // namespace Net
