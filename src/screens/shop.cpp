/*
 * Runs a shop with two lists: items bought with stored gold, and gold packs sold through the
 * payment layer. Awake keeps a single instance, and Start builds the entries and selects position
 * 0. An item click goes through ReloadTouch and SetInfo, which sets the curId that BuyClick later
 * uses. A gold click asks the payment manager, whose callback leads to OnPayOk and GrantPayReward.
 * Gold, stock and owned counts live in PlayerPrefs rather than in fields, so each redraw reads
 * them afresh.
 */
#include "screens/shop.h"

#include <algorithm>
#include <string>

#include "battle/game_data.h"
#include "battle/game_manager.h"
#include "battle/prefs_keys.h"
#include "engine/content.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/world.h"
#include "payment/web_pay_manager.h"
#include "screens/dialog_support.h"
#include "screens/home_manager.h"
#include "screens/menu_components.h"

namespace screens {

namespace {

using engine::PlayerPrefs;
namespace keys = battle::prefs;

constexpr const char* kShopWho = "Shop";

// Defaults of the stored label texts where a reader finds none.
constexpr std::string_view kInfoDefault = "Info: ";
constexpr std::string_view kPriceDefault = "Price: ";
// This and kOwnedDefault are fallbacks for the same key, kShopsAmount, so a stored text replaces
// both and they differ only while none is stored.
constexpr std::string_view kStockDefault = "Shops Amount";
constexpr std::string_view kOwnedDefault = "Amount: ";

// Cell j of a list laid out in rows of `columns`, the first row centred on the origin.
engine::Vec3 CellPosition(size_t j, int32_t columns, engine::Vec2 cell) {
  // At least one column, which keeps the division and remainder below from dividing by zero.
  const int32_t cols = std::max(columns, 1);
  const int32_t col = static_cast<int32_t>(j) % cols;
  const int32_t row = static_cast<int32_t>(j) / cols;
  // With 3 columns and a cell of 100 by 120, j = 0 lands at (-100, 0) and j = 4, which is column 1
  // of row 1, at (0, -120).
  return {(static_cast<float>(col) - static_cast<float>(cols - 1) / 2) * cell.x,
          -static_cast<float>(row) * cell.y, 0};
}

void SetLabel(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// A Button on the entry itself wins; only without one are its children searched.
engine::Button* ButtonOf(engine::GameObject* entry) {
  if (!entry) return nullptr;
  if (auto* button = entry->GetComponent<engine::Button>()) return button;
  return entry->GetComponentInChildren<engine::Button>(true);
}

}  // namespace

void Shop::Awake() {
  // A second Shop destroys its own object and leaves the first in place. An instance whose object
  // is gone tests false, so a new Shop can take over.
  if (instance && instance.Get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  // The battle's gift confirmation refreshes the shop's gold too, where there is one.
  battle::GameManager::refreshShopGold = [] {
    // Looks the instance up at call time instead of capturing this, so the hook does nothing once
    // the shop is gone.
    if (Shop* shop = instance.Get()) shop->UpdateGift();
  };
}

void Shop::OnDestroy() {
  // A duplicate being destroyed must not clear the surviving shop's instance or its hook.
  if (instance.Get() != this) return;
  instance.Reset();
  battle::GameManager::refreshShopGold = nullptr;
}

void Shop::Start() {
  if (instance.Get() != this) return;  // a duplicate on its way out
  InitShop();
  ChangeItem();
}

// The common bounds check for item positions: a missing table or an id out of range is logged
// under the caller's name and gives null. The result points into the table and is not the caller's
// to free.
const battle::ItemShop* Shop::Item(int32_t id, const char* who) const {
  if (!shopData) {
    engine::Debug::LogError(std::string(kShopWho) + "." + who + ": no shop table");
    return nullptr;
  }
  if (id < 0 || static_cast<size_t>(id) >= shopData->itemsShop.size()) {
    engine::Debug::LogError(std::string(kShopWho) + "." + who + ": no item " + std::to_string(id));
    return nullptr;
  }
  return &shopData->itemsShop[static_cast<size_t>(id)];
}

// Builds one entry and one picture slot per table row. The row number is the shared key: it
// indexes ListShopItem and IconsShop, is passed to ItemClick and ends up in curId.
void Shop::InitShop() {
  try {
    shopData = &battle::GameData::Shop();
  } catch (const engine::ContentError& e) {
    engine::Debug::LogError(std::string(kShopWho) + ": " + e.what());
    return;
  }
  if (!ItemTable) engine::Debug::LogError(std::string(kShopWho) + ": ItemTable not set");
  const std::vector<battle::ItemShop>& items = shopData->itemsShop;
  for (size_t j = 0; j < items.size(); ++j) {
    const battle::ItemShop& item = items[j];
    const int32_t position = static_cast<int32_t>(j);
    engine::GameObject* entryObject =
        ItemTable ? engine::Instantiate(ItemPrefab, CellPosition(j, itemColumns, itemCell),
                                        ItemTable.Get())
                  : nullptr;
    ShopItem* entry = entryObject ? entryObject->GetComponent<ShopItem>() : nullptr;
    if (entryObject && !entry)
      engine::Debug::LogError(std::string(kShopWho) + ": ItemPrefab has no ShopItem");
    if (entry) {
      entry->id = position;
      entry->Sprite(item.icon);
      entry->Number(item.gia);
      if (engine::Button* button = ButtonOf(entryObject)) {
        // The listener holds a handle rather than this, so a click after the shop is destroyed is
        // ignored.
        engine::Handle<Shop> self = this;
        button->AddListener([self, position] {
          if (Shop* shop = self.Get()) shop->ItemClick(position);
        });
      }
    }
    // Positions stay aligned with the table even where an entry could not be made.
    ListShopItem.emplace_back(entry);

    engine::GameObject* picture = item.itemShop.empty() || !ItemIcon
                                      ? nullptr
                                      : engine::Instantiate(item.itemShop, ItemIcon.Get());
    // Created hidden; SetInfo shows the one that belongs to the selected position.
    if (picture) picture->SetActive(false);
    // A null picture is stored as well, because SetInfo indexes this list by table position.
    IconsShop.emplace_back(picture);
  }
  InitGoldList();
  // Selects the first item on opening. With an empty table both calls log an error and curId stays
  // unchanged.
  SetInfo(0);
  ReloadTouch(0);
  UpdateGift();
}

void Shop::InitGoldList() {
  if (!shopData) return;
  payment::WebPayManager* pay = payment::WebPayManager::Instance();
  if (!pay) {
    engine::Debug::LogError(std::string(kShopWho) + ": no web pay manager");
    return;
  }
  // Counts cells apart from the table rows, so unsold packs leave no gap: if the second of three
  // is not sold, the third goes into cell 1. An entry that could not be made still uses up its
  // cell.
  size_t cell = 0;
  for (const battle::GoldItemShop& pack : shopData->goldShop) {
    const std::optional<payment::WebPayManager::ShopGoodItem> goods = pay->GetGoodsItem(pack.id);
    if (!goods) continue;  // a pack the payment layer does not sell
    engine::GameObject* entryObject =
        GoldTable ? engine::Instantiate(GoldItemPrefab, CellPosition(cell, goldColumns, goldCell),
                                        GoldTable.Get())
                  : nullptr;
    ++cell;
    ShopGoldItem* entry = entryObject ? entryObject->GetComponent<ShopGoldItem>() : nullptr;
    if (!entry) {
      engine::Debug::LogError(std::string(kShopWho) + ": no gold entry made for pack " +
                              std::to_string(pack.id) +
                              " (GoldTable and GoldItemPrefab with a ShopGoldItem)");
      continue;
    }
    // The id, price and count come from the payment layer and only the icon from the table.
    // OnPayOk later matches a payment against this id.
    entry->id = goods->id;
    entry->Sprite(pack.icon);
    entry->Price(goods->price);
    entry->Count(goods->rewardCount);
    GoldListShopItem.emplace_back(entry);
    if (engine::Button* button = ButtonOf(entryObject)) {
      engine::Handle<Shop> self = this;
      const int32_t goodsId = goods->id;
      button->AddListener([self, goodsId] {
        if (Shop* shop = self.Get()) shop->GoldItemClick(goodsId);
      });
    }
  }
}

void Shop::ChangeItem() {
  // Without notifying: the tabs' own change actions call these.
  if (ItemToggle) ItemToggle->SetIsOnWithoutNotify(true);
  if (GoldToggle) GoldToggle->SetIsOnWithoutNotify(false);
}

void Shop::ChangeGold() {
  if (ItemToggle) ItemToggle->SetIsOnWithoutNotify(false);
  if (GoldToggle) GoldToggle->SetIsOnWithoutNotify(true);
}

void Shop::ItemClick(int32_t id) {
  ButtonHook();
  ReloadTouch(id);
  SetInfo(id);
}

// Clears the marker on every entry before checking the index, so a bad index leaves none marked.
void Shop::ReloadTouch(int32_t index) {
  for (auto& entry : ListShopItem)
    if (ShopItem* e = entry.Get()) SetTouchMarker(*e->gameObject(), e->Touch, e->TouchObj, false);
  if (index < 0 || static_cast<size_t>(index) >= ListShopItem.size()) {
    engine::Debug::LogError(std::string(kShopWho) + ".ReloadTouch: no entry " +
                            std::to_string(index));
    return;
  }
  if (ShopItem* e = ListShopItem[static_cast<size_t>(index)].Get())
    SetTouchMarker(*e->gameObject(), e->Touch, e->TouchObj, true);
}

void Shop::SetInfo(int32_t id) {
  const battle::ItemShop* item = Item(id, "SetInfo");
  // A bad id returns before anything is drawn, so the previous selection and its labels stay.
  if (!item) return;
  for (auto& picture : IconsShop)
    if (picture) picture->SetActive(false);
  if (static_cast<size_t>(id) < IconsShop.size())
    if (engine::GameObject* picture = IconsShop[static_cast<size_t>(id)].Get())
      picture->SetActive(true);
  SetLabel(ItemName, item->name);
  // The item's noidung is a preference key, not the text: the description is looked up under it
  // and is empty when nothing is stored.
  SetLabel(Content, PlayerPrefs::GetString(keys::kShopsInfo, kInfoDefault) +
                        PlayerPrefs::GetString(item->noidung, ""));
  SetLabel(ItemPrice,
           PlayerPrefs::GetString(keys::kShopsPrice, kPriceDefault) + std::to_string(item->gia));
  SetLabel(ItemSll, PlayerPrefs::GetString(keys::kShopsAmount, kStockDefault) +
                        std::to_string(PlayerPrefs::GetInt(keys::ShopItemKey(id), 0)));
  SetLabel(sll, PlayerPrefs::GetString(keys::kShopsAmount, kOwnedDefault) +
                    std::to_string(PlayerPrefs::GetInt(keys::PlayerItemKey(id), 0)));
  // Set only for an id that passed the check, so BuyClick acts on the item whose details are on
  // display.
  curId = id;
}

void Shop::BuyClick() {
  ButtonHook();
  // -1 stands for no selection and ends the purchase without a log entry.
  if (curId == -1) return;
  const battle::ItemShop* item = Item(curId, "BuyClick");
  if (!item) return;
  const int32_t price = item->gia;
  const int32_t gold = PlayerPrefs::GetInt(keys::kPlayerGold, keys::kFirstGold);
  const std::string stockKey = keys::ShopItemKey(curId);
  const std::string ownedKey = keys::PlayerItemKey(curId);
  // An absent stock key sells one unit (and then reads 0).
  const int32_t stock = PlayerPrefs::GetInt(stockKey, 1);
  const int32_t owned = PlayerPrefs::GetInt(ownedKey, 0);
  // The gold must exceed the price; exactly the price is not enough.
  if (!(gold > price) || stock < 1) return;
  // With price 100, gold 101, stock 3 and owned 2, this stores gold 1, stock 2 and owned 3; with
  // gold 100 the check above has already returned.
  PlayerPrefs::SetInt(keys::kPlayerGold, std::max(SaturatingAdd(gold, -price), 0));
  PlayerPrefs::SetInt(stockKey, std::max(stock - 1, 0));
  PlayerPrefs::SetInt(ownedKey, SaturatingAdd(owned, 1));
  // Saved once after all three writes, so the payment and the item received are stored together.
  PlayerPrefs::Save();
  UpdateInfo();
}

// Redraws the price and both counts after a purchase, then the gold bar; the name, description and
// picture stay as SetInfo left them.
void Shop::UpdateInfo() {
  const battle::ItemShop* item = Item(curId, "UpdateInfo");
  if (!item) return;
  // Fixed English texts here, unlike SetInfo.
  SetLabel(ItemPrice, "Price: " + std::to_string(item->gia));
  SetLabel(ItemSll,
           "Shop Amount: " + std::to_string(PlayerPrefs::GetInt(keys::ShopItemKey(curId), 0)));
  SetLabel(sll, "Amount:" + std::to_string(PlayerPrefs::GetInt(keys::PlayerItemKey(curId), 0)));
  UpdateGift();
}

void Shop::GoldItemClick(int32_t goodsId) {
  ButtonHook();
  payment::WebPayManager* pay = payment::WebPayManager::Instance();
  if (!pay) {
    engine::Debug::LogError(std::string(kShopWho) + ": no web pay manager");
    return;
  }
  // The payment may finish after the shop is gone; the handle then tests false and this callback
  // does nothing.
  engine::Handle<Shop> self = this;
  pay->RequestPay(goodsId, [self](int32_t id, int32_t reward) {
    if (Shop* shop = self.Get()) shop->OnPayOk(id, reward);
  });
}

void Shop::OnPayOk(int32_t goodsId, int32_t reward) {
  if (reward <= 0) return;
  // Entries whose objects are gone are passed over before their id is read.
  const bool listed = std::any_of(
      GoldListShopItem.begin(), GoldListShopItem.end(),
      [goodsId](const engine::Handle<ShopGoldItem>& e) { return e && e->id == goodsId; });
  if (goodsId <= 0 || !listed) return;
  // GrantPayReward changes the stored gold without saving it, so the save happens here, and only
  // when something was granted.
  if (GrantPayReward(goodsId, reward)) PlayerPrefs::Save();
}

// Adds the reward to the stored gold and returns true only if it did. Needs no live Shop: the
// instance is used just to refresh the display.
bool Shop::GrantPayReward(int32_t goodsId, int32_t reward) {
  if (reward <= 0 || goodsId <= 0) return false;
  // Any gold pack the payment layer sells: a claimed order is gone from the service, so its
  // gold must arrive whether or not this shop lists the pack or is open at all.
  payment::WebPayManager* pay = payment::WebPayManager::Instance();
  const auto goods = pay ? pay->GetGoodsItem(goodsId) : std::nullopt;
  // Goods unknown to the payment layer, or of a type other than 0, are refused and the gold stays
  // untouched.
  if (!goods || goods->type != 0) return false;
  const int32_t gold = PlayerPrefs::GetInt(keys::kPlayerGold, keys::kFirstGold);
  PlayerPrefs::SetInt(keys::kPlayerGold, SaturatingAdd(gold, reward));
  // Both screens show the same stored gold, so whichever exists is redrawn after the write.
  if (Shop* shop = instance.Get()) shop->UpdateGift();
  if (HomeManager* home = HomeManager::instance.Get()) home->updateUI();
  return true;
}

// Hands the grant function to the payment layer, which can then pay out without a Shop instance.
void Shop::InstallPayGrant() {
  payment::WebPayManager::grantReward = &Shop::GrantPayReward;
}

// Relies on Awake having set instance; a duplicate fails the check and settles nothing.
void Shop::OnEnable() {
  // Every visit settles what the payment layer still has journaled or due.
  if (instance.Get() != this) return;
  if (payment::WebPayManager* pay = payment::WebPayManager::Instance()) pay->SettleJournal();
}

// Uses the same kFirstGold default as BuyClick and GrantPayReward, so before any gold is stored
// the bar shows the amount they calculate with.
void Shop::UpdateGift() {
  engine::Text* text = ChildText(goldBar.Get(), 1);
  if (!text) {
    engine::Debug::LogError(std::string(kShopWho) + ": goldBar has no gold text (child 1)");
    return;
  }
  text->text = std::to_string(PlayerPrefs::GetInt(keys::kPlayerGold, keys::kFirstGold));
}

}  // namespace screens
