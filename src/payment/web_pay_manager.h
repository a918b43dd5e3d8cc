#pragma once
// WebPayManager: the web payment service's client in the game. It holds the goods table
// (the gold packs sold for money), starts purchases (the account gate, the payment
// configuration, the payment component dialog), opens the direct payment page, keeps the
// payment parameters of the configuration document, shows the payment waiting indicator,
// and runs the reward list and claim calls that credit paid orders.
//
// Every paid order is credited exactly once, also when the game dies between the claim and
// the flush of the gold: the orders being claimed are journaled in the preference store
// before the claim goes out and settled against the reward list at the next start and at
// each shop visit (PayClaimJournal explains the rules).
//
// One instance serves the whole process: Instance() creates, on first use, the persistent
// object "WebPayObject" carrying it. Another WebPayManager added elsewhere stays idle, except
// that the one the player puts on its host object "SPlayer" at start-up asks the instance to
// settle the claim journal before its first frame. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/net/envelope.h"
#include "account/net/net_decoder.h"
#include "account/net/net_response.h"
#include "engine/reflect.h"
#include "payment/pay_records.h"

namespace payment {

class WebPayRequesting;

// The reward calls.
enum class PayNetType : int32_t { RewardList = 0, Claim = 1 };

class WebPayManager : public ::engine::Component {
  BW_COMPONENT(WebPayManager, ::engine::Component)
 public:
  // One entry of the goods table.
  struct ShopGoodItem {
    static constexpr std::string_view kRecordName = "ShopGoodItem";
    // 0 a pack paid with money that grants rewardCount gold; 1 the no-ads item; 2 and 3
    // items priced in game gold.
    int32_t type = 0;
    int32_t id = 0;           // goods id
    int32_t rewardCount = 0;  // gold granted; -1 means unlimited
    std::string iconName;     // short goods code sent to the payment page
    std::string iconUrl;      // UI resource of the goods picture
    double price = 0;         // price to show and charge (see ToCurrencyWithUSD)
    int32_t itemType = 0;     // goods kind sent to the payment service

    template <class B>
    static void Describe(B& b) {
      b.Field("type", &ShopGoodItem::type);
      b.Field("id", &ShopGoodItem::id);
      b.Field("rewardCount", &ShopGoodItem::rewardCount);
      b.Field("iconName", &ShopGoodItem::iconName);
      b.Field("iconUrl", &ShopGoodItem::iconUrl);
      b.Field("price", &ShopGoodItem::price);
      b.Field("itemType", &ShopGoodItem::itemType);
    }
  };

  // Completion of a purchase: (goods id, reward count).
  using OnPayOk = std::function<void(int32_t goodsId, int32_t reward)>;
  // The answer bytes of a reward call, or nullopt when nothing usable came back.
  using RawCallback = std::function<void(const std::optional<std::string>&)>;
  template <class T>
  using NetResponseData = Net::NetResponseData<T>;
  using EncryptionData = Net::EncryptionData;

  // The reward endpoints' base: the account client's URL followed by "/hpay/reward/".
  static std::string Reward_URL();

  // The single instance (see above). Null only when no world is current.
  static WebPayManager* Instance();

  template <class B>
  static void Describe(B& b) {
    b.Property("_goodItems", [](const WebPayManager& m) { return m._goodItems; });
    b.Field("isRequesting", &WebPayManager::isRequesting);
    b.Field("_payGoodsId", &WebPayManager::_payGoodsId);
    b.Method("goodItems", &WebPayManager::GoodItemsCopy);
    b.Method("GetGoodsItem", &WebPayManager::GetGoodsItem);
    b.Method("RequestPay", &WebPayManager::RequestPayForDriver);
    b.Method("RewardGoodsItem", &WebPayManager::RewardGoodsItem);
    b.Method("BuySuccessful", &WebPayManager::BuySuccessful);
    b.Method("IsReleasePay", &WebPayManager::IsReleasePayForDriver);
    b.Method("GetParamConfigs", &WebPayManager::ParamConfigsForDriver);
    b.Method("IsRUS", &WebPayManager::IsRUS);
    b.Method("Refund_url", &WebPayManager::Refund_url);
    b.Method("CurrencySymbol", &WebPayManager::CurrencySymbol);
    b.Method("ToCurrencyWithUSD", &WebPayManager::ToCurrencyWithUSD);
    b.Method("CountToStr", &WebPayManager::CountToStrForDriver);
    b.Method("RequestRewardList", &WebPayManager::RequestRewardList);
    b.Method("RequestClaim", &WebPayManager::RequestClaim);
    b.Method("SettleJournal", &WebPayManager::SettleJournal);
    b.Method("ShowRequestingTips", &WebPayManager::ShowRequestingTips);
    b.Method("HideRequestingTips", &WebPayManager::HideRequestingTips);
  }

  // ---- goods ----
  // The goods table, built on first read (its prices fixed by the currency of that moment).
  const std::vector<ShopGoodItem>& goodItems();
  // The table entry with that id, or nothing.
  std::optional<ShopGoodItem> GetGoodsItem(int32_t goodsId);

  // ---- purchases ----
  // The shop's path: account gate, goods lookup, the loading dialog over the configuration
  // call, then the payment component dialog. onPayOk is not kept: the gold arrives through
  // the reward claim after the payment page confirms.
  void RequestPay(int32_t goodsId, OnPayOk onPayOk);
  // Opens the direct payment page for a goods item (nothing in the game calls it); when its
  // web view closes with the result code "200", RewardGoodsItem.
  void RequestPay(const ShopGoodItem& good, OnPayOk onPayOk);
  // The direct payment page's address for a goods item (what RequestPay(good) opens).
  std::string DirectPayUrl(const ShopGoodItem& good) const;
  // Grants the goods of the direct payment page in progress, then forgets it.
  void RewardGoodsItem();
  // Calls the direct page's completion callback with the two values when it is set.
  void BuySuccessful(int32_t id, int32_t reward);
  // Writes (open) or deletes "pay_item_no_ads", and flushes.
  static void SetNoAds(bool open);

  // ---- payment parameters ----
  // The parameter record exists and its is_syn_release is 1.
  static bool IsReleasePay();
  // The parameter record of the configuration document, read on first call; empty while
  // the document is empty or unreadable (read again on the next call).
  static const std::optional<ParamConfigs>& GetParamConfigs();
  // Forgets the record read (tests, and a new configuration document).
  static void ResetParamConfigs();
  // Puts a record in place of the document's (tests).
  static void SetParamConfigsForTests(const ParamConfigs& config);
  // h5_currency equals "RUS".
  bool IsRUS() const;
  // The refund page, or "" when absent.
  std::string Refund_url() const;
  // "₽" when IsRUS, else "$".
  std::string CurrencySymbol() const;
  // The price to show and charge for a US-dollar price: whole roubles when IsRUS, else the
  // dollars unchanged.
  double ToCurrencyWithUSD(double usd) const;
  // Opens Refund_url in the system browser.
  void Jump2Refund() const;
  // "∞" for -1, else the decimal number.
  static std::string CountToStr(int32_t count);

  // ---- rewards ----
  // Asks for the rewards due to the signed-in account and claims them (journaled first).
  // Nothing is sent when the account id is not a decimal integer or a reward call is in
  // flight.
  void RequestRewardList();
  // Claims the orders: journals them, flushes, then sends the claim.
  void RequestClaim(const std::vector<std::string>& ids);
  // Settles journaled orders against the reward list: asks for the list now when the
  // player is signed in and no reward call is in flight, else as soon as both hold. The
  // player's start-up and every shop visit call it.
  void SettleJournal();
  // A settlement waits for a sign-in or a free sender.
  bool settlePending() const { return settlePending_; }

  // The grant of a claimed reward: adds itemCount gold for a goods id naming a gold pack
  // and answers whether it did. It writes the store without flushing; the journal flushes
  // the gold together with the removal of the order. The item shop installs it
  // (Shop.OnPayOk); until then rewards are not claimed.
  static inline std::function<bool(int32_t itemType, int32_t itemCount)> grantReward;

  // The account layer's no-network dialog, for a payment call that got nothing back while
  // the player waits on it (configuration, link, the reward list after a confirmation).
  static void ShowNoNetwork();

  // ---- the payment waiting indicator ----
  void ShowRequestingTips();
  void HideRequestingTips();
  // A reward call is in flight, or the waiting indicator is shown.
  bool isRequesting = false;

  // ---- envelopes and senders (the payment side of the wire protocol) ----
  static int64_t localTimeStamp();
  static int64_t localTimeStampMill();
  // The device header of the SDK facade as a JSON object of texts.
  static Net::Json GetBasicDict();
  // Plain envelope of a request record.
  template <class T>
  static EncryptionData RequestDataToJson(T* record) {
    return Net::NetEnvelope::RequestDataToJson(record);
  }
  // Signed JSON envelope of a parameter dictionary.
  static EncryptionData RequestDataToJson(const Net::Json& dict);
  // Posts an envelope to a reward endpoint; onResponse gets the answer bytes or nullopt.
  void DoSendRequest(PayNetType netType, const EncryptionData& encryptionData,
                     RawCallback onResponse, bool requestingTips);
  // Posts the signed JSON envelope of `param` to `url`.
  void DoSendRequest(const std::string& url, const Net::Json& param, RawCallback onResponse);
  template <class T>
  static NetResponseData<T> ByteToResponseData(const std::optional<std::string>& rawData) {
    return Net::NetDecoder::PaymentAnswer<T>(rawData);
  }

  const std::map<PayNetType, std::string>& urls() const { return _urls; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Empty until goodItems() is first read.
  std::vector<ShopGoodItem> _goodItems;
  // Goods id of the direct payment page in progress; 0 when none.
  int32_t _payGoodsId = 0;
  OnPayOk _onPayOk;
  std::map<PayNetType, std::string> _urls;

  // Test seams: called at the named points of the reward chain ("claim_journaled",
  // "claim_answered", "claim_credited_unflushed", "list_answered"); empty in the game.
  static inline std::function<void(std::string_view point)> checkpoint;
  // Opens a page in the system browser (Jump2Refund); empty means the engine's own opener
  // (xdg-open). Tests replace it.
  static inline std::function<bool(const std::string& url)> openUrl;

 private:
  friend class WebPayManagerTestAccess;
  std::vector<ShopGoodItem> GoodItemsCopy() { return goodItems(); }
  void RequestPayForDriver(int32_t goodsId) { RequestPay(goodsId, nullptr); }
  bool IsReleasePayForDriver() { return IsReleasePay(); }
  std::optional<ParamConfigs> ParamConfigsForDriver() { return GetParamConfigs(); }
  std::string CountToStrForDriver(int32_t count) { return CountToStr(count); }
  void BuildGoods();
  void BuildUrls();
  std::optional<int32_t> AccountUserId() const;
  void TrySettle();
  void OnRewardList(const NetResponseData<PayNetGetRewardList>& answer, int32_t userId);
  void OnClaim(const NetResponseData<PayNetGetClaim>& answer, int32_t userId);
  // A reward call got nothing back: the no-network dialog when the player waits on it.
  void OnRewardCallLost();
  static std::optional<ParamConfigs>& ParamConfigSlot();
  void Checkpoint(std::string_view point) const;

  bool settlePending_ = false;
  // The last reward list's rewards by order id (what a journal entry records).
  std::map<std::string, PayNetReward> listed_;
  bool followUpAllowed_ = true;
  // A payment confirmation's reward list (and its claim) is under way: the player waits.
  bool playerWaiting_ = false;
  // The waiting indicator while it is shown.
  WebPayRequesting* _requestingTips = nullptr;
  // Completions of requests still under way hold this weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  static inline engine::Handle<WebPayManager> instance_;
  static inline bool creatingInstance_ = false;
};

}  // namespace payment
