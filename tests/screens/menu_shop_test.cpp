// The item shop: lists, selection, the purchase rule and its labels, the gold packs of the
// payment layer and a completed money purchase.
#include <algorithm>

#include "account/dialogs/register_dialog.h"
#include "battle/prefs_keys.h"
#include "engine/button.h"
#include "engine/prefs_store.h"
#include "engine/ui_image.h"
#include "framework/s_dialog_manager.h"
#include "fixtures/menu/menu_test_world.h"
#include "payment/web_pay_manager.h"
#include "screens/home_manager.h"
#include "screens/shop.h"
#include "screens/shop_gold_item.h"
#include "screens/shop_item.h"

namespace {

using engine::PlayerPrefs;
namespace keys = battle::prefs;
class Shop : public menutest::MenuTest {};
class ShopGoldItem : public menutest::MenuTest {};
class WebPayManager : public menutest::MenuTest {};

// The shop panel over the fixture table (items 0, 1, 2 at 100, 200, 300 gold; gold packs
// 0, 1 and 3, of which the payment layer sells 1 and 3).
struct ShopPanel {
  engine::World world;
  screens::Shop* shop = nullptr;
  engine::Text *name, *price, *stock, *content, *owned, *gold;
  engine::Toggle *itemTab, *goldTab;
  engine::GameObject *itemTable, *goldTable, *icons;

  ShopPanel() {
    // The home screen sorts the shared table by id before the shop starts.
    auto& items = battle::GameData::Shop().itemsShop;
    // Sorted in place, so that position and id agree: Entry(1) is the item with id 1. The checks
    // that use one index for both depend on this.
    std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.id < b.id; });
    // The shop is put together on a detached object and handed to the world at the end of the
    // constructor, when its fields are already filled in.
    auto tree = std::make_unique<engine::GameObject>("Shop");
    shop = tree->AddComponent<screens::Shop>();
    icons = world.CreateObject("ItemIcon");
    name = menutest::Label(world, "ItemName");
    price = menutest::Label(world, "ItemPrice");
    stock = menutest::Label(world, "ItemSll");
    content = menutest::Label(world, "Content");
    owned = menutest::Label(world, "sll");
    gold = menutest::GoldDisplay(world, "goldBar");
    itemTab = world.CreateObject("ItemTab")->AddComponent<engine::Toggle>();
    goldTab = world.CreateObject("GoldTab")->AddComponent<engine::Toggle>();
    // The panel begins on the item tab, so exactly one of the two toggles is on.
    goldTab->isOn = false;
    itemTable = world.CreateObject("ItemTable");
    goldTable = world.CreateObject("GoldTable");
    shop->ItemIcon = icons;
    shop->ItemName = name;
    shop->ItemPrice = price;
    shop->ItemSll = stock;
    shop->Content = content;
    shop->sll = owned;
    shop->ItemToggle = itemTab;
    shop->GoldToggle = goldTab;
    shop->ItemTable = itemTable;
    shop->ItemPrefab = {"TestShopItem"};
    shop->GoldTable = goldTable;
    shop->GoldItemPrefab = {"TestGoldItem"};
    // The shop takes the object that holds the gold text, not the text itself.
    shop->goldBar = gold->gameObject()->parent();
    world.Adopt(std::move(tree));
  }
  // Kept apart from the constructor so that a test can add further objects, such as a home screen
  // or a second shop, before the first frame runs.
  void Start() { world.Tick(menutest::kDt); }
  // The index is a list position and must be in range. The result can be null if the entry is
  // gone, which the list test checks before using it.
  screens::ShopItem* Entry(int i) { return shop->ListShopItem[static_cast<size_t>(i)].Get(); }
};

// Sets the gold and gives each of the three items a stock of 20 with none owned. Only item 0 gets
// an info text, so the other two show what happens without one. Call it before Start, since the
// labels are filled from these values.
void Seed(int32_t gold) {
  PlayerPrefs::SetInt(keys::kPlayerGold, gold);
  for (int id = 0; id < 3; ++id) {
    PlayerPrefs::SetInt(keys::PlayerItemKey(id), 0);
    PlayerPrefs::SetInt(keys::ShopItemKey(id), 20);
  }
  PlayerPrefs::SetString("item_0_info", "Blocks bites");
}

TEST_F(Shop, StartBuildsTheItemListAndSelectsTheFirst) {
  Seed(1000);
  ShopPanel p;
  p.Start();
  ASSERT_EQ(p.shop->ListShopItem.size(), 3u);
  ASSERT_EQ(p.shop->IconsShop.size(), 3u);
  EXPECT_EQ(p.itemTable->childCount(), 3u);
  for (int i = 0; i < 3; ++i) {
    screens::ShopItem* e = p.Entry(i);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, i);
    // The prices follow the fixture table: position 0 costs 100, position 1 costs 200 and position
    // 2 costs 300.
    EXPECT_EQ(e->number, 100 * (i + 1));
    EXPECT_EQ(e->values->text, std::to_string(100 * (i + 1)));
    EXPECT_EQ(e->icon->sprite, "items/item_" + std::to_string(i));
  }
  EXPECT_EQ(p.shop->curId, 0);
  EXPECT_TRUE(p.shop->IconsShop[0]->activeSelf());
  EXPECT_FALSE(p.shop->IconsShop[1]->activeSelf());
  // Only the selected entry has a marker, made on first use at its corner.
  ASSERT_TRUE(p.Entry(0)->TouchObj);
  EXPECT_TRUE(p.Entry(0)->TouchObj->activeSelf());
  EXPECT_EQ(p.Entry(0)->TouchObj->localPosition.x, 30);
  EXPECT_EQ(p.Entry(0)->TouchObj->localPosition.y, -32);
  EXPECT_FALSE(p.Entry(1)->TouchObj);
  EXPECT_EQ(p.gold->text, "1000");
  EXPECT_TRUE(p.itemTab->isOn);
  EXPECT_FALSE(p.goldTab->isOn);
}

TEST_F(Shop, InfoUsesStoredTextsWithTheirDefaults) {
  Seed(1000);
  ShopPanel p;
  p.Start();
  EXPECT_EQ(p.name->text, "Item 0");
  EXPECT_EQ(p.content->text, "Info: Blocks bites");
  EXPECT_EQ(p.price->text, "Price: 100");
  EXPECT_EQ(p.stock->text, "Shops Amount20");
  EXPECT_EQ(p.owned->text, "Amount: 0");

  PlayerPrefs::SetString(keys::kShopsInfo, "Info - ");
  PlayerPrefs::SetString(keys::kShopsPrice, "Cost ");
  PlayerPrefs::SetString(keys::kShopsAmount, "Left ");
  p.shop->ItemClick(1);
  // Only the explicit ItemClick is counted. Selecting the first item during Start did not register
  // as a press.
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(p.name->text, "Item 1");
  // Item 1 has no stored info, so the prefix stands alone.
  EXPECT_EQ(p.content->text, "Info - ");
  EXPECT_EQ(p.price->text, "Cost 200");
  EXPECT_EQ(p.stock->text, "Left 20");
  // One stored text serves both amounts: "Left " now precedes the stock of 20 and the owned count
  // of 0. Without it the two labels fall back to different defaults, "Shops Amount" and "Amount:
  // ".
  EXPECT_EQ(p.owned->text, "Left 0");
  EXPECT_EQ(p.shop->curId, 1);
  EXPECT_FALSE(p.shop->IconsShop[0]->activeSelf());
  EXPECT_TRUE(p.shop->IconsShop[1]->activeSelf());
  EXPECT_FALSE(p.Entry(0)->TouchObj->activeSelf());
  EXPECT_TRUE(p.Entry(1)->TouchObj->activeSelf());
}

// The comparison is strict. 100 gold does not buy the item priced 100; 101 is the least that does,
// as the next test shows.
TEST_F(Shop, GoldEqualToThePriceIsNotEnough) {
  Seed(100);
  ShopPanel p;
  p.Start();
  p.shop->BuyClick();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 100);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::PlayerItemKey(0)), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::ShopItemKey(0)), 20);
  EXPECT_EQ(p.price->text, "Price: 100");  // nothing shown either
}

TEST_F(Shop, PurchaseTakesGoldAndStockAndAddsOne) {
  Seed(101);
  ShopPanel p;
  p.Start();
  p.shop->BuyClick();
  // 101 - 100 leaves 1 gold, while the stock goes from 20 to 19 and the owned count from 0 to 1.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::ShopItemKey(0)), 19);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::PlayerItemKey(0)), 1);
  // The labels switch to fixed English texts, and back on the next selection.
  EXPECT_EQ(p.price->text, "Price: 100");
  EXPECT_EQ(p.stock->text, "Shop Amount: 19");
  EXPECT_EQ(p.owned->text, "Amount:1");
  EXPECT_EQ(p.gold->text, "1");
  // 1 gold is below the price of 100, so this second press must change nothing.
  p.shop->BuyClick();  // 1 gold left
  EXPECT_EQ(PlayerPrefs::GetInt(keys::PlayerItemKey(0)), 1);
  p.shop->ItemClick(0);
  EXPECT_EQ(p.stock->text, "Shops Amount19");
  EXPECT_EQ(p.owned->text, "Amount: 1");
}

// A missing stock key and a stored 0 look alike on the label but differ in a purchase: the missing
// key still lets one unit go, and the stored 0 refuses.
TEST_F(Shop, AbsentStockSellsOneUnit) {
  Seed(1000);
  PlayerPrefs::DeleteKey(keys::ShopItemKey(2));
  ShopPanel p;
  p.Start();
  p.shop->ItemClick(2);
  EXPECT_EQ(p.stock->text, "Shops Amount0");
  p.shop->BuyClick();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 700);
  // Checks that the key now exists as an integer. Together with the default of -1 on the next
  // line, this proves that a real 0 was written.
  EXPECT_EQ(PlayerPrefs::Type(keys::ShopItemKey(2)), engine::PrefType::Int);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::ShopItemKey(2), -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::PlayerItemKey(2)), 1);
  p.shop->BuyClick();  // now sold out
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 700);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::PlayerItemKey(2)), 1);
}

TEST_F(Shop, AbsentGoldReadsAsAThousand) {
  ShopPanel p;
  p.Start();
  EXPECT_EQ(p.gold->text, "1000");
  p.shop->BuyClick();
  // The assumed 1000 is also what the purchase counts from: 1000 - 100 is stored as 900, although
  // no gold was saved before.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 900);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::PlayerItemKey(0)), 1);
}

TEST_F(Shop, NothingSelectedBuysNothing) {
  Seed(1000);
  ShopPanel p;
  p.Start();
  // Start has already selected item 0, so the empty selection has to be forced by hand.
  p.shop->curId = -1;
  p.shop->BuyClick();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 1000);
  EXPECT_EQ(presses, 1);  // the hook still plays
}

TEST_F(Shop, TabsSwitch) {
  ShopPanel p;
  p.Start();
  p.shop->ChangeGold();
  EXPECT_FALSE(p.itemTab->isOn);
  EXPECT_TRUE(p.goldTab->isOn);
  p.shop->ChangeItem();
  EXPECT_TRUE(p.itemTab->isOn);
  EXPECT_FALSE(p.goldTab->isOn);
}

// The table lists packs 0, 1 and 3, but pack 0 is unknown to the payment layer and gets no entry.
// Positions and ids therefore differ here: position 1 holds pack 3.
TEST_F(Shop, GoldListHasOnlyPacksThePaymentLayerSells) {
  ShopPanel p;
  p.Start();
  ASSERT_EQ(p.shop->GoldListShopItem.size(), 2u);
  screens::ShopGoldItem* small = p.shop->GoldListShopItem[0].Get();
  screens::ShopGoldItem* big = p.shop->GoldListShopItem[1].Get();
  EXPECT_EQ(small->id, 1);
  EXPECT_EQ(small->icon->sprite, "items/gold_1");
  EXPECT_EQ(small->price->text, "$1.99");
  EXPECT_EQ(small->count->text, "+100");
  EXPECT_EQ(big->id, 3);
  EXPECT_EQ(big->price->text, "$9.99");
  EXPECT_EQ(big->count->text, "+500");
  // A click starts a web payment: first the account gate, which sends a player nobody
  // remembers to the registration guide.
  big->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(Master::SDialogManager::instance().HasDialog<UserLogin::RegisterGuideDialog>());
  EXPECT_EQ(presses, 1);
}

TEST_F(Shop, TheGrantWorksWithoutAShopAndLeavesTheFlushToItsCaller) {
  Seed(1000);
  // Flushes the seeded values, so that the unflushed changes found further down can only come from
  // the grants.
  PlayerPrefs::Save();
  engine::World world;
  ASSERT_EQ(screens::Shop::instance.Get(), nullptr);
  // Every gold pack the payment layer sells is granted, listed by a shop or not; others not.
  EXPECT_TRUE(screens::Shop::GrantPayReward(1, 100));
  EXPECT_TRUE(screens::Shop::GrantPayReward(2, 250));
  // Refused for the id: 0 and 12 lie outside the goods table. The two calls after the next one
  // name a valid pack but are refused for a reward that is not positive.
  EXPECT_FALSE(screens::Shop::GrantPayReward(0, 50));
  EXPECT_FALSE(screens::Shop::GrantPayReward(12, 50));
  EXPECT_FALSE(screens::Shop::GrantPayReward(3, 0));
  EXPECT_FALSE(screens::Shop::GrantPayReward(3, -5));
  // 1000 + 100 + 250; the four refused grants add nothing.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 1350);
  EXPECT_TRUE(PlayerPrefs::Store().HasUnflushedChanges());
  screens::Shop::InstallPayGrant();
  EXPECT_TRUE(payment::WebPayManager::grantReward);
  // The hook is static and outlives this test, so it is cleared for the tests that follow.
  payment::WebPayManager::grantReward = nullptr;
}

TEST_F(Shop, EveryVisitAsksThePaymentLayerToSettle) {
  ShopPanel p;
  p.Start();
  payment::WebPayManager* pay = payment::WebPayManager::Instance();
  ASSERT_NE(pay, nullptr);
  // The test asks for no settlement itself, so the pending one stems from the shop's start.
  EXPECT_TRUE(pay->settlePending());  // nobody signed in: it waits
}

TEST_F(Shop, PaymentAddsTheRewardToListedPacks) {
  Seed(1000);
  ShopPanel p;
  // A home screen's gold display refreshes too.
  engine::GameObject* homeObject = p.world.CreateObject("Home");
  // Added before the first tick, so the home screen starts in the same frame as the shop and is
  // there when the payment arrives.
  auto* home = homeObject->AddComponent<screens::HomeManager>();
  engine::Text* homeGold = menutest::GoldDisplay(p.world, "HomeGold");
  home->GoldBar = homeGold->gameObject()->parent();
  p.Start();
  // 1000 + 500 gives 1500, and both gold displays must follow without another tick.
  p.shop->OnPayOk(3, 500);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 1500);
  EXPECT_EQ(p.gold->text, "1500");
  EXPECT_EQ(homeGold->text, "1500");
  p.shop->OnPayOk(3, 0);   // no reward
  p.shop->OnPayOk(0, 50);  // no goods id
  // OnPayOk is narrower than GrantPayReward: it wants a pack listed in this shop, whereas the
  // grant accepted pack 2, which the shop does not list.
  p.shop->OnPayOk(7, 50);  // not listed
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kPlayerGold), 1500);
}

TEST_F(Shop, SecondShopDestroysItself) {
  ShopPanel p;
  engine::GameObject* second = p.world.CreateObject("SecondShop");
  // The panel's shop entered the world in the constructor above, so it came first and keeps the
  // instance. The later one must be gone, object included, after a single tick.
  second->AddComponent<screens::Shop>();
  p.Start();
  EXPECT_EQ(p.world.Find("SecondShop"), nullptr);
  EXPECT_EQ(screens::Shop::instance.Get(), p.shop);
}

TEST_F(ShopGoldItem, PriceAndCountTexts) {
  EXPECT_EQ(screens::PriceText(0.99), "$0.99");
  // Whole amounts carry no decimals: 5 gives "$5", not "$5.00".
  EXPECT_EQ(screens::PriceText(5), "$5");
  EXPECT_EQ(screens::PriceText(199), "$199");
  engine::World world;
  engine::GameObject* o = world.CreateObject("Pack");
  auto* item = o->AddComponent<screens::ShopGoldItem>();
  item->price = menutest::Label(world, "Price", o);
  item->count = menutest::Label(world, "Count", o);
  item->Price(14.99);
  item->Count(750);
  // The exact comparison needs the price kept as a double; a float would not equal 14.99.
  EXPECT_EQ(item->_price, 14.99);
  EXPECT_EQ(item->price->text, "$14.99");
  EXPECT_EQ(item->_count, 750);
  EXPECT_EQ(item->count->text, "+750");
}

TEST_F(WebPayManager, GoodsTableAndLookup) {
  engine::World world;
  payment::WebPayManager* pay = payment::WebPayManager::Instance();
  ASSERT_NE(pay, nullptr);
  // Repeated calls must return the same component, not build another.
  EXPECT_EQ(payment::WebPayManager::Instance(), pay);
  EXPECT_EQ(pay->gameObject()->name, "WebPayObject");
  EXPECT_TRUE(pay->gameObject()->isPersistent());
  EXPECT_EQ(pay->goodItems().size(), 11u);
  const auto goods = pay->GetGoodsItem(11);
  ASSERT_TRUE(goods);
  EXPECT_EQ(goods->type, 0);
  EXPECT_EQ(goods->rewardCount, 25000);
  EXPECT_DOUBLE_EQ(goods->price, 499.99);
  EXPECT_EQ(goods->iconName, "c11");
  EXPECT_EQ(goods->iconUrl, "ui://UserLogin/内购商品_c_11");
  EXPECT_EQ(goods->itemType, 11);
  // 0 and 12 are the neighbours just outside the id range, and the lookup answers them with an
  // empty result.
  EXPECT_FALSE(pay->GetGoodsItem(0));
  EXPECT_FALSE(pay->GetGoodsItem(12));
  // Another one added elsewhere stays idle: the instance is the first.
  engine::GameObject* other = world.CreateObject("Boot");
  other->AddComponent<payment::WebPayManager>();
  EXPECT_EQ(payment::WebPayManager::Instance(), pay);
}

}  // namespace
