#include "payment/web_pay_manager.h"

#include <cmath>
#include <string>

#include "engine/world.h"

namespace payment {

namespace {

// The goods on sale: id, gold granted, US-dollar price, goods code.
struct GoodsRow {
  int32_t id;
  int32_t rewardCount;
  double usd;
  const char* iconName;
};

constexpr GoodsRow kGoods[] = {
    {1, 100, 1.99, "c1"},       {2, 250, 4.99, "c2"},       {3, 500, 9.99, "c3"},
    {4, 750, 14.99, "c4"},      {5, 1000, 19.99, "c5"},     {6, 1500, 29.99, "c6"},
    {7, 2500, 49.99, "c7"},     {8, 5000, 99.99, "c8"},     {9, 10000, 199.99, "c9"},
    {10, 15000, 299.99, "c10"}, {11, 25000, 499.99, "c11"},
};

constexpr std::string_view kIconUrlPrefix = "ui://UserLogin/内购商品_c_";

}  // namespace

WebPayManager* WebPayManager::Instance() {
  if (WebPayManager* live = instance_.Get()) return live;
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  engine::GameObject* host = world->CreateObject("WebPayObject");
  world->DontDestroyOnLoad(host);
  WebPayManager* manager = host->AddComponent<WebPayManager>();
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
    item.price = ToCurrencyWithUSD(row.usd);
    item.itemType = row.id;
    _goodItems.push_back(std::move(item));
  }
}

std::optional<WebPayManager::ShopGoodItem> WebPayManager::GetGoodsItem(int32_t goodsId) {
  for (const ShopGoodItem& item : goodItems())
    if (item.id == goodsId) return item;
  return std::nullopt;
}

bool WebPayManager::IsRUS() const {
  const auto& config = GetParamConfigs();
  return config && config->h5_currency == "RUS";
}

double WebPayManager::ToCurrencyWithUSD(double usd) const {
  // Roubles: the dollar price times 100, rounded down, with a small bias so 1.99 gives 199.
  if (IsRUS()) return std::floor((usd * 10000 + 0.001) * 0.01);
  return usd;
}

// ---- first stubs: filled in with the purchase and reward chain ----

std::string WebPayManager::Reward_URL() { return ""; }
void WebPayManager::RequestPay(int32_t, OnPayOk) {}
void WebPayManager::RequestPay(const ShopGoodItem&, OnPayOk) {}
std::string WebPayManager::DirectPayUrl(const ShopGoodItem&) const { return ""; }
void WebPayManager::RewardGoodsItem() {}
void WebPayManager::BuySuccessful(int32_t id, int32_t reward) {
  if (_onPayOk) _onPayOk(id, reward);
}
void WebPayManager::SetNoAds(bool) {}
bool WebPayManager::IsReleasePay() { return false; }
const std::optional<ParamConfigs>& WebPayManager::GetParamConfigs() {
  static std::optional<ParamConfigs> none;
  return none;
}
void WebPayManager::ResetParamConfigs() {}
std::string WebPayManager::Refund_url() const { return ""; }
std::string WebPayManager::CurrencySymbol() const { return IsRUS() ? "₽" : "$"; }
void WebPayManager::Jump2Refund() const {}
std::string WebPayManager::CountToStr(int32_t count) { return count == -1 ? "∞" : std::to_string(count); }
void WebPayManager::RequestRewardList() {}
void WebPayManager::RequestClaim(const std::vector<std::string>&) {}
void WebPayManager::SettleJournal() {}
void WebPayManager::ShowRequestingTips() {}
void WebPayManager::HideRequestingTips() {}
int64_t WebPayManager::localTimeStamp() { return 0; }
int64_t WebPayManager::localTimeStampMill() { return 0; }
Net::Json WebPayManager::GetBasicDict() { return Net::Json::object(); }
Net::EncryptionData WebPayManager::RequestDataToJson(const Net::Json&) { return {}; }
void WebPayManager::DoSendRequest(PayNetType, const EncryptionData&, RawCallback, bool) {}
void WebPayManager::DoSendRequest(const std::string&, const Net::Json&, RawCallback) {}
void WebPayManager::Awake() {}
void WebPayManager::Update() {}
void WebPayManager::BuildUrls() {}
std::optional<int32_t> WebPayManager::AccountUserId() const { return std::nullopt; }
void WebPayManager::OnRewardList(const NetResponseData<PayNetGetRewardList>&, int32_t) {}
void WebPayManager::OnClaim(const NetResponseData<PayNetGetClaim>&, int32_t) {}
void WebPayManager::Checkpoint(std::string_view point) const {
  if (checkpoint) checkpoint(point);
}

void WebPayManager::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

}  // namespace payment
