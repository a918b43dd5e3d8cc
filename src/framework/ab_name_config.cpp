/*
 * Turns a logical bundle name into its stored file name and finds the key this needs. GetName asks
 * BundleKey, which looks in ShareObject and otherwise decrypts the first carrier name among the
 * tables with the unlock key. The key and the finished names stay in shared static state, so
 * SetUnlockKey has to come before the first GetName: a name cached under the empty key is returned
 * as it is until Reset.
 */
#include "framework/ab_name_config.h"

#include <openssl/evp.h>

#include <any>

#include "engine/content.h"
#include "engine/log.h"
#include "framework/share_object.h"
#include "framework/xxtea.h"

namespace Master {
namespace {

std::vector<uint8_t> Md5(std::span<const uint8_t> data) {
  std::vector<uint8_t> digest(EVP_MAX_MD_SIZE);
  unsigned int n = 0;
  // A failed digest sets n to 0, so the caller gets an empty vector and not a buffer of filler
  // zeros.
  if (EVP_Digest(data.data(), data.size(), digest.data(), &n, EVP_md5(), nullptr) != 1) n = 0;
  digest.resize(n);
  return digest;
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string AbNameConfig::BytesToHexString(std::span<const uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

void AbNameConfig::SetUnlockKey(std::string_view key) { s_unlockKey = std::string(key); }

std::optional<std::string> AbNameConfig::CarrierDigits(std::string_view name) {
  if (name.size() != kCarrierLength || name[kMarkerAt1] != kMarker1 || name[kMarkerAt2] != kMarker2)
    return std::nullopt;
  std::string digits;
  for (size_t i = 0; i < name.size(); ++i) {
    if (i == kMarkerAt1 || i == kMarkerAt2) continue;
    // The 40 characters left beside the two markers must all be hex, so BundleKey can cut them
    // into 20 whole pairs and std::stoi cannot throw on them.
    if (!IsLowerHex(name[i])) return std::nullopt;
    digits += name[i];
  }
  return digits;
}

std::optional<std::string> AbNameConfig::BundleKey() {
  if (ShareObject::ContainsKey(kShareKey)) {
    const std::any stored = ShareObject::Get(kShareKey);
    if (const auto* key = std::any_cast<std::string>(&stored)) return *key;
  }
  if (s_unlockKey.empty()) return std::nullopt;
  for (const std::string& name : engine::Content::Names("tables")) {
    const auto digits = CarrierDigits(name);
    if (!digits) continue;
    std::vector<uint8_t> sealed;
    for (size_t i = 0; i < digits->size(); i += 2)
      sealed.push_back(static_cast<uint8_t>(std::stoi(digits->substr(i, 2), nullptr, 16)));
    const auto key = XXTEA::DecryptToString(sealed, s_unlockKey);
    // The search ends at the first carrier even when it does not open. Nothing is stored then, so
    // the next name that is not cached searches again.
    if (!key) {
      engine::Debug::LogError("AbNameConfig: the key carrier " + name +
                              " does not open with this build's unlock key");
      return std::nullopt;
    }
    ShareObject::Add(kShareKey, *key);
    return key;
  }
  return std::nullopt;
}

std::string AbNameConfig::GetName(std::string_view abName) {
  const auto cached = finalNames.find(abName);
  if (cached != finalNames.end()) return cached->second;
  const auto key = BundleKey();
  if (!key) engine::Debug::LogWarning("AbNameConfig: no bundle key; naming " + std::string(abName) + " under the empty key");
  const std::vector<uint8_t> sealed = XXTEA::Encrypt(abName, key.value_or(std::string()));
  std::string stored = BytesToHexString(Md5(sealed));
  finalNames.emplace(std::string(abName), stored);
  return stored;
}

void AbNameConfig::Reset() {
  finalNames.clear();
  s_unlockKey.clear();
  ShareObject::Remove(kShareKey);
}

}  // namespace Master
