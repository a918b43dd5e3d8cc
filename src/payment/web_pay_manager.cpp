/*
 * Sells the goods and credits what was paid for. A purchase by goods id fetches the payment
 * configuration and opens the method dialog; the overload taking an item opens the direct payment
 * page. Crediting runs from SettleJournal through TrySettle, OnRewardList and RequestClaim to
 * OnClaim. Orders are journaled before they are claimed, so a later list can settle a claim whose
 * credit was cut off. isRequesting holds back a new settlement while a call runs, and
 * settlePending_ remembers it until Update can start it.
 */
#include "payment/web_pay_manager.h"

#include <charconv>
#include <cmath>
#include <string>

#include "account/dialogs/login_ui_manager.h"
#include "account/dialogs/notice_dialogs.h"
#include "account/login_net_manager.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/web_view.h"
#include "engine/world.h"
#include "framework/s_dialog_manager.h"
#include "framework/util.h"
#include "payment/net_loading_dialog.h"
#include "payment/pay_claim_journal.h"
#include "payment/pay_manager.h"
#include "payment/payment_component_dialog.h"
#include "payment/web_pay_requesting.h"
#include "payment/web_pay_util.h"
#include "payment/web_pay_view_dialog.h"
#include "sdk/bridge/sdk_const.h"
#include "sdk/sdk.h"
#include "ui/groot.h"

namespace payment {

namespace {

// The goods on sale: id, gold granted, US-dollar price, goods code.
struct GoodsRow {
  // Also the number in the picture's resource name and the goods kind sent with the link call, so
  // changing an id changes all three.
  int32_t id;
  int32_t rewardCount;
  double usd;
  // Sent as "item_id" in the direct page's address; the shop's picture is found by id instead.
  const char* iconName;
};

constexpr GoodsRow kGoods[] = {
    {1, 100, 1.99, "c1"},       {2, 250, 4.99, "c2"},       {3, 500, 9.99, "c3"},
    {4, 750, 14.99, "c4"},      {5, 1000, 19.99, "c5"},     {6, 1500, 29.99, "c6"},
    {7, 2500, 49.99, "c7"},     {8, 5000, 99.99, "c8"},     {9, 10000, 199.99, "c9"},
    {10, 15000, 299.99, "c10"}, {11, 25000, 499.99, "c11"},
};

constexpr std::string_view kIconUrlPrefix = "ui://UserLogin/内购商品_c_";
constexpr const char* kNoAdsKey = "pay_item_no_ads";
// Seconds, for both DoSendRequest overloads.
constexpr float kRewardCallTimeout = 15.0f;

}  // namespace

// Creates the manager on first use, on an object of its own that survives scene changes. Returns
// null when there is no world to create it in, so callers have to test the result.
WebPayManager* WebPayManager::Instance() {
  if (WebPayManager* live = instance_.Get()) return live;
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  engine::GameObject* host = world->CreateObject("WebPayObject");
  world->DontDestroyOnLoad(host);
  // Raised only around AddComponent, so that Awake can tell this copy from one added to some other
  // object.
  creatingInstance_ = true;
  WebPayManager* manager = host->AddComponent<WebPayManager>();
  creatingInstance_ = false;
  instance_ = manager;
  return manager;
}

const std::vector<WebPayManager::ShopGoodItem>& WebPayManager::goodItems() {
  if (_goodItems.empty()) BuildGoods();
  return _goodItems;
}

void WebPayManager::BuildGoods() {
  _goodItems.clear();
  for (const GoodsRow& row : kGoods) {
    ShopGoodItem item;
    item.type = 0;
    item.id = row.id;
    item.rewardCount = row.rewardCount;
    item.iconName = row.iconName;
    item.iconUrl = std::string(kIconUrlPrefix) + std::to_string(row.id);
    // Converted once, when the table is built. The prices keep the currency known at that moment
    // until BuildGoods runs again.
    item.price = ToCurrencyWithUSD(row.usd);
    item.itemType = row.id;
    _goodItems.push_back(std::move(item));
  }
}

// Returns a copy, which stays valid when the table is rebuilt; an unknown id gives an empty
// result.
std::optional<WebPayManager::ShopGoodItem> WebPayManager::GetGoodsItem(int32_t goodsId) {
  for (const ShopGoodItem& item : goodItems())
    if (item.id == goodsId) return item;
  return std::nullopt;
}

// Without readable payment parameters the answer is no, which means dollar prices.
bool WebPayManager::IsRUS() const {
  const auto& config = GetParamConfigs();
  return config && config->h5_currency == "RUS";
}

// For 4.99 in roubles: 49900.001 times 0.01 is 499.00001, which rounds down to 499. Without the
// bias, a product landing a hair under a whole number would lose a rouble.
double WebPayManager::ToCurrencyWithUSD(double usd) const {
  // Roubles: the dollar price times 100, rounded down, with a small bias so 1.99 gives 199.
  if (IsRUS()) return std::floor((usd * 10000 + 0.001) * 0.01);
  return usd;
}

// ---- the instance ----

void WebPayManager::Awake() {
  // Only the copy that Instance is creating becomes the instance and gets its addresses; another
  // copy must not replace it.
  if (creatingInstance_) {
    instance_ = this;
    BuildUrls();
  }
}

void WebPayManager::Start() {
  // The copy on the player's host stays idle; being added at start-up, it asks the instance
  // to settle what an earlier run left journaled.
  if (instance_.Get() == this) return;
  if (gameObject() && gameObject()->name == "SPlayer")
    if (WebPayManager* live = Instance()) live->SettleJournal();
}

void WebPayManager::Update() {
  // Tries again each frame while a settlement is wanted. TrySettle clears the flag once no call is
  // running and both the grant and the account are there.
  if (instance_.Get() != this) return;
  if (settlePending_) TrySettle();
}

// DoSendRequest looks the addresses up by call type. The service's base address is read when this
// runs, not at each request.
void WebPayManager::BuildUrls() {
  const std::string base = Reward_URL();
  _urls[PayNetType::RewardList] = base + "list";
  _urls[PayNetType::Claim] = base + "claim";
}

std::string WebPayManager::Reward_URL() {
  return UserLogin::LoginNetManager::URL() + "/hpay/reward/";
}

// ---- purchases ----

void WebPayManager::RequestPay(int32_t goodsId, OnPayOk onPayOk) {
  (void)onPayOk;  // the gold arrives through the reward claim, not through this callback
  // Asked here as well as in the shop, so a purchase started from elsewhere passes the same gate.
  if (!UserLogin::LoginUIManager::CheckValidBuy()) return;
  const std::optional<ShopGoodItem> good = GetGoodsItem(goodsId);
  if (!good) return;
  auto& dialogs = Master::SDialogManager::instance();
  dialogs.OpenDialog<NetLoadingDialog>();
  const ShopGoodItem item = *good;
  // The answer comes later, so the callback carries its own copy of the item and uses nothing of
  // the manager object.
  PayManager::GetPayConfig([item](bool ok, const PayConfigResp& resp, NetClient::Failure why) {
    // Closed whatever the outcome; otherwise a failed call would leave the loading dialog up.
    Master::SDialogManager::instance().CloseDialog<NetLoadingDialog>();
    if (!ok) {
      // The service could not be reached: say so, as the account dialogs do.
      if (why == NetClient::Failure::Transport) ShowNoNetwork();
      return;
    }
    engine::Debug::Log("PayMethodDialog--- 成功获取支付配置");
    PaymentComponentData data;
    data.priceTxt = WebPayUtil::DecimalText(item.price);
    data.goodsIcon = item.iconUrl;
    data.goods = item.rewardCount;
    data.itemType = item.itemType;
    data.payList = resp;
    Master::SDialogManager::instance().OpenDialog<PaymentComponentDialog>(
        {std::any(std::move(data))});
  });
}

std::string WebPayManager::DirectPayUrl(const ShopGoodItem& good) const {
  const ParamConfigs config = GetParamConfigs().value_or(ParamConfigs{});
  const auto& account = UserLogin::LoginNetManager::Instance();
  const std::string& token = account.loginToken();
  // The live payment system gets the live user id, any other the login id. With neither known, the
  // word "test" stands in so the pair is not empty.
  std::string userId = IsReleasePay() ? account.liveUserId() : account.loginId();
  if (userId.empty()) userId = "test";
  // A missing token is sent as the word "null". The plus sign in "item_info" is escaped because a
  // bare plus in a query is commonly read as a space: 500 gold goes out as the escaped form of
  // "+500".
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"amount", WebPayUtil::DecimalText(good.price)},
      {"ee", token.empty() ? "null" : token},
      {"payChannel", config.h5_pay_channel},
      {"sourceLink", WebPayUtil::UrlEscape(config.h5_source_url)},
      {"contactUsEmail", WebPayUtil::UrlEscape(config.mail)},
      {"policy", WebPayUtil::UrlEscape(config.privacy_url)},
      {"item_path", "Fernwick497"},
      {"item_id", good.iconName},
      {"item_info", WebPayUtil::UrlEscape("+" + CountToStr(good.rewardCount))},
      {"userId", userId},
      {"host", config.pay_url},
  };
  // Left out altogether when none is configured, rather than sent empty.
  if (!config.h5_currency.empty()) pairs.emplace_back("currency", config.h5_currency);
  std::string query;
  for (const auto& [name, value] : pairs) query += (query.empty() ? "" : "&") + name + "=" + value;
  return config.h5_url + "?" + query;
}

void WebPayManager::RequestPay(const ShopGoodItem& good, OnPayOk onPayOk) {
  if (isRequesting) return;
  _onPayOk = std::move(onPayOk);
  if (Master::Util::IsLog) {
    const ParamConfigs config = GetParamConfigs().value_or(ParamConfigs{});
    Master::Util::LogDebug("WebPay", Net::Json(config).dump());
  }
  // Remembered here because the page's closing brings back only a code; RewardGoodsItem finds the
  // goods again by this id.
  _payGoodsId = good.id;
  const std::string url = DirectPayUrl(good);
  if (Master::Util::IsLog) {
    // The login token travels in "ee"; the log line never shows it.
    Master::Util::LogDebug("WebPay", "请求支付, 商品ID:" + std::to_string(good.id) +
                                         ", url:" + WebPayUtil::MaskUrlForLog(url));
  }
  WebPayViewDialog* view =
      Master::SDialogManager::instance().OpenDialog<WebPayViewDialog>({std::any(url)});
  if (!view) return;
  // The view may close after the manager is gone; the handle then yields null and nothing is
  // granted.
  engine::Handle<WebPayManager> self = this;
  view->onClose().Add([self, view] {
    WebPayManager* manager = self.Get();
    if (!manager) return;
    // Only the code "200" grants the goods. No code or another one leaves _payGoodsId set until
    // the next purchase overwrites it.
    const std::optional<std::string> code = view->code();
    if (code && *code == "200") manager->RewardGoodsItem();
  });
}

// Grants the goods of the direct page: type 1 sets the no-ads flag, type 0 goes to the purchase
// callback. An id of 0 means that no purchase is open.
void WebPayManager::RewardGoodsItem() {
  if (_payGoodsId == 0) return;
  const std::optional<ShopGoodItem> good = GetGoodsItem(_payGoodsId);
  if (!good) return;
  if (good->type == 1) {
    SetNoAds(true);
  } else if (good->type == 0) {
    BuySuccessful(good->id, good->rewardCount);
  }
  // Closes the purchase, so a second call cannot grant the same goods again.
  _payGoodsId = 0;
  _onPayOk = nullptr;
}

// The callback alone does the crediting on this path; with none set, nothing is credited here.
void WebPayManager::BuySuccessful(int32_t id, int32_t reward) {
  if (_onPayOk) _onPayOk(id, reward);
}

// Switching the flag off removes the key instead of storing 0. Both cases are saved at once.
void WebPayManager::SetNoAds(bool open) {
  if (open) {
    engine::PlayerPrefs::SetInt(kNoAdsKey, 1);
  } else {
    engine::PlayerPrefs::DeleteKey(kNoAdsKey);
  }
  engine::PlayerPrefs::Save();
}

// ---- payment parameters ----

std::optional<ParamConfigs>& WebPayManager::ParamConfigSlot() {
  // One slot for the whole process, so the static readers work without a manager instance.
  static std::optional<ParamConfigs> slot;
  return slot;
}

// Reads the parameters from the SDK once and keeps them. Empty or unreadable text is not
// remembered: the slot stays empty and the next call asks the SDK again.
const std::optional<ParamConfigs>& WebPayManager::GetParamConfigs() {
  std::optional<ParamConfigs>& slot = ParamConfigSlot();
  if (slot) return slot;
  const std::string text =
      sdk::Sdk::GetString(std::string(sdk::bridge::SdkConst::JSON_NAME), 0, "");
  if (text.empty()) return slot;
  try {
    slot = Net::Json::parse(text).get<ParamConfigs>();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("WebPayManager: the payment parameters do not read: ") +
                            e.what());
    slot.reset();
  }
  return slot;
}

// The next GetParamConfigs reads the SDK's text anew.
void WebPayManager::ResetParamConfigs() {
  ParamConfigSlot().reset();
}
void WebPayManager::SetParamConfigsForTests(const ParamConfigs& config) {
  ParamConfigSlot() = config;
}

// Missing parameters count as not live.
bool WebPayManager::IsReleasePay() {
  const auto& config = GetParamConfigs();
  return config && config->is_syn_release == 1;
}

std::string WebPayManager::Refund_url() const {
  const auto& config = GetParamConfigs();
  return config ? config->refund_url : std::string();
}

std::string WebPayManager::CurrencySymbol() const {
  return IsRUS() ? "₽" : "$";
}

void WebPayManager::Jump2Refund() const {
  const std::string url = Refund_url();
  if (url.empty()) {
    engine::Debug::LogWarning("WebPayManager: no refund page is configured");
    return;
  }
  // A set openUrl takes the place of the system browser.
  if (openUrl) {
    openUrl(url);
  } else {
    engine::WebView::OpenInSystemBrowser(url);
  }
}

std::string WebPayManager::CountToStr(int32_t count) {
  return count == -1 ? "∞" : std::to_string(count);
}

// ---- rewards ----

std::optional<int32_t> WebPayManager::AccountUserId() const {
  const std::string& id = UserLogin::LoginNetManager::Instance().loginId();
  int32_t value = 0;
  const char* end = id.data() + id.size();
  const auto r = std::from_chars(id.data(), end, value);
  // Comparing r.ptr with the end rejects trailing characters: "123" gives 123, while "12a", an
  // empty id and "3000000000" give nothing.
  if (id.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return value;
}

void WebPayManager::RequestRewardList() {
  // The player has just confirmed a payment and waits for the gold: a lost network on the
  // way is told (a settlement at a shop visit stays quiet).
  playerWaiting_ = true;
  SettleJournal();
}

void WebPayManager::ShowNoNetwork() {
  UserLogin::LoginUIManager::OpenDialog<UserLogin::NoNetWorkDialog>();
}

void WebPayManager::OnRewardCallLost() {
  if (!playerWaiting_) return;
  // Lowered before the dialog opens, so one wait reports at most one lost call.
  playerWaiting_ = false;
  ShowNoNetwork();
}

// Notes the wish first and then tries at once. If the settlement cannot start yet, Update carries
// it on. Each call also allows one follow-up list, which OnClaim may use.
void WebPayManager::SettleJournal() {
  settlePending_ = true;
  followUpAllowed_ = true;
  TrySettle();
}

void WebPayManager::TrySettle() {
  // Without the grant a claim could not be credited, without an account there is nobody to
  // ask for; both come later (the shop installs the grant, the quiet login signs in).
  if (isRequesting || !grantReward) return;
  const std::optional<int32_t> userId = AccountUserId();
  if (!userId) return;
  // Cleared only now that the request really goes out; the returns above leave it set for the next
  // frame.
  settlePending_ = false;
  PayNetPostRewardList record;
  record.uuid = sdk::Sdk::GetGaId();
  record.userId = *userId;
  // The answer is tied to the account that asked, since the player may sign in to another one
  // before it arrives.
  const int32_t uid = *userId;
  engine::Handle<WebPayManager> self = this;
  DoSendRequest(
      PayNetType::RewardList, RequestDataToJson(&record),
      [self, uid](const std::optional<std::string>& bytes) {
        WebPayManager* m = self.Get();
        if (!m) return;
        // Has to come before OnRewardList, which lowers playerWaiting_: in the other order the
        // lost network would go untold.
        if (!bytes) m->OnRewardCallLost();
        m->OnRewardList(ByteToResponseData<PayNetGetRewardList>(bytes), uid);
      },
      false);
}

void WebPayManager::OnRewardList(const NetResponseData<PayNetGetRewardList>& answer,
                                 int32_t userId) {
  Checkpoint("list_answered");
  // Whatever follows, the player waits no more unless a claim goes out below.
  const bool waiting = playerWaiting_;
  playerWaiting_ = false;
  if (!answer.isSuccess() || !answer.dataObject) return;
  // The list belongs to the account that asked; a sign-in to another one since then waits
  // for its own list.
  if (AccountUserId() != userId) return;
  // The ids of the whole list are needed, not just those to claim, because CreditAbsent works from
  // what is missing.
  std::vector<std::string> ids;
  for (const PayNetReward& r : answer.dataObject->rewards) ids.push_back(r.orderId);
  engine::Debug::Log(" qws 获取领奖接口返回 " + std::to_string(ids.size()));
  // A journaled order that the service no longer lists has been claimed already, so it is credited
  // from the journal. With A and B journaled and only B listed, A is credited here and B goes on
  // to the claim. This comes before the early return, as an empty list can still settle orders.
  const std::vector<std::string> recovered =
      PayClaimJournal::CreditAbsent(userId, ids, grantReward);
  if (!recovered.empty()) {
    for (const std::string& id : recovered)
      engine::Debug::Log("WebPayManager: credited order " + id +
                         " claimed before the game stopped");
    PayClaimJournal::Flush();
  }
  // Keeps the goods and counts of this list alone, for RequestClaim to write into the journal.
  listed_.clear();
  std::vector<std::string> claim;
  for (const PayNetReward& r : answer.dataObject->rewards) {
    // An order credited before may still be listed; claiming it again could credit it twice.
    if (PayClaimJournal::WasCredited(r.orderId)) continue;
    listed_[r.orderId] = r;
    claim.push_back(r.orderId);
  }
  if (claim.empty()) return;
  // A claim follows, so the player is still waiting and its loss has to be told too.
  playerWaiting_ = waiting;
  RequestClaim(claim);
}

void WebPayManager::RequestClaim(const std::vector<std::string>& ids) {
  const std::optional<int32_t> userId = AccountUserId();
  if (!userId || ids.empty()) return;
  if (isRequesting) {
    settlePending_ = true;  // the next list claims them
    return;
  }
  std::vector<PayClaimJournal::Entry> entries;
  for (const std::string& id : ids) {
    PayClaimJournal::Entry e;
    e.orderId = id;
    e.userId = *userId;
    // The amounts go into the journal because a later recovery has only order ids from the service
    // and must know what to credit.
    if (const auto it = listed_.find(id); it != listed_.end()) {
      e.itemType = it->second.itemType;
      e.itemCount = it->second.itemCount;
    }
    entries.push_back(std::move(e));
  }
  // Without a journal entry no claim goes out. Once claimed, an order leaves the service's list,
  // and a stop before the credit would lose it for good; unclaimed, it is simply listed again.
  if (!PayClaimJournal::JournalBeforeClaim(entries)) {
    playerWaiting_ = false;
    engine::Debug::LogError(
        "WebPayManager: the claim is not sent, its orders could not be journaled");
    return;
  }
  Checkpoint("claim_journaled");
  PayNetPostClaim record;
  record.rewardOrderIds = ids;
  record.userId = *userId;
  const int32_t uid = *userId;
  engine::Handle<WebPayManager> self = this;
  DoSendRequest(
      PayNetType::Claim, RequestDataToJson(&record),
      [self, uid](const std::optional<std::string>& bytes) {
        WebPayManager* m = self.Get();
        if (!m) return;
        m->Checkpoint("claim_answered");
        // The loss is told while playerWaiting_ still holds; the next line ends the wait for every
        // outcome.
        if (!bytes) m->OnRewardCallLost();
        m->playerWaiting_ = false;
        m->OnClaim(ByteToResponseData<PayNetGetClaim>(bytes), uid);
      },
      false);
}

void WebPayManager::OnClaim(const NetResponseData<PayNetGetClaim>& answer, int32_t userId) {
  // Returning here leaves the journal as it is, so the orders remain for a later list to settle.
  // An answer with an empty array is different: it goes on to the follow-up check.
  if (!answer.isSuccess() || !answer.dataObject || !answer.dataObject->claim_rewards) return;
  const std::vector<PayNetReward>& rewards = *answer.dataObject->claim_rewards;
  engine::Debug::Log("qws 返回领奖数据信息 " + std::to_string(rewards.size()));
  for (const PayNetReward& r : rewards) {
    engine::Debug::Log("qws 领奖数据信息 " + std::to_string(r.itemType) + "  " +
                       std::to_string(r.itemCount));
    // Credits what the answer states, order by order.
    PayClaimJournal::CreditClaimed(r.orderId, r.itemType, r.itemCount, grantReward);
  }
  Checkpoint("claim_credited_unflushed");
  // One flush after the loop covers all orders of the answer.
  PayClaimJournal::Flush();
  // An order asked for and not answered was claimed by an earlier claim of ours; one more
  // list settles it now rather than at the next visit.
  if (followUpAllowed_ && !PayClaimJournal::EntriesOf(userId).empty()) {
    // The allowance is used up here, so an order that stays journaled cannot cause one list after
    // another. Update starts the follow-up; SettleJournal grants a new allowance.
    followUpAllowed_ = false;
    settlePending_ = true;
  }
}

// ---- the payment waiting indicator ----

void WebPayManager::ShowRequestingTips() {
  // Does nothing while the indicator is already up. The root ignores touches until
  // HideRequestingTips, so the two calls have to be paired.
  if (!_requestingTips) {
    isRequesting = true;
    if (ui::GRoot* root = ui::GRoot::inst()) root->SetTouchable(false);
    _requestingTips = Master::SDialogManager::instance().OpenDialog<WebPayRequesting>();
  }
}

void WebPayManager::HideRequestingTips() {
  if (_requestingTips) {
    Master::SDialogManager::instance().CloseDialog<WebPayRequesting>();
    _requestingTips = nullptr;
    if (ui::GRoot* root = ui::GRoot::inst()) root->SetTouchable(true);
  }
  // Lowered even when no indicator was up.
  isRequesting = false;
}

// ---- envelopes and senders ----

int64_t WebPayManager::localTimeStampMill() {
  return Net::NetEnvelope::LocalTimeStampMill();
}
int64_t WebPayManager::localTimeStamp() {
  // Whole seconds; the division drops the milliseconds, so 1999 gives 1.
  return localTimeStampMill() / 1000;
}

Net::Json WebPayManager::GetBasicDict() {
  Net::Json dict = Net::Json::object();
  // Parsing with exceptions off turns bad text into a discarded value, which is no object, so an
  // unreadable header gives an empty dictionary.
  const Net::Json header = Net::Json::parse(sdk::Sdk::GetHeader(), nullptr, false);
  if (!header.is_object()) return dict;
  // Every value becomes text: a string stays as it is, the number 3 becomes "3" and true becomes
  // "true".
  for (const auto& [key, value] : header.items())
    dict[key] = value.is_string() ? value.get<std::string>() : value.dump();
  return dict;
}

Net::EncryptionData WebPayManager::RequestDataToJson(const Net::Json& dict) {
  return Net::NetEnvelope::RequestDataToJson(dict, GetBasicDict(), Net::NetSettings::Current());
}

void WebPayManager::DoSendRequest(PayNetType netType, const EncryptionData& encryptionData,
                                  RawCallback onResponse, bool requestingTips) {
  // Raised before sending, so that a settlement or a claim wanted meanwhile waits its turn.
  isRequesting = true;
  if (requestingTips) ShowRequestingTips();
  const std::string url = _urls.count(netType) ? _urls.at(netType) : std::string();
  if (Master::Util::IsLog)
    engine::Debug::Log("WebPayManager:" +
                       Net::NetEnvelope::MaskRequestForLog(encryptionData.strData));
  engine::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.body = encryptionData.strData;
  request.timeoutSeconds = kRewardCallTimeout;
  // The reward calls act on the signed-in player's orders: the service reads the session
  // from the token, as for the account calls that act on a session.
  request.headers.emplace_back("Content-Type", "application/json");
  // The s-encode headers describe an encrypted body; an envelope without a key goes out without
  // them.
  if (!encryptionData.rsaEncKey.empty()) {
    request.headers.emplace_back("s-encode-v1", Net::kEnvelopeVersion);
    request.headers.emplace_back("s-encode-rsa", encryptionData.rsaEncKey);
    request.headers.emplace_back("s-encode-sign", encryptionData.sign);
    request.headers.emplace_back("s-encode-timestamp", encryptionData.strStamp);
  }
  const std::string& token = UserLogin::LoginNetManager::Instance().loginToken();
  if (!token.empty()) request.headers.emplace_back("Authorization", token);
  // Expires with the manager. The callback holds a plain this, so it has to test the token before
  // it touches any member.
  std::weak_ptr<bool> alive = alive_;
  engine::Http::Send(std::move(request), [this, alive, url, requestingTips,
                                          onResponse = std::move(onResponse)](
                                             const engine::HttpResponse& response) {
    if (alive.expired()) return;
    if (requestingTips) HideRequestingTips();
    // Lowered before onResponse runs: OnRewardList sends the claim from inside that callback, and
    // RequestClaim would put it off if the flag were still up.
    isRequesting = false;
    std::optional<std::string> answer;
    // Only a transfer without error and a status below 400 counts as an answer. Anything else
    // reaches the callback as an empty optional, which the reward calls treat as lost.
    if (response.errorKind == engine::HttpError::None && response.status < 400) {
      answer = response.body;
      if (Master::Util::IsLog)
        engine::Debug::Log("WebPayManager->OK:" + url +
                           ", text:" + Net::NetEnvelope::MaskAnswerForLog(response.body));
    } else if (Master::Util::IsLog) {
      engine::Debug::Log("WebPayManager->Failed:" + url +
                         ", code:" + std::to_string(response.status) + ", error:" + response.error);
    }
    if (onResponse) onResponse(answer);
  });
}

// Posts to a given address instead of a known call type, always with the s-encode headers and
// without the login token.
void WebPayManager::DoSendRequest(const std::string& url, const Net::Json& param,
                                  RawCallback onResponse) {
  const EncryptionData data = RequestDataToJson(param);
  engine::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.body = data.strData;
  request.timeoutSeconds = kRewardCallTimeout;
  request.headers = {{"Content-Type", "application/json"},
                     {"s-encode-v1", Net::kEnvelopeVersion},
                     {"s-encode-rsa", data.rsaEncKey},
                     {"s-encode-sign", data.sign},
                     {"s-encode-timestamp", data.strStamp}};
  std::weak_ptr<bool> alive = alive_;
  engine::Http::Send(std::move(request), [this, alive, url, onResponse = std::move(onResponse)](
                                             const engine::HttpResponse& response) {
    if (alive.expired()) return;
    // Runs on failure as well, so an indicator that is up does not leave the interface
    // untouchable.
    HideRequestingTips();
    std::optional<std::string> answer;
    if (response.errorKind == engine::HttpError::None && response.status < 400) {
      answer = response.body;
      if (Master::Util::IsLog)
        engine::Debug::Log("RequestWebTime->OK:" + url + ", text:" + response.body);
    } else if (Master::Util::IsLog) {
      engine::Debug::Log("RequestWebTime->Failed:" + url +
                         ", code:" + std::to_string(response.status) + ", error:" + response.error);
    }
    if (onResponse) onResponse(answer);
  });
}

// Tells an optional hook which step of the settlement has been reached; without a hook it does
// nothing.
void WebPayManager::Checkpoint(std::string_view point) const {
  if (checkpoint) checkpoint(point);
}

void WebPayManager::OnDestroy() {
  // Only the registered instance clears the handle. An idle copy being destroyed must leave the
  // live manager reachable.
  if (instance_.Get() == this) instance_.Reset();
}

}  // namespace payment
