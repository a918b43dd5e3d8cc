// The payment calls: configuration and link (signed form envelope), the reward list and
// claim (plain envelope, the account's token), and the sandbox calls of the payment page.
#include <algorithm>
#include <cctype>
#include <ctime>

#include "service/account_service.h"
#include "service/pay_ledger.h"

namespace service {

using Net::Json;

namespace {

const std::string kPayConfigPath = "/hpay/config";
const std::string kPayLinkPath = "/hpay/link";
const std::string kRewardListPath = "/hpay/reward/list";
const std::string kRewardClaimPath = "/hpay/reward/claim";
const std::string kSandboxOrderPath = "/hpay/sandbox/order";
const std::string kSandboxPayPath = "/hpay/sandbox/pay";
// A claim with more ids than this is refused whole, not cut short.
constexpr size_t kMaxClaimIds = 100;

// The sandbox's test cards: one pays, one is declined; any other valid number pays too.
const std::string kSandboxDeclineCard = "4000000000000002";

// The map is keyed by lower-case names, so pass the name in lower case. A missing header and an
// empty one both give "".
std::string PayHeader(const ServiceRequest& r, const std::string& name) {
  auto it = r.headers.find(name);
  return it == r.headers.end() ? std::string() : it->second;
}

// False for an empty string, so callers may convert the text without checking for that first.
bool PayDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool PayHexId(const std::string& s, size_t len) {
  return s.size() == len && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// A number of the JSON record read as an integer (the records carry ids as numbers or text).
std::optional<int64_t> PayInt(const Json& j) {
  // Fractional numbers such as 5.0 fall through to nullopt. A JSON integer may be negative, while
  // text may hold digits only.
  if (j.is_number_integer()) return j.get<int64_t>();
  if (j.is_string()) {
    const auto s = j.get<std::string>();
    // At most 17 digits pass, which fits int64_t, so stoll cannot throw here.
    if (PayDigits(s) && s.size() < 18) return std::stoll(s);
  }
  return std::nullopt;
}

std::string PriceText(int64_t cents) {
  // The extra "0" keeps two decimals: 1205 gives "12.05" and 499 gives "4.99". Expects an amount
  // that is not negative.
  std::string s = std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
  return s;
}

Json RewardRecord(const PayOrder& o) {
  return Json{{"amount", static_cast<double>(o.priceCents) / 100.0},
              {"itemType", o.goodsId},
              {"itemCount", o.gold},
              {"orderId", o.orderId}};
}

}  // namespace

// Luhn check over 12 to 19 digits, without spaces or dashes. Walking from the right, every second
// digit is doubled. For 4000000000000002 the 2 counts as it is and the leading 4 as 8, which makes
// 10, so the decline card passes and can reach its own branch in SandboxPay.
bool PassesLuhn(const std::string& digits) {
  if (digits.size() < 12 || digits.size() > 19 || !PayDigits(digits)) return false;
  int sum = 0;
  bool twice = false;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    int d = *it - '0';
    if (twice) {
      d *= 2;
      // Taking off 9 equals adding the two digits of the product: 7 doubles to 14 and counts as 5.
      if (d > 9) d -= 9;
    }
    sum += d;
    twice = !twice;
  }
  return sum % 10 == 0;
}

bool CardExpiryValid(const std::string& mmYy, int64_t nowMs) {
  // The length and slash are checked before the parts are cut out, and the digit checks keep the
  // stoi calls below from throwing.
  if (mmYy.size() != 5 || mmYy[2] != '/' || !PayDigits(mmYy.substr(0, 2)) || !PayDigits(mmYy.substr(3))) return false;
  const int month = std::stoi(mmYy.substr(0, 2));
  const int year = 2000 + std::stoi(mmYy.substr(3));
  if (month < 1 || month > 12) return false;
  const std::time_t t = static_cast<std::time_t>(nowMs / 1000);
  std::tm tm{};
  // The current month is taken in UTC, so a card runs out at the UTC month change, whatever the
  // player's time zone.
  gmtime_r(&t, &tm);
  const int nowYear = tm.tm_year + 1900;
  const int nowMonth = tm.tm_mon + 1;
  // A card is good through the last day of its month.
  return year > nowYear || (year == nowYear && month >= nowMonth);
}

std::string AccountService::PublicBase(const ServiceRequest& request) const {
  if (!publicBase_.empty()) return publicBase_;
  const std::string host = PayHeader(request, "host");
  // The host ends up inside links and the configuration, so only characters of a host name, a port
  // or a bracketed IPv6 address pass. A slash, space, "?" or "&" makes the whole header count as
  // unusable, and the loopback address takes its place.
  const bool plain = !host.empty() && host.size() <= 255 && std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
  });
  return "http://" + (plain ? host : std::string("127.0.0.1"));
}

// Answers nullopt when the path is not a payment call, which leaves the request to the caller.
// Otherwise it checks the size, reads the envelope, checks its kind and passes it to one method.
std::optional<ServiceReply> AccountService::HandlePay(const ServiceRequest& request) {
  const std::string& p = request.path;
  if (p != kPayConfigPath && p != kPayLinkPath && p != kRewardListPath && p != kRewardClaimPath &&
      p != kSandboxOrderPath && p != kSandboxPayPath) {
    return std::nullopt;
  }
  // Checked before ReadEnvelope, so an oversized body is not parsed.
  if (request.body.size() > limits_.maxBodyBytes) return ErrorReply(413, kTooLarge, "Request too large.");
  auto read = ReadEnvelope(request);
  if (auto* reply = std::get_if<ServiceReply>(&read)) return *reply;
  const Envelope& env = std::get<Envelope>(read);
  // Configuration and link come only signed; the reward and page calls only plain.
  const bool wantsSigned = p == kPayConfigPath || p == kPayLinkPath;
  if (env.isSigned != wantsSigned) return ErrorReply(400, kRefused, "Request refused.");
  if (p == kPayConfigPath) return PayConfig(env, request);
  if (p == kPayLinkPath) return PayLink(env, request);
  if (p == kRewardListPath) return RewardList(env, request);
  if (p == kRewardClaimPath) return RewardClaim(env, request);
  if (p == kSandboxOrderPath) return SandboxOrder(env);
  // Only the sandbox pay path is left at this point. A new path needs both an entry in the check
  // at the top and its own branch above, or it would land here.
  return SandboxPay(env);
}

// Needs no login token; the request serves only to work out the base address. The channel codes
// listed here must stay the same as those PayLink accepts, and each attribution_code matches the
// attribution entry that holds its channel.
ServiceReply AccountService::PayConfig(const Envelope& env, const ServiceRequest& request) {
  const std::string base = PublicBase(request);
  const Json channel{{"channel_code", "card"},
                     {"channel_function", 1},
                     {"initialize_key", {{"h5_host", base}, {"host", base}}},
                     {"attribution_code", 1}};
  const Json wallet{{"channel_code", "sandbox_wallet"},
                    {"channel_function", 1},
                    {"initialize_key", {{"h5_host", base}, {"host", base}}},
                    {"attribution_code", 2}};
  const Json attributions = Json::array({
      Json{{"attribution", 1}, {"icon", "/pay/img/card.svg"}, {"channel_infos", Json::array({channel})},
           {"desc", "Bank card"}, {"sort", 1}},
      Json{{"attribution", 2}, {"icon", "/pay/img/wallet.svg"}, {"channel_infos", Json::array({wallet})},
           {"desc", "Sandbox wallet"}, {"sort", 2}},
  });
  return Ok(env, Json{{"pay_list", "card,sandbox_wallet"},
                      {"original_pay_list", "card,sandbox_wallet"},
                      {"h5_version", "1"},
                      {"attributions", attributions},
                      {"interface_version", "1"}});
}

ServiceReply AccountService::PayLink(const Envelope& env, const ServiceRequest& request) {
  const Json& r = env.record;
  // The order is bound to the signed-in account: the token must name the account of the
  // record, so nobody opens orders in another player's name.
  const auto account = SignedInAccount(request);
  if (!account) return Reply(env, kNotSignedIn, "Please sign in again.", nullptr);
  std::optional<int64_t> userId;
  // The key is tested before it is read because operator[] on a const Json must not be used with a
  // missing key.
  if (auto it = r.find("account_info"); it != r.end() && it->is_object() && it->contains("user_id")) {
    userId = PayInt((*it)["user_id"]);
  }
  // A missing or unreadable user id gets the same answer as one that belongs to another account.
  if (!userId || *userId != *account) return Reply(env, kNotSignedIn, "Please sign in again.", nullptr);
  const auto goodsId = r.contains("item_type") ? PayInt(r["item_type"]) : std::nullopt;
  const PayGoods* goods = goodsId ? FindPayGoods(*goodsId) : nullptr;
  if (!goods) return Reply(env, kBadRequest, "Unknown goods.", nullptr);
  const auto count = r.contains("item_count") ? PayInt(r["item_count"]) : std::nullopt;
  // The count must equal the gold of the goods, so a client with a different idea of the pack is
  // refused instead of being sold something else.
  if (!count || *count != goods->gold) return Reply(env, kBadRequest, "Unknown goods.", nullptr);
  // A missing channel reads as "" and is refused like an unknown one.
  const std::string channel = r.value("channel", std::string());
  if (channel != "card" && channel != "sandbox_wallet") return Reply(env, kBadRequest, "Unknown payment method.", nullptr);

  PayOrder order;
  // Gives 32 hex digits, the length PageOrder and RewardClaim demand of an order id.
  order.orderId = RandomHex(16);
  order.accountId = *account;
  order.goodsId = goods->id;
  order.gold = goods->gold;
  order.priceCents = goods->priceCents;  // the price is the service's own, never the request's
  order.channel = channel;
  const std::string pageKey = RandomHex(16);
  // The order keeps only the hash. The key itself goes out in this reply, and PageOrder hashes
  // what the page sends back to compare the two.
  order.keyHash = Sha256Hex(pageKey);
  // The order is stored before the link is answered, so the page can find it as soon as it opens.
  ledger_->CreateOrder(order, Now());
  Log("opened payment order " + order.orderId + " for account " + std::to_string(*account));
  // The parts after the base need no URL escaping: two are hex strings and the channel is one of
  // the two words checked above.
  const std::string link =
      PublicBase(request) + "/pay/index.html?order=" + order.orderId + "&ks=" + pageKey + "&method=" + channel;
  return Ok(env, Json{{"ks", pageKey}, {"link", link}});
}

ServiceReply AccountService::RewardList(const Envelope& env, const ServiceRequest& request) {
  const auto account = SignedInAccount(request);
  const auto userId = env.record.contains("userId") ? PayInt(env.record["userId"]) : std::nullopt;
  // The token decides whose rewards are listed; the userId in the record must only agree with it.
  if (!account || !userId || *userId != *account) return Reply(env, kNotSignedIn, "Please sign in again.", nullptr);
  Json rewards = Json::array();
  for (const PayOrder& o : ledger_->Unclaimed(*account)) rewards.push_back(RewardRecord(o));
  return Ok(env, Json{{"rewards", rewards}});
}

ServiceReply AccountService::RewardClaim(const Envelope& env, const ServiceRequest& request) {
  const auto account = SignedInAccount(request);
  const auto userId = env.record.contains("userId") ? PayInt(env.record["userId"]) : std::nullopt;
  if (!account || !userId || *userId != *account) return Reply(env, kNotSignedIn, "Please sign in again.", nullptr);
  const auto it = env.record.find("rewardOrderIds");
  // An empty array passes this check; a missing field or another type does not.
  if (it == env.record.end() || !it->is_array() || it->size() > kMaxClaimIds) {
    return Reply(env, kBadRequest, "Bad request.", nullptr);
  }
  std::vector<std::string> ids;
  for (const Json& id : *it) {
    // An id of the wrong form is skipped without an error, and the rest of the claim goes on.
    // Repeated ids are passed on as they came.
    if (id.is_string() && PayHexId(id.get<std::string>(), 32)) ids.push_back(id.get<std::string>());
  }
  Json claimed = Json::array();
  int64_t totalCents = 0;
  // The reply is built from the orders the ledger returns, not from the ids asked for, so the
  // client must read claim_rewards to learn what it got.
  for (const PayOrder& o : ledger_->Claim(*account, ids, Now())) {
    claimed.push_back(RewardRecord(o));
    // Summed in whole cents and divided once at the end, so rounding does not build up: 499 and
    // 999 give 1498, sent as 14.98.
    totalCents += o.priceCents;
    Log("claimed payment order " + o.orderId + " for account " + std::to_string(*account));
  }
  return Ok(env, Json{{"claim_rewards", claimed}, {"rewardTotal", static_cast<double>(totalCents) / 100.0}});
}

namespace {

// The page's order and key; the key proves the page was opened from this order's link.
std::optional<PayOrder> PageOrder(PayLedger& ledger, const Json& r) {
  const std::string id = r.value("order", std::string());
  const std::string key = r.value("ks", std::string());
  // Both forms are checked before the ledger is asked, so malformed input causes no lookup.
  if (!PayHexId(id, 32) || !PayHexId(key, 32)) return std::nullopt;
  auto order = ledger.FindOrder(id);
  // An unknown id and a wrong key both give nullopt, and the callers answer 404 for either, so the
  // reply does not tell whether an order exists. The comparison takes constant time so that its
  // duration does not show how much of the hash matched.
  if (!order || !ConstantTimeEquals(order->keyHash, Sha256Hex(key))) return std::nullopt;
  return order;
}

}  // namespace

// Works without a login token: the order id and key from the link are what give the page access.
ServiceReply AccountService::SandboxOrder(const Envelope& env) {
  const auto order = PageOrder(*ledger_, env.record);
  if (!order) return ErrorReply(404, kNotFound, "Unknown order.");
  // The goods are looked up only for their code. Gold and price come from the order itself, so
  // they show what was agreed when it was opened, even if the goods are no longer found.
  const PayGoods* goods = FindPayGoods(order->goodsId);
  const Json methods = Json::array({Json{{"code", "card"}, {"name", "Bank card"}, {"icon", "img/card.svg"}},
                                    Json{{"code", "sandbox_wallet"}, {"name", "Sandbox wallet"}, {"icon", "img/wallet.svg"}}});
  return Ok(env, Json{{"orderId", order->orderId},
                      {"goods", goods ? goods->code : ""},
                      {"gold", order->gold},
                      {"price", PriceText(order->priceCents)},
                      {"currency", "USD"},
                      {"paid", order->state == PayOrderState::Paid},
                      {"methods", methods}});
}

// Checks the chosen method's fields and then marks the order paid. The method is the one the page
// sends; it is not compared with the channel stored in the order.
ServiceReply AccountService::SandboxPay(const Envelope& env) {
  const Json& r = env.record;
  const auto order = PageOrder(*ledger_, r);
  if (!order) return ErrorReply(404, kNotFound, "Unknown order.");
  // Paying an order that is already paid answers success before any card field is looked at, so a
  // repeated submit does no harm to the page's flow.
  if (order->state == PayOrderState::Paid) return Ok(env, Json{{"orderId", order->orderId}, {"paid", true}});
  const std::string method = r.value("method", std::string());
  if (method == "card") {
    const std::string card = r.value("card", std::string());
    if (!PassesLuhn(card)) return Reply(env, kPayInvalid, "The card number is not valid.", nullptr);
    if (!CardExpiryValid(r.value("expiry", std::string()), Now())) {
      return Reply(env, kPayInvalid, "The expiry date is not valid.", nullptr);
    }
    const std::string cvc = r.value("cvc", std::string());
    // Three or four digits are accepted, whatever the card number.
    if (!PayDigits(cvc) || cvc.size() < 3 || cvc.size() > 4) return Reply(env, kPayInvalid, "The CVC is not valid.", nullptr);
    // Comes after the field checks, so a decline is counted only for a card whose expiry and CVC
    // also pass. It returns before MarkPaid.
    if (card == kSandboxDeclineCard) {
      ledger_->CountDecline(order->orderId);
      Log("sandbox declined payment order " + order->orderId);
      return Reply(env, kPayDeclined, "The card was declined.", nullptr);
    }
  } else if (method != "sandbox_wallet") {
    return Reply(env, kPayInvalid, "Unknown payment method.", nullptr);
  }
  // Reached by a card that passed its checks or by the wallet, which needs no further fields.
  ledger_->MarkPaid(order->orderId, Now());
  Log("sandbox paid payment order " + order->orderId);
  return Ok(env, Json{{"orderId", order->orderId}, {"paid", true}});
}

}  // namespace service
