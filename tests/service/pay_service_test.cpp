/*
 * Drives the pay calls over real HTTP against a running service, and tests the page path, card
 * number and expiry helpers directly. The service cases follow one path: sign in, ask for a link,
 * pay the sandbox order by its id and key, then list and claim the reward with the account's
 * token. Each case runs on a harness of its own. RaceClaims sends many claims together and
 * CreditsOf counts what they credited, so the concurrent cases can demand exactly one credit per
 * order.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <latch>
#include <map>
#include <mutex>
#include <thread>

#include "pay_client.h"
#include "service/pay_ledger.h"
#include "service/service_server.h"
#include "service_fixture.h"

namespace service {
namespace {

// Both numbers pass the Luhn check, so a decline is a result of paying (kPayDeclined) and not of
// checking the fields (kPayInvalid).
const std::string kPaysCard = "4242424242424242";
const std::string kDeclinedCard = "4000000000000002";

using PayService = ServiceOverHttp;

TEST_P(PayService, ConfigAnswersTheMethodsEncrypted) {
  Net::Json data;
  const auto r = PaySigned(*harness, "/hpay/config", Net::Json{{"order_type", "RECHARGE"}, {"user_id", "1"}}, "", &data);
  ASSERT_EQ(PayCode(r), 200) << r.text;
  // Looking up a name throws on JSON that is neither an object nor null, and the [0] below needs
  // an element, so both checks stop the case.
  ASSERT_TRUE(data.is_object());
  ASSERT_EQ(data["attributions"].size(), 2u);
  EXPECT_EQ(data["attributions"][0]["channel_infos"][0]["channel_code"], "card");
  EXPECT_EQ(data["h5_version"], "1");
  // The plain envelope does not reach the signed calls.
  EXPECT_EQ(PayCode(PayPlain(*harness, "/hpay/config", {{"order_type", "RECHARGE"}})), kRefused);
}

// Follows the reward list through the order's life: empty while open and after a decline, the
// order's id once paid, empty again once claimed. The page and the claim must agree on 250 gold
// and 4.99.
TEST_P(PayService, AnOrderGoesFromOpenToPaidToClaimedOnce) {
  const auto s = PaySignIn(*harness, "buyer@example.org");
  const auto link = PayLink(*harness, s, 2, 250);
  ASSERT_EQ(link.code, 200);
  // The made-up ids in RewardsAreTheOwnersOnly are also 32 characters long, so they have the right
  // length and merely match no order.
  ASSERT_EQ(link.orderId.size(), 32u);
  EXPECT_NE(link.link.find("/pay/index.html?order="), std::string::npos);

  // Open: the page sees it, the reward list does not.
  const auto page = PayPlain(*harness, "/hpay/sandbox/order", {{"order", link.orderId}, {"ks", link.ks}});
  ASSERT_EQ(PayCode(page), 200);
  EXPECT_EQ(page.body["data"]["gold"], 250);
  EXPECT_EQ(page.body["data"]["price"], "4.99");
  EXPECT_EQ(page.body["data"]["methods"].size(), 2u);
  EXPECT_TRUE(RewardIds(*harness, s).empty());

  // A declined card leaves it open.
  EXPECT_EQ(PayCode(SandboxPay(*harness, link, kDeclinedCard)), kPayDeclined);
  EXPECT_TRUE(RewardIds(*harness, s).empty());

  ASSERT_EQ(PayCode(SandboxPay(*harness, link, kPaysCard)), 200);
  EXPECT_EQ(RewardIds(*harness, s), std::vector<std::string>{link.orderId});
  // Paying again changes nothing.
  EXPECT_EQ(PayCode(SandboxPay(*harness, link, kPaysCard)), 200);

  const auto claim = Claim(*harness, s, {link.orderId});
  ASSERT_EQ(PayCode(claim), 200);
  // One reward although the order was paid twice.
  ASSERT_EQ(claim.body["data"]["claim_rewards"].size(), 1u);
  EXPECT_EQ(claim.body["data"]["claim_rewards"][0]["itemType"], 2);
  EXPECT_EQ(claim.body["data"]["claim_rewards"][0]["itemCount"], 250);
  EXPECT_DOUBLE_EQ(claim.body["data"]["rewardTotal"].get<double>(), 4.99);
  EXPECT_TRUE(RewardIds(*harness, s).empty());

  // The second claim of the same order credits nothing.
  const auto again = Claim(*harness, s, {link.orderId, link.orderId});
  // The request names the order twice, so it covers a repeat within one list as well as a repeat
  // after a claim. Both count as success with nothing credited.
  ASSERT_EQ(PayCode(again), 200);
  EXPECT_TRUE(again.body["data"]["claim_rewards"].empty());
}

// No card fields are sent at all. Goods 11 is accepted here, while HostileLinkRequestsOpenNoOrder
// has 12 refused.
TEST_P(PayService, TheSandboxWalletPaysWithoutACard) {
  const auto s = PaySignIn(*harness, "wallet@example.org");
  const auto link = PayLink(*harness, s, 11, 25000, "sandbox_wallet");
  ASSERT_EQ(link.code, 200);
  ASSERT_EQ(PayCode(PayPlain(*harness, "/hpay/sandbox/pay",
                             {{"order", link.orderId}, {"ks", link.ks}, {"method", "sandbox_wallet"}})),
            200);
  EXPECT_EQ(RewardIds(*harness, s).size(), 1u);
}

TEST_P(PayService, CardFieldsAreChecked) {
  const auto s = PaySignIn(*harness, "cards@example.org");
  const auto link = PayLink(*harness, s, 1, 100);
  // Each row spoils one field and keeps the others good. The final 1 makes the Luhn sum 79 instead
  // of 80, whereas 42424242 sums to 40 and passes, so only its length is wrong.
  struct Case {
    const char* name;
    std::string card, expiry, cvc;
  } cases[] = {
      {"Luhn fails", "4242424242424241", "12/30", "123"},
      {"too short", "42424242", "12/30", "123"},
      {"letters", "4242abcd42424242", "12/30", "123"},
      {"expired", kPaysCard, "01/20", "123"},
      {"month 13", kPaysCard, "13/30", "123"},
      {"no slash", kPaysCard, "1230", "123"},
      {"CVC short", kPaysCard, "12/30", "12"},
      {"CVC letters", kPaysCard, "12/30", "12a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PayCode(SandboxPay(*harness, link, c.card, c.expiry, c.cvc)), kPayInvalid) << c.name;
  }
  EXPECT_TRUE(RewardIds(*harness, s).empty());
}

// A missing token or another account's token answers kNotSignedIn, whatever user id the record
// names. With the right token, bad goods, gold or method answers kBadRequest.
TEST_P(PayService, HostileLinkRequestsOpenNoOrder) {
  const auto s = PaySignIn(*harness, "victim@example.org");
  const auto other = PaySignIn(*harness, "thief@example.org");
  Net::Json data;
  struct Case {
    const char* name;
    Net::Json record;
    std::string token;
    int code;
  } cases[] = {
      {"no token", PayLinkRecord(s.id, 1, 100, "card"), "", kNotSignedIn},
      {"another account's id", PayLinkRecord(s.id, 1, 100, "card"), other.token, kNotSignedIn},
      {"unknown goods", PayLinkRecord(s.id, 12, 100, "card"), s.token, kBadRequest},
      {"goods 0", PayLinkRecord(s.id, 0, 100, "card"), s.token, kBadRequest},
      {"more gold than the pack", PayLinkRecord(s.id, 1, 100000, "card"), s.token, kBadRequest},
      {"unknown method", PayLinkRecord(s.id, 1, 100, "free"), s.token, kBadRequest},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PayCode(PaySigned(*harness, "/hpay/link", c.record, c.token, &data)), c.code) << c.name;
  }
  // Unsigned, forged and replayed link requests are refused.
  Net::Headers auth{{"Authorization", s.token}};
  // The valid token goes along, so the refusal is due to the plain envelope and not to the
  // sign-in.
  EXPECT_EQ(PayCode(harness->PostRaw("/hpay/link", Net::Json{{"requestData", PayLinkRecord(s.id, 1, 100, "card")}}.dump(),
                                     auth)),
            kRefused);
  // Signed once and posted twice: the same bytes are accepted first and refused as a replay. The
  // timestamp comes from the harness clock because the service runs on that clock, not on system
  // time.
  auto form = Net::NetEnvelope::BuildSignedForm(PayLinkRecord(s.id, 1, 100, "card"), harness->Keys().shared,
                                                [&] { return harness->Clock().NowMs(); });
  Net::Headers headers = form.headers;
  // The token travels beside the signed form, so adding it after signing does not spoil the
  // signature.
  headers.emplace_back("Authorization", s.token);
  EXPECT_EQ(PayCode(harness->PostRaw("/hpay/link", form.body, headers)), 200);
  EXPECT_EQ(PayCode(harness->PostRaw("/hpay/link", form.body, headers)), kRefused) << "replay";
  for (auto& [k, v] : headers) {
    if (k == "s-encode-sign") v = std::string(32, 'A');
  }
  EXPECT_EQ(PayCode(harness->PostRaw("/hpay/link", form.body, headers)), kRefused) << "forged";
}

TEST_P(PayService, RewardsAreTheOwnersOnly) {
  const auto s = PaySignIn(*harness, "owner@example.org");
  const auto other = PaySignIn(*harness, "other@example.org");
  const auto link = PayLink(*harness, s, 3, 500);
  ASSERT_EQ(PayCode(SandboxPay(*harness, link, kPaysCard)), 200);

  // Another account lists and claims nothing of it, with its own token or the owner's id.
  EXPECT_TRUE(RewardIds(*harness, other).empty());
  // Claiming a stranger's order with one's own token succeeds with an empty list; naming the
  // owner's id with that token is refused as not signed in.
  const auto stolen = Claim(*harness, other, {link.orderId});
  ASSERT_EQ(PayCode(stolen), 200);
  EXPECT_TRUE(stolen.body["data"]["claim_rewards"].empty());
  EXPECT_EQ(PayCode(PayPlain(*harness, "/hpay/reward/claim", {{"rewardOrderIds", {link.orderId}}, {"userId", s.id}},
                             other.token)),
            kNotSignedIn);
  EXPECT_EQ(PayCode(PayPlain(*harness, "/hpay/reward/list", {{"uuid", ""}, {"userId", s.id}})), kNotSignedIn);
  // Unknown and malformed order ids credit nothing.
  const auto unknown = Claim(*harness, s, {std::string(32, 'a'), "'; DROP TABLE pay_orders; --"});
  // The second id carries SQL text, and the owner's reward listed at the end of the case shows
  // that the order survived it.
  ASSERT_EQ(PayCode(unknown), 200);
  EXPECT_TRUE(unknown.body["data"]["claim_rewards"].empty());
  // The page of an order needs its key.
  EXPECT_EQ(PayCode(PayPlain(*harness, "/hpay/sandbox/order", {{"order", link.orderId}, {"ks", std::string(32, '0')}})),
            kNotFound);
  // A wrong order with a real key gets the same kNotFound as a real order with a wrong key, so the
  // answer does not tell which half was wrong.
  EXPECT_EQ(PayCode(PayPlain(*harness, "/hpay/sandbox/pay", {{"order", std::string(32, 'b')}, {"ks", link.ks},
                                                               {"method", "sandbox_wallet"}})),
            kNotFound);
  // Still the owner's to claim.
  EXPECT_EQ(RewardIds(*harness, s), std::vector<std::string>{link.orderId});
}

// Claims sent by many clients at once over real connections: every client connects first (to
// the ports in turn), all wait for the last one, then all write their claim together. Answers
// the response records in client order (null where none came back).
std::vector<Net::Json> RaceClaims(const std::vector<int>& ports, const PaySession& s,
                                  const std::vector<std::vector<std::string>>& idsOfClient) {
  const size_t n = idsOfClient.size();
  // Sized before any thread starts, so each client writes its own element without a lock and no
  // element moves.
  std::vector<Net::Json> answers(n);
  std::latch connected(static_cast<std::ptrdiff_t>(n));
  std::vector<std::thread> clients;
  for (size_t i = 0; i < n; ++i) {
    // The index is captured by value because the loop changes it while the thread runs. The
    // references stay valid because every thread is joined before the return.
    clients.emplace_back([&, i] {
      const std::string body =
          Net::Json{{"requestData", {{"rewardOrderIds", idsOfClient[i]}, {"userId", s.id}}}}.dump();
      // Written by hand because connecting and sending must be separate steps with the wait
      // between them. Connection: close has the service end the connection after its answer, which
      // ends the read loop below.
      const std::string request = "POST /hpay/reward/claim HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                  "Content-Type: application/json\r\nAuthorization: " + s.token +
                                  "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\n\r\n" + body;
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_port = htons(static_cast<uint16_t>(ports[i % ports.size()]));
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      const bool up = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      // A client that failed to connect arrives too; otherwise the others would wait forever.
      connected.arrive_and_wait();
      std::string in;
      // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
      // would end the test binary. After a short write nothing is read and the answer stays null.
      if (up && ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buf[4096];
        for (ssize_t r; (r = ::recv(fd, buf, sizeof buf, 0)) > 0;) in.append(buf, static_cast<size_t>(r));
      }
      if (fd >= 0) ::close(fd);
      const size_t head = in.find("\r\n\r\n");
      // Parsing must not throw, since an exception leaving a thread ends the program. A bad body
      // becomes a discarded value, which CreditsOf reports.
      if (head != std::string::npos) answers[i] = Net::Json::parse(in.substr(head + 4), nullptr, false);
    });
  }
  for (auto& c : clients) c.join();
  return answers;
}

// How many answers credited each order (every answer must be a success).
std::map<std::string, int> CreditsOf(const std::vector<Net::Json>& answers) {
  std::map<std::string, int> credits;
  for (const auto& a : answers) {
    // The type test comes first because value() throws on anything but an object. EXPECT lets the
    // remaining answers still be counted.
    EXPECT_TRUE(a.is_object() && a.value("code", -1) == 200) << (a.is_discarded() ? "no answer" : a.dump());
    if (!a.is_object() || !a["data"].is_object()) continue;
    // A reward without an orderId counts under the empty key, which makes the callers' exact map
    // comparison fail.
    for (const auto& reward : a["data"]["claim_rewards"]) ++credits[reward.value("orderId", "")];
  }
  return credits;
}

// All hundred answers must be 200 but only one may carry the reward: losing the race gives an
// empty list, not an error.
TEST_P(PayService, HundredConcurrentClaimsOfOneOrderCreditOnce) {
  const auto s = PaySignIn(*harness, "race@example.org");
  const auto link = PayLink(*harness, s, 5, 1000);
  ASSERT_EQ(PayCode(SandboxPay(*harness, link, kPaysCard)), 200);
  // All hundred connect before any claim is written (the listener keeps them all waiting).
  const auto answers = RaceClaims({harness->Port()}, s, std::vector<std::vector<std::string>>(100, {link.orderId}));
  EXPECT_EQ(CreditsOf(answers), (std::map<std::string, int>{{link.orderId, 1}}));
  EXPECT_TRUE(RewardIds(*harness, s).empty());
  EXPECT_TRUE(Claim(*harness, s, {link.orderId}).body["data"]["claim_rewards"].empty());
}

TEST_P(PayService, TwoServicesOnOneStoreCreditRacedOrdersOnce) {
  // Two instances of the service on one database, as a deployment runs them: the claims of
  // one player reach both at once, some naming one order, some several in either order.
  ServiceHarness second(*harness, ServiceLimits{});
  const auto s = PaySignIn(*harness, "two@example.org");
  std::vector<std::string> ids;
  // Orders 0 and 2 are made by the first service and order 1 by the second, yet all are paid
  // through the first, so it must find order 1 in the shared store.
  for (int i = 0; i < 3; ++i) {
    const auto link = PayLink(i % 2 ? second : *harness, s, 1, 100);
    ASSERT_EQ(PayCode(SandboxPay(*harness, link, kPaysCard)), 200);
    ids.push_back(link.orderId);
  }
  // Lists naming the same orders in opposite directions are the pattern in which row locks taken
  // in list order can deadlock. A claim that failed this way would show up in CreditsOf.
  const std::vector<std::vector<std::string>> shapes = {
      {ids[0]}, {ids[0], ids[1]}, {ids[2], ids[1], ids[0]}, {ids[1], ids[2]}, {ids[2], ids[0]}};
  std::vector<std::vector<std::string>> idsOfClient;
  // The shape repeats every 5 clients and the port every 2, so each shape reaches each service 10
  // times: clients 0 and 5 both send {ids[0]}, to different ports. In all, 80 claims name ids[0].
  for (int i = 0; i < 100; ++i) idsOfClient.push_back(shapes[static_cast<size_t>(i) % shapes.size()]);
  const auto answers = RaceClaims({harness->Port(), second.Port()}, s, idsOfClient);
  EXPECT_EQ(CreditsOf(answers), (std::map<std::string, int>{{ids[0], 1}, {ids[1], 1}, {ids[2], 1}}));
  EXPECT_TRUE(RewardIds(second, s).empty());
}

TEST_P(PayService, PagesAreServedAndPathsCannotLeaveTheirFolder) {
  httplib::Client client("127.0.0.1", harness->Port());
  auto page = client.Get("/pay/index.html");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'self'"), std::string::npos);
  auto script = client.Get("/pay/pay.js");
  ASSERT_TRUE(script);
  EXPECT_NE(script->body.find("bramblewatch://"), std::string::npos);
  for (const char* path : {"/pay/../../CMakeLists.txt", "/pay/%2e%2e/%2e%2e/CMakeLists.txt", "/pay/img/../../../README.md",
                           "/pay/..%2f..%2fCMakeLists.txt", "/pay/.hidden.html", "/pay//etc/passwd",
                           "/pay/index.html%00.png", "/pay/missing.html", "/pay/", "/pay/img"}) {
    auto r = client.Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
    // A CMakeLists.txt contains this text, so finding it would mean a file outside the folder was
    // served.
    EXPECT_EQ(r->body.find("project("), std::string::npos) << path;
  }
}

// The value becomes the harness's store name; anything other than "postgres" opens SQLite there.
INSTANTIATE_TEST_SUITE_P(Stores, PayService, ::testing::Values("sqlite", "postgres"));

TEST(ResolvePagePath, ALinkOutOfTheFolderIsNotFollowed) {
  namespace fs = std::filesystem;
  char tmpl[] = "/tmp/bw-pay-pages-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  fs::create_directories(dir / "pages");
  // Each temporary stream closes at the end of its statement, so the files are complete before
  // they are resolved.
  std::ofstream(dir / "secret.html") << "secret";
  std::ofstream(dir / "pages" / "a.html") << "page";
  // The link lies inside the folder and has an .html name, so only following it to its target
  // shows that it leads out.
  fs::create_symlink(dir / "secret.html", dir / "pages" / "link.html");
  EXPECT_EQ(ResolvePagePath((dir / "pages").string(), "a.html"), fs::canonical(dir / "pages" / "a.html").string());
  EXPECT_EQ(ResolvePagePath((dir / "pages").string(), "link.html"), "");
  EXPECT_EQ(ResolvePagePath((dir / "pages").string(), "a.txt"), "");
  EXPECT_EQ(ResolvePagePath((dir / "pages").string(), "../secret.html"), "");
  fs::remove_all(dir);
}

// Every second digit from the right is doubled, so each pair 42 adds 8 + 2 and eight pairs give
// 80, a multiple of ten; a final 3 gives 81. Eleven zeros sum to 0 and the twenty digits to 100,
// so those two fail on length, not on checksum.
TEST(PassesLuhn, KnownNumbers) {
  EXPECT_TRUE(PassesLuhn("4242424242424242"));
  EXPECT_TRUE(PassesLuhn("4000000000000002"));
  EXPECT_TRUE(PassesLuhn("5555555555554444"));
  EXPECT_FALSE(PassesLuhn("4242424242424243"));
  EXPECT_FALSE(PassesLuhn("00000000000"));
  EXPECT_FALSE(PassesLuhn("42424242424242424242"));
}

// On 23 December 2026, 12/26 still passes and 11/26 does not. 01/27 shows that the year counts
// before the month. 00/30 and 1/30 fail on their form, although 2030 lies ahead.
TEST(CardExpiryValid, GoodThroughItsMonth) {
  const int64_t dec2026 = 1798000000000;  // 2026-12-23 UTC
  EXPECT_TRUE(CardExpiryValid("12/26", dec2026));
  EXPECT_FALSE(CardExpiryValid("11/26", dec2026));
  EXPECT_TRUE(CardExpiryValid("01/27", dec2026));
  EXPECT_FALSE(CardExpiryValid("00/30", dec2026));
  EXPECT_FALSE(CardExpiryValid("1/30", dec2026));
}

}  // namespace
}  // namespace service
