/*
 * Feeds answer texts to NetDecoder's account, payment and API readers and checks the code, the
 * message, the timestamp and the decoded payload. An answer that cannot be read as a whole comes
 * back with code -1, while one whose payload alone is unusable keeps its code and has an empty
 * dataObject. Tests with encrypted payloads depend on NetTestKeys::Get(), which makes the keys on
 * its first call and installs them as the current settings. Encrypted uses the same key and
 * vector, so the decoder can open what the tests produce.
 */
#include <gtest/gtest.h>

#include "account/net/aes_helper.h"
#include "account/net/login_net_records.h"
#include "account/net/net_decoder.h"
#include "account/net/net_sender.h"
#include "net_test_keys.h"

namespace Net {
namespace {

std::string Encrypted(const std::string& text) {
  const auto& keys = NetTestKeys::Get();
  return AESHelper::Encrypt(text, keys.settings.aesKey, keys.settings.aesInitVector);
}

TEST(NetDecoder, AccountDecoderReadsPlainAndEncryptedPayloads) {
  // Called for its side effect: the current settings must hold the test keys before anything is
  // decoded.
  NetTestKeys::Get();
  const std::string payload = R"({"id":"42","token":"t0k"})";
  struct Case {
    const char* name;
    Json data;
    bool decoded;
  };
  // The second row's std::string becomes a JSON string that contains JSON text, unlike the parsed
  // object of the first row.
  const Case cases[] = {
      {"object", Json::parse(payload), true},
      {"plain JSON text in a string", payload, true},
      {"encrypted text", Encrypted(payload), true},
      {"empty string", "", false},
      {"null", nullptr, false},
      {"garbage string", "%%%not", false},
      {"number", 5, false},
      {"array", Json::array({1}), false},
  };
  for (const auto& c : cases) {
    // Code, message and timestamp are good in every row, so a bad payload may show up in
    // dataObject alone.
    const Json answer{{"data", c.data}, {"code", 200}, {"message", "m"}, {"timestamp", 9}};
    const auto r = NetDecoder::AccountAnswer<LoginNetBackVisitorLogin>(answer.dump());
    EXPECT_EQ(r.code, 200) << c.name;
    EXPECT_EQ(r.message, "m") << c.name;
    EXPECT_EQ(r.timestamp, 9) << c.name;
    // This has to be an ASSERT, because the lines below dereference the optional.
    ASSERT_EQ(r.dataObject.has_value(), c.decoded) << c.name;
    if (c.decoded) {
      EXPECT_EQ(r.dataObject->id, "42");
      EXPECT_EQ(r.dataObject->token, "t0k");
    }
  }
}

TEST(NetDecoder, PaymentDecoderAlwaysDecrypts) {
  NetTestKeys::Get();
  const std::string payload = R"({"id":"42","token":"t0k"})";
  // The account decoder accepts this same plain text; here it leaves the payload empty but still
  // keeps code 200.
  const auto plain = NetDecoder::PaymentAnswer<LoginNetBackVisitorLogin>(Json{{"data", payload}, {"code", 200}}.dump());
  EXPECT_EQ(plain.code, 200);
  EXPECT_FALSE(plain.dataObject.has_value());
  const auto enc = NetDecoder::PaymentAnswer<LoginNetBackVisitorLogin>(Json{{"data", Encrypted(payload)}, {"code", 200}}.dump());
  ASSERT_TRUE(enc.dataObject.has_value());
  EXPECT_EQ(enc.dataObject->id, "42");
}

TEST(NetDecoder, UnreadableAnswersGiveMinusOne) {
  // In order: no answer, empty text, text that is not JSON, JSON that is not an object, and an
  // object whose code has the wrong type.
  const std::optional<std::string> cases[] = {std::nullopt, "", "not json", "[1,2]", R"({"code":"two hundred"})"};
  for (const auto& raw : cases) {
    const auto r = NetDecoder::AccountAnswer<LoginEmpty>(raw);
    EXPECT_EQ(r.code, -1) << raw.value_or("<null>");
    EXPECT_FALSE(r.isSuccess());
    EXPECT_FALSE(r.dataObject.has_value());
  }
}

TEST(NetDecoder, NumbersOutOfRangeForAnIntegerMemberDoNotRead) {
  // The answer's own members: the whole answer does not read.
  const std::string answers[] = {R"({"code":1e93})", R"({"code":2147483648})", R"({"code":-2147483649.0})",
                                 R"({"code":200,"timestamp":9.3e18})", R"({"code":200,"goldCoin":-1e300})"};
  // 2147483648 is one above the 32-bit maximum and -2147483649 one below the minimum; 9.3e18 is
  // just past the 64-bit maximum of about 9.22e18.
  for (const auto& raw : answers) {
    const auto r = NetDecoder::AccountAnswer<LoginEmpty>(raw);
    // The last two rows carry a valid code 200 and still give -1, so one bad member discards the
    // members that were fine.
    EXPECT_EQ(r.code, -1) << raw;
    EXPECT_EQ(r.timestamp, 0) << raw;
    EXPECT_EQ(r.goldCoin, 0) << raw;
  }
  // A payload record's member: the payload is left empty.
  const auto coin = NetDecoder::AccountAnswer<LoginNetBackCoin>(R"({"code":200,"data":{"goldCoin":1e30}})");
  EXPECT_EQ(coin.code, 200);
  EXPECT_FALSE(coin.dataObject.has_value());
  // In range, a number written with a fraction or an exponent still reads.
  const auto fine = NetDecoder::AccountAnswer<LoginNetBackCoin>(R"({"code":2e2,"timestamp":-9.2e18,"data":{"goldCoin":12.0}})");
  EXPECT_EQ(fine.code, 200);
  // The value lies above the 64-bit minimum of about -9.22e18, and a double holds it exactly, so
  // an exact comparison works.
  EXPECT_EQ(fine.timestamp, -9200000000000000000);
  ASSERT_TRUE(fine.dataObject.has_value());
  EXPECT_EQ(fine.dataObject->goldCoin, 12);
}

TEST(NetDecoder, BooleanPayloadAndStringFallback) {
  NetTestKeys::Get();
  const auto b = NetDecoder::AccountAnswer<bool>(R"({"data":true,"code":200})");
  ASSERT_TRUE(b.dataObject.has_value());
  // Checks the value itself, since an optional that holds false also has a value.
  EXPECT_TRUE(*b.dataObject);
  // A string payload that is neither JSON nor ciphertext is kept as it is for a text type.
  const auto s = NetDecoder::AccountAnswer<std::string>(R"({"data":"hello","code":200})");
  ASSERT_TRUE(s.dataObject.has_value());
  EXPECT_EQ(*s.dataObject, "hello");
}

TEST(NetDecoder, MissingMembersKeepDefaultsAndWrongTypesLeaveDataEmpty) {
  // The token is a number where text is expected, which drops the payload but not the code and
  // message.
  const auto r = NetDecoder::AccountAnswer<LoginNetBackLogin>(R"({"code":1002203,"message":"elsewhere","data":{"token":5}})");
  EXPECT_EQ(r.code, 1002203);
  EXPECT_FALSE(r.dataObject.has_value());
  EXPECT_TRUE(r.isForceLogin());
  EXPECT_FALSE(r.isEmailOrPwdError());
  const auto m = NetDecoder::AccountAnswer<LoginNetBackLogin>(R"({"code":1002201,"message":"wrong","data":{"id":"1"}})");
  ASSERT_TRUE(m.dataObject.has_value());
  EXPECT_EQ(m.dataObject->expireTime, 0);
  EXPECT_TRUE(m.isEmailOrPwdError());
  // The first three codes are rejections; 1002504 is the next one up and must count as an e-mail
  // or password error instead.
  const std::pair<int, bool> rejects[] = {{1002501, true}, {1002502, true}, {1002503, true}, {1002504, false}};
  for (const auto& [code, reject] : rejects) {
    LoginNetResponseData<LoginEmpty> rec;
    rec.code = code;
    rec.message = "x";
    EXPECT_EQ(rec.isRejectLogin(), reject) << code;
    EXPECT_EQ(rec.isEmailOrPwdError(), !reject) << code;
  }
}

TEST(NetDecoder, HttpErrorStatusIsNotReadAndGivesMinusOne) {
  // The 500 and 404 rows carry a body with code 200, so a result of -1 shows that the body was not
  // used. Status 399 is still read and gives the body's own 7.
  const struct {
    NetAnswer answer;
    int code;
  } cases[] = {
      {{true, 500, R"({"code":200,"data":"{}"})", ""}, -1},
      {{true, 404, R"({"code":200})", ""}, -1},
      {{false, 0, "", "connection refused"}, -1},
      {{true, 200, R"({"code":200,"data":"{}"})", ""}, 200},
      {{true, 399, R"({"code":7})", ""}, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NetDecoder::AccountAnswer<LoginEmpty>(AnswerBytes(c.answer)).code, c.code) << c.answer.status;
  }
}

TEST(NetDecoder, ApiAnswerSucceedsOnlyWithCode200AndADecryptablePayload) {
  NetTestKeys::Get();
  struct Case {
    const char* name;
    std::string text;
    bool ok;
  };
  // The 401 row has a payload that decrypts, so its code alone makes it fail; the plain row has
  // code 200 and fails on its payload.
  const Case cases[] = {
      {"200 encrypted", Json{{"code", 200}, {"data", Encrypted(R"({"url":"x"})")}}.dump(), true},
      {"401", Json{{"code", 401}, {"data", Encrypted(R"({"url":"x"})")}, {"message", "no"}}.dump(), false},
      {"empty", "", false},
      {"200 plain payload", Json{{"code", 200}, {"data", R"({"url":"x"})"}}.dump(), false},
      {"not json", "<html>", false},
  };
  for (const auto& c : cases) {
    const auto [ok, value] = NetDecoder::ReadApiAnswer<Json>("http://x/hpay/config", c.text);
    EXPECT_EQ(ok, c.ok) << c.name;
    // The value is null after a failure, so its member is looked up only on success.
    if (ok) {
      EXPECT_EQ(value["url"], "x");
    } else {
      EXPECT_TRUE(value.is_null()) << c.name;
    }
  }
}

}  // namespace
}  // namespace Net
