/*
 * Gives the service tests a running harness per case and short calls for the account requests.
 * SetUp builds the harness for the store named by the test parameter; the helpers fill a request
 * record, send it through the harness in a plain envelope and hand back the parsed reply. Code and
 * Token read that reply, and LastCode reads the outbox the service mails into.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "account/net/login_net_records.h"
#include "postgres_server.h"
#include "service_harness.h"

namespace service {

// Every case runs once on SQLite and once on PostgreSQL.
class ServiceOverHttp : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgres" && !PostgresTestServer::Get()) {
      // The skip returns from SetUp and the test body does not run, so the harness may stay null.
      GTEST_SKIP() << "PostgreSQL store not tested: " << PostgresTestServer::Why();
    }
    harness = std::make_unique<ServiceHarness>(GetParam(), Limits());
  }
  // A subclass overrides this to test other limits; SetUp calls it, so the override takes effect.
  virtual ServiceLimits Limits() const { return {}; }

  HttpReply Register(const std::string& email, const std::string& password) {
    Net::LoginNetSendRegister r;
    r.email = email;
    r.password = password;
    r.liveReq = "1";
    return harness->Call(Net::LoginNetType::Register, Net::Json(r));
  }
  HttpReply Login(const std::string& email, const std::string& password) {
    Net::LoginNetSendLogin r;
    r.email = email;
    r.password = password;
    return harness->Call(Net::LoginNetType::Login, Net::Json(r));
  }
  HttpReply AskCode(const std::string& email) {
    Net::LoginNetSendGetSecureCode r;
    r.email = email;
    r.audit_name = "bramblewatch";
    return harness->Call(Net::LoginNetType::GetSecureCode, Net::Json(r));
  }
  HttpReply Reset(const std::string& email, const std::string& code, const std::string& newPassword) {
    Net::LoginNetSendResetPwd r;
    r.captcha = code;
    r.email = email;
    r.newPassword = newPassword;
    return harness->Call(Net::LoginNetType::ResetPwd, Net::Json(r));
  }
  // The code of the newest mail to the address ("" when there is none).
  std::string LastCode(const std::string& email) {
    std::string code;
    // The loop does not stop at a match, so the last one read wins.
    for (const auto& m : harness->Mailbox().Read()) {
      std::smatch match;
      if (m.to == email && std::regex_search(m.text, match, std::regex("code is ([0-9]+)"))) code = match[1];
    }
    return code;
  }
  // Answers -1 when the reply is no object or has no code.
  static int Code(const HttpReply& r) { return r.body.is_object() ? r.body.value("code", -1) : -1; }
  // Needs a reply that carries a data object.
  static std::string Token(const HttpReply& r) { return r.body["data"].value("token", ""); }

  std::unique_ptr<ServiceHarness> harness;
};

}  // namespace service
