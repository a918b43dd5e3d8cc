#pragma once
// The game's own preference keys, their first-start values, and the text-table keys the game
// reads directly. Keys with an id suffix are the prefix followed by the decimal id
// ("PlayerItem_" and 3 give "PlayerItem_3"). Switches are on only when they hold 1.

#include <cstdint>
#include <string>
#include <string_view>

namespace battle::prefs {

inline constexpr std::string_view kPlayerGold = "PlayerGold_";    // gold owned
inline constexpr std::string_view kUnlockLevel = "Unlock_Level";  // levels below it can be chosen
inline constexpr std::string_view kSelectedLevel = "Selected_Level";  // level the battle plays
inline constexpr std::string_view kPlayerItem = "PlayerItem_";        // + item id: units owned
inline constexpr std::string_view kShopItem = "ShopItem_";  // + item id: units the shop still sells
inline constexpr std::string_view kSound = "SOUND_";        // 1: sound effects on
inline constexpr std::string_view kMusic = "MUSIC_";        // 1: music on

// Values written on first start (and by the home screen's development switch).
inline constexpr int32_t kFirstGold = 1000;
inline constexpr int32_t kFirstItemOwned = 0;
inline constexpr int32_t kFirstShopStock = 20;
inline constexpr int32_t kFirstSelectedLevel = 0;
inline constexpr int32_t kFirstUnlockLevel = 1;
inline constexpr int32_t kTestUnlockLevel = 50;
inline constexpr int32_t kSwitchOn = 1;

inline std::string PlayerItemKey(int32_t itemId) {
  return std::string(kPlayerItem) + std::to_string(itemId);
}
inline std::string ShopItemKey(int32_t itemId) {
  return std::string(kShopItem) + std::to_string(itemId);
}

// Text-table keys read directly by the game; each reader supplies its own default.
inline constexpr std::string_view kLevelText = "Level Text";
inline constexpr std::string_view kDialogGold = "Dialog Gold";
inline constexpr std::string_view kShopsInfo = "Shops Info";
inline constexpr std::string_view kShopsPrice = "Shops Price";
inline constexpr std::string_view kShopsAmount = "Shops Amount";
inline constexpr std::string_view kLockText = "Lock Text";
inline constexpr std::string_view kOn = "On";
inline constexpr std::string_view kOff = "Off";

}  // namespace battle::prefs
