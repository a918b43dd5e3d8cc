#pragma once
// AbNameConfig: the stored file names of asset bundles. A logical bundle name is hidden behind
// the lower-case hex MD5 of its XXTEA encryption under the bundle key.
//
// The bundle key is not in the code: it is carried in the name of one built-in text asset
// (a table under content/tables/) of the carrier form — kCarrierLength characters, two
// marker letters at fixed places, and around them 40 lower-case hex digits, the bundle key
// encrypted under the build's unlock key. The unlock key is a deployment setting
// (SetUnlockKey, from configuration); without it, or without a carrier, there is no bundle
// key and names are formed under the empty key, with a warning. The key found is kept in
// ShareObject under "main_tea_key". Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Master {

class AbNameConfig {
 public:
  AbNameConfig() = delete;

  static constexpr const char* kShareKey = "main_tea_key";
  static constexpr size_t kCarrierLength = 42;
  // The marker letters and their places in a carrier name (not hex digits, so no hex name
  // can be taken for a carrier).
  static constexpr size_t kMarkerAt1 = 6;
  static constexpr char kMarker1 = 'k';
  static constexpr size_t kMarkerAt2 = 29;
  static constexpr char kMarker2 = 'y';

  // Cache: logical name -> stored name.
  static inline std::map<std::string, std::string, std::less<>> finalNames;

  // The stored bundle name of a logical one (cached).
  static std::string GetName(std::string_view abName);
  static std::string NameWithExt(std::string_view abName) { return std::string(abName) + ".tessel3d"; }
  static std::string BytesToHexString(std::span<const uint8_t> bytes);

  // The 16-byte key that unlocks the carrier (cut or zero-padded like every XXTEA key).
  static void SetUnlockKey(std::string_view key);
  // The 40 hex digits of a carrier name, or nullopt when the name is not of the form.
  static std::optional<std::string> CarrierDigits(std::string_view assetName);
  // The bundle key: from ShareObject, else from the first carrier among the tables.
  static std::optional<std::string> BundleKey();
  // Forgets the cache, the unlock key and the stored bundle key (tests).
  static void Reset();

 private:
  static inline std::string s_unlockKey;
};

}  // namespace Master
