/*
 * Awake claims the single instance, fetches the shared tables, seeds the store, draws the gold and
 * starts the falling picture. After that the screen is driven by its buttons, which raise or lower
 * a panel's "show" flag or load a scene. The gold label is not bound to the store, so operations
 * that close a panel where gold may have changed call updateUI again.
 */
#include "screens/home_manager.h"

#include <cstdlib>
#include <string>

#include "battle/game_data.h"
#include "battle/prefs_keys.h"
#include "battle/seeding.h"
#include "engine/animator.h"
#include "engine/content.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "screens/dialog_support.h"
#include "screens/menu_components.h"
#include "screens/setting.h"
#include "screens/shop.h"

namespace screens {

namespace {

constexpr const char* kHomeWho = "HomeManager";

}  // namespace

bool SystemLanguageIsVietnamese() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An unset or empty variable passes the question on; the first one with a value decides alone.
    // LC_ALL "en_US" with LANG "vi_VN" gives false.
    if (!value || !*value) continue;
    // Checking the third character keeps out longer codes that merely begin with "vi", such as
    // "vie".
    const std::string locale(value);
    // "vi", "vi_VN", "vi_VN.UTF-8", "vi@..."
    return locale.rfind("vi", 0) == 0 &&
           (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
  }
  return false;
}

void HomeManager::Awake() {
  // A duplicate leaves before seeding, so it cannot erase or change the store.
  if (instance && instance.Get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  try {
    // On a ContentError the pointer stays null and the rest of Awake still runs.
    _shopData = &battle::GameData::Shop();
  } catch (const engine::ContentError& e) {
    engine::Debug::LogError(std::string(kHomeWho) + ": " + e.what());
  }
  try {
    _langueData = &battle::GameData::Texts();
  } catch (const engine::ContentError& e) {
    engine::Debug::LogError(std::string(kHomeWho) + ": " + e.what());
  }
  // Seeding comes before updateUI, so the label shows the seeded gold.
  battle::SeedPreferences(cleanData, testUnlock, SystemLanguageIsVietnamese());
  updateUI();
  StartCoroutine(DropImage());
}

void HomeManager::OnDestroy() {
  // A duplicate being destroyed must not clear the handle of the surviving screen.
  if (instance.Get() == this) instance.Reset();
}

engine::Task HomeManager::DropImage() {
  co_await engine::Wait(engine::Random::Range(0.6f, 1.2f));
  auto* animator = ImageDrop ? ImageDrop->GetComponent<engine::Animator>() : nullptr;
  if (!animator) {
    engine::Debug::LogError(std::string(kHomeWho) + ": ImageDrop has no Animator");
    co_return;
  }
  animator->SetTrigger("play");
  co_await engine::Wait(7);
  // The picture may have gone during the wait, and the animator pointer taken earlier would then
  // be stale; hence the handle is tested before each further use.
  if (!ImageDrop) co_return;
  animator->SetTrigger("drop");
  co_await engine::Wait(0.5);
  if (ImageDrop) engine::Destroy(ImageDrop.Get());
}

void HomeManager::ShopClick() {
  ButtonHook();
  SetShowFlag(Shop.Get(), true, kHomeWho);
  // The panel is opened first, then told to show its items; GoldAddClick opens the same panel on
  // the gold side.
  if (auto* shop = Shop ? Shop->GetComponent<screens::Shop>() : nullptr) shop->ChangeItem();
}

void HomeManager::GoldAddClick() {
  SetShowFlag(Shop.Get(), true, kHomeWho);
  if (auto* shop = Shop ? Shop->GetComponent<screens::Shop>() : nullptr) shop->ChangeGold();
}

void HomeManager::HidenShop() {
  ButtonHook();
  SetShowFlag(Shop.Get(), false, kHomeWho);
  updateUI();
}

void HomeManager::SettingClick() {
  ButtonHook();
  SetShowFlag(Setting.Get(), true, kHomeWho);
  if (auto* setting = Setting ? Setting->GetComponent<screens::Setting>() : nullptr)
    setting->UpdateUI();
}

void HomeManager::ExitClick() {
  ButtonHook();
  SetShowFlag(Quit.Get(), true, kHomeWho);
}

void HomeManager::PlayClick() {
  ButtonHook();
  LoadMenuScene("Level", kHomeWho);
}

void HomeManager::IncreateRuby() {
  const int32_t gold =
      engine::PlayerPrefs::GetInt(battle::prefs::kPlayerGold, battle::prefs::kFirstGold);
  // With 1000 stored this writes 1100; near the int32 limit the sum is held instead of wrapping to
  // a negative number.
  engine::PlayerPrefs::SetInt(battle::prefs::kPlayerGold, SaturatingAdd(gold, 100));
  engine::PlayerPrefs::Save();
  OKGift();
}

void HomeManager::OKGift() {
  SetShowFlag(OKGiftBox.Get(), true, kHomeWho);
}

void HomeManager::HaveGiftOK() {
  SetShowFlag(OKGiftBox.Get(), false, kHomeWho);
  updateUI();
  if (screens::Shop* shop = screens::Shop::instance.Get()) shop->UpdateGift();
}

void HomeManager::updateUI() {
  engine::Text* text = ChildText(GoldBar.Get(), 1);
  if (!text) {
    engine::Debug::LogError(std::string(kHomeWho) + ": GoldBar has no gold text (child 1)");
    return;
  }
  text->text = std::to_string(
      engine::PlayerPrefs::GetInt(battle::prefs::kPlayerGold, battle::prefs::kFirstGold));
}

}  // namespace screens
