/*
 * Helpers that take a test through a purchase. PaySignIn gives the session, PayLink opens an order
 * with it, SandboxPay pays that order with a card, and RewardIds and Claim list and collect what
 * was bought. PayLink goes through PaySigned, with a signed form and an encrypted answer; the
 * later steps go through PayPlain, with unsigned JSON.
 */
#pragma once
// The payment calls as the game and the payment page make them, over real HTTP.
#include <string>
#include <vector>

#include "account/net/aes_helper.h"
#include "account/net/envelope.h"
#include "account/net/login_net_records.h"
#include "service_harness.h"

namespace service {

// Holds what the later calls need to act for the user: the token for the header and the id for the
// record.
struct PaySession {
  std::string token;
  int64_t id = 0;
};

// A code of -1 means that the answer had none. The texts stay empty unless the code is 200 and the
// data could be decrypted.
struct PayLinkAnswer {
  int code = -1;
  std::string orderId;
  std::string ks;
  std::string link;
};

// Gives -1 for a body that is no object or has no code, so a broken answer can't pass for a real
// code.
inline int PayCode(const HttpReply& r) { return r.body.is_object() ? r.body.value("code", -1) : -1; }

inline PaySession PaySignIn(ServiceHarness& h, const std::string& email) {
  Net::LoginNetSendRegister reg;
  reg.email = email;
  reg.password = "garden42";
  reg.liveReq = "1";
  // The answer is not checked, so a second call with the same e-mail still works: registration is
  // refused and the login below uses the same fixed password.
  h.Call(Net::LoginNetType::Register, Net::Json(reg));
  Net::LoginNetSendLogin login;
  login.email = email;
  login.password = "garden42";
  const auto r = h.Call(Net::LoginNetType::Login, Net::Json(login));
  // The service sends the id as text, and the session keeps it as a number.
  return {r.body["data"].value("token", ""), std::stoll(r.body["data"].value("id", "0"))};
}

// The amount stays at "4.99" whatever goodsId and count are. The user id goes into the record as
// text.
inline Net::Json PayLinkRecord(int64_t userId, int goodsId, int count, const std::string& channel) {
  return Net::Json{{"platform", "approval"},
                   {"product_id", 495},
                   {"amount", "4.99"},
                   {"order_type", "RECHARGE"},
                   {"currency", "USD"},
                   {"channel", channel},
                   {"pay_list", "card"},
                   {"original_pay_list", "card"},
                   {"h5_version", "1"},
                   {"interface_version", "1"},
                   {"account_info", {{"user_id", std::to_string(userId)}, {"create_time", "1698740928"}}},
                   {"item_type", goodsId},
                   {"item_count", count}};
}

// A signed form request; the answer's data decrypted (null when there is none).
inline HttpReply PaySigned(ServiceHarness& h, const std::string& path, const Net::Json& record,
                           const std::string& token, Net::Json* data) {
  // Stamped with the harness clock, so the request stays fresh for the service after a test has
  // advanced the time.
  const auto form = Net::NetEnvelope::BuildSignedForm(record, h.Keys().shared, [&] { return h.Clock().NowMs(); });
  Net::Headers headers = form.headers;
  if (!token.empty()) headers.emplace_back("Authorization", token);
  HttpReply r = h.PostRaw(path, form.body, headers);
  // Set to null first, so a value from an earlier call can't be taken for this answer's.
  if (data) {
    *data = nullptr;
    // Encrypted data arrives as a string. If the decrypted text does not parse, the result is a
    // discarded value instead of an exception, and callers see that it is no object.
    if (r.body.is_object() && r.body["data"].is_string()) {
      *data = Net::Json::parse(
          Net::AESHelper::Decrypt(r.body["data"].get<std::string>(), h.Keys().shared.aesKey, h.Keys().shared.aesInitVector),
          nullptr, false);
    }
  }
  return r;
}

inline PayLinkAnswer PayLink(ServiceHarness& h, const PaySession& s, int goodsId, int count,
                             const std::string& channel = "card") {
  Net::Json data;
  const auto r = PaySigned(h, "/hpay/link", PayLinkRecord(s.id, goodsId, count, channel), s.token, &data);
  PayLinkAnswer a;
  a.code = PayCode(r);
  // A refusal keeps its code and leaves the other fields empty, so tests can check the reason.
  if (a.code != 200 || !data.is_object()) return a;
  a.ks = data.value("ks", "");
  a.link = data.value("link", "");
  const auto at = a.link.find("order=");
  // Skips the 6 characters of "order=" and takes the 32 of the order id that follow.
  if (at != std::string::npos) a.orderId = a.link.substr(at + 6, 32);
  return a;
}

// The record travels readable under requestData, with no signature. An empty token sends no
// Authorization header, which lets a test call as someone not signed in.
inline HttpReply PayPlain(ServiceHarness& h, const std::string& path, const Net::Json& record,
                          const std::string& token = "") {
  Net::Headers headers;
  if (!token.empty()) headers.emplace_back("Authorization", token);
  return h.PostRaw(path, Net::Json{{"requestData", record}}.dump(), headers);
}

// Paying needs the order id and the ks from the link but no session token. The defaults for expiry
// and cvc let a test vary just the card number.
inline HttpReply SandboxPay(ServiceHarness& h, const PayLinkAnswer& link, const std::string& card,
                            const std::string& expiry = "12/30", const std::string& cvc = "123") {
  return PayPlain(h, "/hpay/sandbox/pay",
                  {{"order", link.orderId}, {"ks", link.ks}, {"method", "card"}, {"card", card}, {"expiry", expiry},
                   {"cvc", cvc}});
}

// An empty list means either no rewards or a refused call; a test that must tell them apart has to
// look at the code itself.
inline std::vector<std::string> RewardIds(ServiceHarness& h, const PaySession& s) {
  const auto r = PayPlain(h, "/hpay/reward/list", {{"uuid", "ga-id"}, {"userId", s.id}}, s.token);
  std::vector<std::string> ids;
  if (PayCode(r) != 200) return ids;
  for (const auto& w : r.body["data"]["rewards"]) ids.push_back(w.value("orderId", ""));
  return ids;
}

// Sends the ids in one request and returns the reply unread, so the caller checks the code.
inline HttpReply Claim(ServiceHarness& h, const PaySession& s, const std::vector<std::string>& ids) {
  return PayPlain(h, "/hpay/reward/claim", {{"rewardOrderIds", ids}, {"userId", s.id}}, s.token);
}

}  // namespace service
