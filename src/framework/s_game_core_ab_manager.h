#pragma once
// SGameCoreAbManager: lets a remotely delivered game-core configuration replace the built-in
// one without mixing versions. A player is pinned to the configuration version of their first
// play ("PlayCoreDataVersion"); a remote configuration is taken only for that version and only
// when it is a newer sub-version that the built-in one may upgrade to. The accepted one is kept
// as Base64 of its JSON text under "AbGameCoreData" and used on later starts.
//
// T is a configuration class: an ISGameCoreVersion that nlohmann's from_json can fill. Text
// that is not Base64 or not valid JSON never replaces the configuration in use; the error is
// logged. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/prefs_store.h"
#include "framework/s_base64.h"
#include "framework/util.h"

namespace Master {

class ISGameCoreVersion {
 public:
  virtual ~ISGameCoreVersion() = default;
  virtual int32_t GetVersion() const = 0;
  virtual int32_t GetSubVersion() const = 0;
  virtual int32_t GetMinSubVersion() const = 0;
};

class SGameCoreAbManager {
 public:
  SGameCoreAbManager() = delete;

  static constexpr const char* TAG = "GameCoreAbManager";
  static constexpr const char* KeyPlayVersion = "PlayCoreDataVersion";
  static constexpr const char* KeyAbData = "AbGameCoreData";

  static int32_t GetGameCoreVersion() { return engine::PlayerPrefs::GetInt(KeyPlayVersion, 0); }

  // Pins coreConfig's version when none is pinned yet, flushing at once.
  template <class T>
  static void SaveGameCoreVersion(const T& coreConfig) {
    if (GetGameCoreVersion() != 0) return;
    engine::PlayerPrefs::SetInt(KeyPlayVersion, coreConfig.GetVersion());
    engine::PlayerPrefs::Save();
  }

  // The configuration to use at start: the stored one when it fits, else the built-in one.
  // originData receives the stored JSON text when the stored configuration is chosen.
  template <class T>
  static std::shared_ptr<T> LoadFromAbGameCoreData(std::shared_ptr<T> coreConfig, std::string& originData);

  // The configuration to use once a remote one (Base64 JSON text) arrives.
  template <class T>
  static std::shared_ptr<T> UpdateAbGameCoreData(std::shared_ptr<T> coreConfig,
                                                 const std::string& adGameCoreStr, std::string& originData);

 private:
  // Base64 -> UTF-8 text -> T; nullopt (with the reason in `error`) when either step fails.
  template <class T>
  static std::shared_ptr<T> Decode(const std::string& base64, std::string& json, std::string& error) {
    const auto text = Base64Decode(base64);
    if (!text) {
      error = "not Base64";
      return nullptr;
    }
    try {
      auto config = std::make_shared<T>(nlohmann::json::parse(*text).get<T>());
      json = *text;
      return config;
    } catch (const nlohmann::json::exception& e) {
      error = e.what();
      return nullptr;
    }
  }
};

template <class T>
std::shared_ptr<T> SGameCoreAbManager::LoadFromAbGameCoreData(std::shared_ptr<T> coreConfig,
                                                              std::string& originData) {
  static_assert(std::is_base_of_v<ISGameCoreVersion, T>);
  Util::LogDebug(TAG, "load start========");
  const std::string stored = engine::PlayerPrefs::GetString(KeyAbData, "");
  const int32_t playVersion = GetGameCoreVersion();
  std::shared_ptr<T> use = coreConfig;
  if (stored.empty()) {
    Util::LogDebug(TAG, "sp AbGameCoreData is empty");
  } else {
    std::string json, error;
    std::shared_ptr<T> saved = Decode<T>(stored, json, error);
    if (!saved) {
      engine::Debug::LogError(std::string(TAG) + "->load " + KeyAbData + " failed: " + error);
    } else if (playVersion != 0 && coreConfig->GetVersion() != playVersion) {
      // The app moved on to a new version; the player stays on their pinned one.
      use = saved;
    } else if (playVersion != 0 && saved->GetVersion() != playVersion) {
      Util::LogDebug(TAG, "not use sp data:version is wrong");
    } else if (saved->GetMinSubVersion() <= coreConfig->GetSubVersion() &&
               coreConfig->GetSubVersion() < saved->GetSubVersion()) {
      use = saved;
    } else {
      Util::LogDebug(TAG, "not use sp data:sub version is wrong");
    }
    if (use == saved) originData = json;
  }
  Util::LogDebug(TAG, "load ended========");
  return use;
}

template <class T>
std::shared_ptr<T> SGameCoreAbManager::UpdateAbGameCoreData(std::shared_ptr<T> coreConfig,
                                                            const std::string& adGameCoreStr,
                                                            std::string& originData) {
  static_assert(std::is_base_of_v<ISGameCoreVersion, T>);
  int32_t playVersion = GetGameCoreVersion();
  if (adGameCoreStr.empty()) return coreConfig;
  std::string json, error;
  std::shared_ptr<T> remote = Decode<T>(adGameCoreStr, json, error);
  if (!remote) {
    engine::Debug::LogError(std::string(TAG) + "->update from ab data failed: " + error);
    return coreConfig;
  }
  if (playVersion == 0) {
    playVersion = remote->GetVersion();  // for this decision only: nothing is pinned here
    Util::LogDebug(TAG, "playVersion is 0 force set to ab version:", playVersion);
  }
  std::shared_ptr<T> use = coreConfig;
  if (playVersion == remote->GetVersion() && remote->GetMinSubVersion() <= coreConfig->GetSubVersion() &&
      coreConfig->GetSubVersion() < remote->GetSubVersion()) {
    engine::PlayerPrefs::SetString(KeyAbData, adGameCoreStr);  // flushed with the store's next save
    originData = json;
    use = remote;
    Util::LogDebug(TAG, "set ok player pref AbGameCoreData");
  } else {
    Util::LogDebug(TAG, "not update to player pref:version is wrong");
  }
  Util::LogDebug(TAG, "ab ended========");
  return use;
}

}  // namespace Master
