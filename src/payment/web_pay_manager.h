#pragma once
// WebPayManager: the web payment service's client in the game. For now it holds the goods
// table (the gold packs sold for money) and looks goods up by id; purchases, the payment
// parameters and the reward calls are added with the rest of the payment layer.
//
// One instance serves the whole process: Instance() creates, on first use, the persistent
// object "WebPayObject" carrying it. Another WebPayManager added elsewhere stays idle.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect.h"

namespace payment {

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

  // The single instance, created with its persistent object on first use. Null only when
  // no world is current.
  static WebPayManager* Instance();

  template <class B>
  static void Describe(B& b) {
    b.Property("_goodItems", [](const WebPayManager& m) { return m._goodItems; });
    b.Method("goodItems", &WebPayManager::GoodItemsCopy);
    b.Method("GetGoodsItem", &WebPayManager::GetGoodsItem);
    b.Method("IsRUS", &WebPayManager::IsRUS);
    b.Method("ToCurrencyWithUSD", &WebPayManager::ToCurrencyWithUSD);
  }

  // The goods table, built on first read.
  const std::vector<ShopGoodItem>& goodItems();
  // The table entry with that id, or nothing.
  std::optional<ShopGoodItem> GetGoodsItem(int32_t goodsId);

  // Whether prices are shown and charged in roubles. The payment parameters that decide it
  // come with the configuration document; until they are read this answers false.
  bool IsRUS() const;
  // The price to show and charge for a US-dollar price: whole roubles when IsRUS, else the
  // dollars unchanged.
  double ToCurrencyWithUSD(double usd) const;

  void OnDestroy() override;

  // Empty until goodItems() is first read.
  std::vector<ShopGoodItem> _goodItems;

 private:
  std::vector<ShopGoodItem> GoodItemsCopy() { return goodItems(); }
  void BuildGoods();

  static inline engine::Handle<WebPayManager> instance_;
};

}  // namespace payment
