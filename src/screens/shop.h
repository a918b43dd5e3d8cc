#pragma once
// Shop: the home screen's item shop panel. The item tab lists the magic items and buys one
// unit at a time with gold; the gold tab lists the gold packs of the payment layer. Amounts
// live in the preference store ("PlayerGold_", "ShopItem_" + id, "PlayerItem_" + id).

#include <cstdint>
#include <vector>

#include "battle/data_shop.h"
#include "engine/button.h"
#include "engine/reflect.h"
#include "engine/ui_text.h"
#include "screens/shop_gold_item.h"
#include "screens/shop_item.h"

namespace screens {

class Shop : public ::engine::Component {
  BW_COMPONENT(Shop, ::engine::Component)
 public:
  // The first shop; a second destroys its own object.
  static inline engine::Handle<Shop> instance;

  engine::Handle<engine::GameObject> ItemIcon;  // parent of the large item pictures
  engine::Handle<engine::Text> ItemName;
  engine::Handle<engine::Text> ItemPrice;
  engine::Handle<engine::Text> ItemSll;  // shop stock
  engine::Handle<engine::Text> Content;  // description
  engine::Handle<engine::Text> sll;      // owned count
  engine::Handle<engine::Toggle> ItemToggle;
  engine::Handle<engine::Toggle> GoldToggle;
  engine::Handle<engine::GameObject> ItemTable;
  engine::TemplateRef ItemPrefab;
  engine::Handle<engine::GameObject> GoldTable;
  engine::TemplateRef GoldItemPrefab;
  engine::Handle<engine::GameObject> goldBar;  // child 1 holds the gold text
  battle::DataShop* shopData = nullptr;        // the shared shop table (GameData); not authored
  std::vector<engine::Handle<ShopItem>> ListShopItem;         // position = item position
  std::vector<engine::Handle<engine::GameObject>> IconsShop;  // position = item position
  std::vector<engine::Handle<ShopGoldItem>> GoldListShopItem;
  int32_t curId = -1;  // selected item position; -1 none
  // Layout of the built lists: entries fill rows of `columns`, left to right, top down, one
  // cell apart, the first row centred on the table's origin.
  engine::Vec2 itemCell{140, 150};
  int32_t itemColumns = 4;
  engine::Vec2 goldCell{220, 250};
  int32_t goldColumns = 4;

  template <class B>
  static void Describe(B& b) {
    b.Field("ItemIcon", &Shop::ItemIcon);
    b.Field("ItemName", &Shop::ItemName);
    b.Field("ItemPrice", &Shop::ItemPrice);
    b.Field("ItemSll", &Shop::ItemSll);
    b.Field("Content", &Shop::Content);
    b.Field("sll", &Shop::sll);
    b.Field("ItemToggle", &Shop::ItemToggle);
    b.Field("GoldToggle", &Shop::GoldToggle);
    b.Field("ItemTable", &Shop::ItemTable);
    b.Field("ItemPrefab", &Shop::ItemPrefab);
    b.Field("GoldTable", &Shop::GoldTable);
    b.Field("GoldItemPrefab", &Shop::GoldItemPrefab);
    b.Field("goldBar", &Shop::goldBar);
    b.Property("shopData",
               [](const Shop& s) { return s.shopData ? *s.shopData : battle::DataShop{}; });
    b.Field("ListShopItem", &Shop::ListShopItem);
    b.Field("IconsShop", &Shop::IconsShop);
    b.Field("GoldListShopItem", &Shop::GoldListShopItem);
    b.Field("curId", &Shop::curId);
    b.Field("itemCell", &Shop::itemCell);
    b.Field("itemColumns", &Shop::itemColumns);
    b.Field("goldCell", &Shop::goldCell);
    b.Field("goldColumns", &Shop::goldColumns);
    b.Method("InitShop", &Shop::InitShop);
    b.Method("InitGoldList", &Shop::InitGoldList);
    b.Method("ChangeItem", &Shop::ChangeItem);
    b.Method("ChangeGold", &Shop::ChangeGold);
    b.Method("ItemClick", &Shop::ItemClick);
    b.Method("BuyClick", &Shop::BuyClick);
    b.Method("GoldItemClick", &Shop::GoldItemClick);
    b.Method("OnPayOk", &Shop::OnPayOk);
    b.Method("UpdateGift", &Shop::UpdateGift);
    b.Method("ReloadTouch", &Shop::ReloadTouch);
    b.Method("SetInfo", &Shop::SetInfo);
    b.Method("UpdateInfo", &Shop::UpdateInfo);
  }

  // Builds both lists once, then selects the first item.
  void InitShop();
  void InitGoldList();
  // Tabs: item on and gold off, or the reverse.
  void ChangeItem();
  void ChangeGold();
  void ItemClick(int32_t id);
  // Buys one unit of the selected item when the gold exceeds its price and stock is left.
  void BuyClick();
  void GoldItemClick(int32_t goodsId);
  // A completed money purchase: adds `reward` gold for a listed pack, and flushes.
  void OnPayOk(int32_t goodsId, int32_t reward);
  // The grant behind OnPayOk and the payment layer's claim: adds the gold of any gold pack
  // the payment layer sells (also without a shop open) without flushing, and refreshes the
  // gold displays. The claim journal flushes it with its own record.
  static bool GrantPayReward(int32_t goodsId, int32_t reward);
  // Makes GrantPayReward the payment layer's grant (WebPayManager::grantReward).
  static void InstallPayGrant();
  // Shop gold text = "PlayerGold_" (default 1000).
  void UpdateGift();
  // Shows only entry index's selection marker.
  void ReloadTouch(int32_t index);
  // Shows item id's picture and texts, and selects it.
  void SetInfo(int32_t id);
  // The labels after a purchase.
  void UpdateInfo();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  const battle::ItemShop* Item(int32_t id, const char* who) const;
};

}  // namespace screens
