/*
 * Drives the account calls over HTTP: registration, login, token refresh, password reset,
 * throttling, visitor accounts and coins. Each test starts by making the account it needs and then
 * checks the code in the answer's body, which is separate from the HTTP status. Time limits are
 * tested by advancing the harness clock, so nothing waits. The suite runs once per store, with
 * SQLite and with PostgreSQL, and both must answer alike.
 */
#include <gtest/gtest.h>

#include "service_fixture.h"

namespace service {
namespace {

using Net::LoginNetType;

TEST_P(ServiceOverHttp, RegisterLoginRefreshAndLogout) {
  const auto reg = Register("Ann@Example.org", "garden42");
  ASSERT_EQ(reg.status, 200) << reg.text;
  EXPECT_EQ(Code(reg), 200);
  // The address is stored in lower case, which is why the logins below find the account under
  // either spelling.
  EXPECT_EQ(reg.body["data"]["email"], "ann@example.org");
  const std::string id = reg.body["data"]["id"];
  EXPECT_FALSE(id.empty());

  const auto login = Login("ann@example.org", "garden42");
  ASSERT_EQ(Code(login), 200) << login.text;
  EXPECT_EQ(login.body["data"]["id"], id);
  // Seven days in seconds, 604800.
  EXPECT_EQ(login.body["data"]["expireTime"], 7 * 24 * 3600);
  const std::string token = Token(login);
  EXPECT_EQ(token.size(), 64u);
  EXPECT_NE(Token(Login("ANN@example.org", "garden42")), token);  // fresh per login

  // A refresh swaps the token: the answer carries a new one and the one sent stops working.
  const auto refreshed = harness->Call(LoginNetType::RefreshToken, Net::Json{{"basic", {{"product_id", 495}}}},
                                       {{"Authorization", token}});
  ASSERT_EQ(Code(refreshed), 200) << refreshed.text;
  const std::string token2 = Token(refreshed);
  EXPECT_EQ(token2.size(), 64u);
  EXPECT_NE(token2, token);
  // The old token is spent.
  EXPECT_EQ(Code(harness->Call(LoginNetType::RefreshToken, Net::Json::object(), {{"Authorization", token}})), kNotSignedIn);

  EXPECT_EQ(Code(harness->Call(LoginNetType::Logout, Net::Json::object(), {{"Authorization", token2}})), 200);
  EXPECT_EQ(Code(harness->Call(LoginNetType::RefreshToken, Net::Json::object(), {{"Authorization", token2}})), kNotSignedIn);
  // A call with no Authorization header gets the same code as one with a spent token.
  EXPECT_EQ(Code(harness->Call(LoginNetType::RefreshToken, Net::Json::object())), kNotSignedIn);
}

TEST_P(ServiceOverHttp, TokensExpire) {
  ASSERT_EQ(Code(Register("exp@example.org", "garden42")), 200);
  const std::string token = Token(Login("exp@example.org", "garden42"));
  // At 604799999 ms, one short of seven days, the token can still be refreshed.
  harness->Clock().Advance(7LL * 24 * 3600 * 1000 - 1);
  const std::string token2 = Token(harness->Call(LoginNetType::RefreshToken, Net::Json::object(), {{"Authorization", token}}));
  ASSERT_FALSE(token2.empty());
  // A token that is exactly seven days old has already expired, so the limit itself is outside its
  // life.
  harness->Clock().Advance(7LL * 24 * 3600 * 1000);
  EXPECT_EQ(Code(harness->Call(LoginNetType::RefreshToken, Net::Json::object(), {{"Authorization", token2}})), kNotSignedIn);
}

TEST_P(ServiceOverHttp, DuplicateRegistrationIsRefusedWhateverTheCase) {
  ASSERT_EQ(Code(Register("dup@example.org", "garden42")), 200);
  // The second password differs so that the last login can show that the refused call did not
  // overwrite the first. The refusal still comes with HTTP status 200; just the code in the body
  // tells.
  const auto again = Register("DUP@example.org", "other-pass");
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(Code(again), kEmailTaken);
  EXPECT_FALSE(again.body["message"].get<std::string>().empty());
  EXPECT_EQ(Code(Login("dup@example.org", "other-pass")), kWrongLogin);  // the first password stays
}

TEST_P(ServiceOverHttp, RegistrationChecksTheFields) {
  // One fault per pair: no @, no dot in the domain, a leading space, a password of 5 characters,
  // one of 129, and an address of 250 + 5 = 255 characters.
  const std::pair<std::string, std::string> bad[] = {
      {"no-at-sign.org", "garden42"}, {"a@b", "garden42"}, {" a@b.cd", "garden42"}, {"a@b.cd", "five5"},
      {"a@b.cd", std::string(129, 'p')}, {std::string(250, 'a') + "@b.cd", "garden42"}};
  for (const auto& [email, password] : bad) {
    EXPECT_EQ(Code(Register(email, password)), kBadFormat) << email << " / " << password.size();
  }
  EXPECT_EQ(Code(Register("a@b.cd", "six666")), 200);
}

TEST_P(ServiceOverHttp, WrongPasswordAndUnknownEmailAnswerAlike) {
  ASSERT_EQ(Code(Register("bob@example.org", "garden42")), 200);
  const auto wrong = Login("bob@example.org", "garden43");
  const auto unknown = Login("nobody@example.org", "garden42");
  EXPECT_EQ(Code(wrong), kWrongLogin);
  EXPECT_EQ(Code(unknown), kWrongLogin);
  // Code and message are both equal, so the answer does not give away whether an address is
  // registered.
  EXPECT_EQ(wrong.body["message"], unknown.body["message"]);
  EXPECT_TRUE(wrong.body["data"].is_null());
}

TEST_P(ServiceOverHttp, SecureCodeResetsThePasswordOnce) {
  ASSERT_EQ(Code(Register("cat@example.org", "garden42")), 200);
  // Taken before the reset, because the test later needs a session that was opened with the old
  // password.
  const std::string oldToken = Token(Login("cat@example.org", "garden42"));
  // Asked in capitals but read under the lower-case address, so the code is tied to the normalised
  // e-mail.
  ASSERT_EQ(Code(AskCode("CAT@example.org")), 200);
  const std::string code = LastCode("cat@example.org");
  ASSERT_EQ(code.size(), 6u);

  const auto reset = Reset("cat@example.org", code, "new-garden");
  ASSERT_EQ(Code(reset), 200) << reset.text;
  EXPECT_EQ(reset.body["data"]["email"], "cat@example.org");
  EXPECT_EQ(Code(Login("cat@example.org", "garden42")), kWrongLogin);
  EXPECT_EQ(Code(Login("cat@example.org", "new-garden")), 200);
  // Sessions of the old password end with it.
  EXPECT_EQ(Code(harness->Call(LoginNetType::RefreshToken, Net::Json::object(), {{"Authorization", oldToken}})), kNotSignedIn);
  // The code is single-use.
  EXPECT_EQ(Code(Reset("cat@example.org", code, "third-garden")), kBadCode);
  // The refused third reset must leave the password of the first one in place.
  EXPECT_EQ(Code(Login("cat@example.org", "new-garden")), 200);
}

TEST_P(ServiceOverHttp, SecureCodeExpiresAfterTenMinutes) {
  ASSERT_EQ(Code(Register("dan@example.org", "garden42")), 200);
  ASSERT_EQ(Code(AskCode("dan@example.org")), 200);
  // The code lives 600000 ms; at 599999 ms it still works, and at the full 600000 ms below it does
  // not.
  harness->Clock().Advance(10 * 60 * 1000 - 1);
  EXPECT_EQ(Code(Reset("dan@example.org", LastCode("dan@example.org"), "new-garden")), 200);

  ASSERT_EQ(Code(AskCode("dan@example.org")), 200);
  harness->Clock().Advance(10 * 60 * 1000);
  EXPECT_EQ(Code(Reset("dan@example.org", LastCode("dan@example.org"), "newer-garden")), kBadCode);
  // The late reset changed nothing, so the password from the first reset is still valid.
  EXPECT_EQ(Code(Login("dan@example.org", "new-garden")), 200);
}

TEST_P(ServiceOverHttp, SecureCodeTakesAtMostFiveTries) {
  ASSERT_EQ(Code(Register("eve@example.org", "garden42")), 200);
  struct Case {
    int wrongTries;
    int lastCode;
  };
  // With four wrong tries the right code is the fifth and passes. With five, the tries are used up
  // and even the right code is refused.
  for (const Case c : {Case{4, 200}, Case{5, kBadCode}}) {
    ASSERT_EQ(Code(AskCode("eve@example.org")), 200);
    const std::string code = LastCode("eve@example.org");
    // Picks a text that is sure to differ from the real code, even if that happens to be 000000.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    for (int i = 0; i < c.wrongTries; ++i) EXPECT_EQ(Code(Reset("eve@example.org", wrong, "new-garden")), kBadCode);
    EXPECT_EQ(Code(Reset("eve@example.org", code, "garden42")), c.lastCode) << c.wrongTries;
  }
}

TEST_P(ServiceOverHttp, UnknownEmailIsAnsweredTheSameAndGetsNoMail) {
  ASSERT_EQ(Code(Register("fay@example.org", "garden42")), 200);
  auto known = AskCode("fay@example.org");
  auto unknown = AskCode("ghost@example.org");
  // The timestamp belongs to the moment of the answer and may differ, so it is taken out before
  // the bodies are compared as a whole.
  known.body.erase("timestamp");
  unknown.body.erase("timestamp");
  EXPECT_EQ(known.status, unknown.status);
  EXPECT_EQ(known.body, unknown.body);
  EXPECT_EQ(LastCode("ghost@example.org"), "");
  // The single mail is the one for the known address.
  EXPECT_EQ(harness->Mailbox().Read().size(), 1u);
  EXPECT_EQ(Code(Reset("ghost@example.org", "123456", "new-garden")), kBadCode);
}

TEST_P(ServiceOverHttp, LoginsAreThrottledPerAccountThenFreedByTime) {
  ASSERT_EQ(Code(Register("gil@example.org", "garden42")), 200);
  // Five wrong passwords are answered as such; the sixth login is turned away although its
  // password is right.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Code(Login("gil@example.org", "wrong-one")), kWrongLogin);
  EXPECT_EQ(Code(Login("gil@example.org", "garden42")), kTooManyAttempts);
  // One millisecond past 15 minutes, 900001 ms, puts the wrong tries outside the window.
  harness->Clock().Advance(15 * 60 * 1000 + 1);
  EXPECT_EQ(Code(Login("gil@example.org", "garden42")), 200);
}

TEST_P(ServiceOverHttp, LoginsAreThrottledPerAddress) {
  ASSERT_EQ(Code(Register("hal@example.org", "garden42")), 200);
  // Each try names another account, so the limit of five per account is not reached and just the
  // count for the client address grows.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Code(Login("stranger" + std::to_string(i) + "@example.org", "whatever")), kWrongLogin);
  }
  // A correct first login for this account is refused, since the twenty failures before it came
  // from the same address.
  EXPECT_EQ(Code(Login("hal@example.org", "garden42")), kTooManyAttempts);
}

TEST_P(ServiceOverHttp, VisitorAccountComesBackOnlyToItsDevice) {
  // An empty userId asks for a new visitor account, bound to the uuid sent with it.
  auto first = harness->Call(LoginNetType::VistorLogin, Net::Json{{"uuid", "device-1"}, {"userId", ""}, {"timeZone", "+8"}});
  ASSERT_EQ(Code(first), 200) << first.text;
  const std::string id = first.body["data"]["id"];
  EXPECT_EQ(Token(first).size(), 64u);
  const auto again = harness->Call(LoginNetType::VistorLogin, Net::Json{{"uuid", "device-1"}, {"userId", id}});
  EXPECT_EQ(again.body["data"]["id"], id);
  // Knowing the id is not enough: with another uuid the service answers with a different account.
  const auto other = harness->Call(LoginNetType::VistorLogin, Net::Json{{"uuid", "device-2"}, {"userId", id}});
  EXPECT_NE(other.body["data"]["id"], id);
}

TEST_P(ServiceOverHttp, CoinCallsNeedTheOwnersToken) {
  ASSERT_EQ(Code(Register("ivy@example.org", "garden42")), 200);
  const auto login = Login("ivy@example.org", "garden42");
  const std::string token = Token(login);
  const std::string id = login.body["data"]["id"];
  EXPECT_EQ(Code(harness->Call(LoginNetType::GetCoin, Net::Json{{"goldCoin", 0}, {"userId", id}})), kNotSignedIn);
  const auto add = harness->Call(LoginNetType::AddCoin, Net::Json{{"goldCoin", 50}, {"userId", id}}, {{"Authorization", token}});
  ASSERT_EQ(Code(add), 200) << add.text;
  EXPECT_EQ(add.body["data"]["goldCoin"], 50);
  EXPECT_EQ(harness->Call(LoginNetType::GetCoin, Net::Json{{"goldCoin", 0}, {"userId", id}}, {{"Authorization", token}})
                .body["data"]["goldCoin"],
            50);
  // The token is valid but belongs to another user: adding "0" turns an id such as 12 into 120.
  // The code is the same as for a missing token.
  EXPECT_EQ(Code(harness->Call(LoginNetType::AddCoin, Net::Json{{"goldCoin", 5}, {"userId", id + "0"}},
                               {{"Authorization", token}})),
            kNotSignedIn);
  // Coins can't be taken away through AddCoin; a negative amount is a bad request even from the
  // owner.
  EXPECT_EQ(Code(harness->Call(LoginNetType::AddCoin, Net::Json{{"goldCoin", -5}, {"userId", id}},
                               {{"Authorization", token}})),
            kBadRequest);
  EXPECT_EQ(Code(Login("ivy@example.org", "garden42")), 200);
  // The login record carries the balance one level deeper, in data.data. It is still 50, so the
  // refused calls with 5 and -5 had no effect.
  EXPECT_EQ(Login("ivy@example.org", "garden42").body["data"]["data"]["goldCoin"], 50);
}

// GoogleTest applies this to the TEST_P tests of ServiceOverHttp linked into the same program.
// hostile_input_test.cpp has no instantiation of its own, so it must be linked with one to run.
INSTANTIATE_TEST_SUITE_P(Stores, ServiceOverHttp, ::testing::Values("sqlite", "postgres"));

}  // namespace
}  // namespace service
