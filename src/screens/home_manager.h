#pragma once
// HomeManager: the home screen ("Menu"). At wake it seeds the preference store, draws the
// gold and starts the falling picture; its operations are bound to the screen's buttons.
// Panels open and close through their Animator flag "show".

#include <cstdint>

#include "battle/data_shop.h"
#include "battle/mutil_langue.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace screens {

class HomeManager : public ::engine::Component {
  BW_COMPONENT(HomeManager, ::engine::Component)
 public:
  // The home screen of the loaded scene; empty elsewhere.
  static inline engine::Handle<HomeManager> instance;

  engine::Handle<engine::GameObject> Quit;       // exit dialog (ExitDialog)
  engine::Handle<engine::GameObject> OKGiftBox;  // gift confirmation popup (Popup)
  engine::Handle<engine::GameObject> Shop;       // item shop panel (screens::Shop)
  engine::Handle<engine::GameObject> Setting;    // settings dialog (screens::Setting)
  engine::Handle<engine::GameObject> GoldBar;    // child 1 holds the gold text
  engine::Handle<engine::GameObject> ImageDrop;  // decorative picture with an Animator
  // The shared tables (GameData), sorted and copied by the seeding; not authored.
  battle::DataShop* _shopData = nullptr;
  battle::MutilLangue* _langueData = nullptr;
  // Development switches of the seeding: erase the store first; unlock 50 levels.
  bool cleanData = false;
  bool testUnlock = false;

  template <class B>
  static void Describe(B& b) {
    b.Field("Quit", &HomeManager::Quit);
    b.Field("OKGiftBox", &HomeManager::OKGiftBox);
    b.Field("Shop", &HomeManager::Shop);
    b.Field("Setting", &HomeManager::Setting);
    b.Field("GoldBar", &HomeManager::GoldBar);
    b.Field("ImageDrop", &HomeManager::ImageDrop);
    b.Property("_shopData", [](const HomeManager& h) {
      return h._shopData ? *h._shopData : battle::DataShop{};
    });
    b.Property("_langueData", [](const HomeManager& h) {
      return h._langueData ? *h._langueData : battle::MutilLangue{};
    });
    b.Field("cleanData", &HomeManager::cleanData);
    b.Field("testUnlock", &HomeManager::testUnlock);
    b.Method("ShopClick", &HomeManager::ShopClick);
    b.Method("GoldAddClick", &HomeManager::GoldAddClick);
    b.Method("HidenShop", &HomeManager::HidenShop);
    b.Method("SettingClick", &HomeManager::SettingClick);
    b.Method("ExitClick", &HomeManager::ExitClick);
    b.Method("PlayClick", &HomeManager::PlayClick);
    b.Method("IncreateRuby", &HomeManager::IncreateRuby);
    b.Method("OKGift", &HomeManager::OKGift);
    b.Method("HaveGiftOK", &HomeManager::HaveGiftOK);
    b.Method("updateUI", &HomeManager::updateUI);
    b.Message("PlayClick", &HomeManager::PlayClick);
  }

  void ShopClick();
  void GoldAddClick();
  void HidenShop();
  void SettingClick();
  void ExitClick();
  void PlayClick();
  // +100 gold, then the gift popup; the gold text changes when the popup is confirmed.
  void IncreateRuby();
  void OKGift();
  void HaveGiftOK();
  // Gold text = "PlayerGold_" (default 1000).
  void updateUI();

  // Timed sequences, started with StartCoroutine and owned by this component.
  // The falling picture: a random 0.6..1.2 s, "play", 7 s, "drop", 0.5 s, then it goes.
  engine::Task DropImage();

  void Awake() override;
  void OnDestroy() override;
};

// Whether the device's system language is Vietnamese (the locale environment: LC_ALL, then
// LC_MESSAGES, then LANG, as the C library reads it).
bool SystemLanguageIsVietnamese();

}  // namespace screens
