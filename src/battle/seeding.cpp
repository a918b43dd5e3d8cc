/*
 * Prepares the preference store for a start. Number keys are written only when missing, so
 * progress survives unless cleanData is set, while the texts are rewritten on each run to follow
 * the current language. The shop table is read first because the item keys are built from its ids.
 */
#include "battle/seeding.h"

#include <algorithm>
#include <string>

#include "battle/game_data.h"
#include "battle/prefs_keys.h"
#include "engine/content.h"
#include "engine/log.h"
#include "engine/prefs_store.h"

namespace battle {

namespace {

using engine::PlayerPrefs;

void SetIfAbsent(std::string_view key, int32_t value) {
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, value);
}

}  // namespace

void SeedPreferences(bool cleanData, bool testUnlock, bool vietnamese) {
  // Stays null when the table fails to load, which skips both the sort and the item seeding below.
  DataShop* shop = nullptr;
  try {
    shop = &GameData::Shop();
  } catch (const engine::ContentError& e) {
    engine::Debug::LogError(std::string("SeedPreferences: shop table unreadable: ") + e.what());
  }
  if (shop)
    std::stable_sort(shop->itemsShop.begin(), shop->itemsShop.end(),
                     [](const ItemShop& a, const ItemShop& b) { return a.id < b.id; });

  // Must come before the HasKey tests: after the erase, the keys below count as missing and get
  // their first values again.
  if (cleanData) PlayerPrefs::DeleteAll();

  // Without the shop table the gold is left absent too, so the item keys, which are seeded
  // only together with it, still get their first values once the table reads again.
  if (shop && !PlayerPrefs::HasKey(prefs::kPlayerGold)) {
    PlayerPrefs::SetInt(prefs::kPlayerGold, prefs::kFirstGold);
    for (const ItemShop& item : shop->itemsShop)
      PlayerPrefs::SetInt(prefs::PlayerItemKey(item.id), prefs::kFirstItemOwned);
    for (const ItemShop& item : shop->itemsShop)
      PlayerPrefs::SetInt(prefs::ShopItemKey(item.id), prefs::kFirstShopStock);
  }
  SetIfAbsent(prefs::kSelectedLevel, prefs::kFirstSelectedLevel);
  // testUnlock changes nothing in a store that already holds this key.
  SetIfAbsent(prefs::kUnlockLevel, testUnlock ? prefs::kTestUnlockLevel : prefs::kFirstUnlockLevel);
  SetIfAbsent(prefs::kSound, prefs::kSwitchOn);
  SetIfAbsent(prefs::kMusic, prefs::kSwitchOn);

  try {
    for (const Lang& lang : GameData::Texts().langs)
      PlayerPrefs::SetString(lang.key, vietnamese ? lang.vnLang : lang.enLang);
  } catch (const engine::ContentError& e) {
    engine::Debug::LogError(std::string("SeedPreferences: text table unreadable: ") + e.what());
  }
  PlayerPrefs::Save();
}

}  // namespace battle
