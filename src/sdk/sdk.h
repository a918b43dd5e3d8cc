#pragma once
// Sdk: the static facade the game calls instead of composing bridge commands itself: one named
// operation per command (each sends intValue 0 and its own parameter, or "", as strValue and
// returns the answer unchanged), the generic operations, and the start-up step OnGameInit.
// It has no state of its own; the bridge lives in the dispatcher (sdk::bridge::Mgr). Main
// thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sdk/bridge/mgr.h"
#include "sdk/bridge/sdk_action.h"
#include "sdk/bridge/sdk_log.h"

namespace sdk {

class Sdk {
 public:
  Sdk() = delete;

  static constexpr std::string_view Version = "SDK_18.1.0";

  // Start-up, once, before anything else of the SDK layer: obtains the bridge, reads the test
  // switches (SdkTest::Init, which also sets the framework's debug-log switch), starts the A/B
  // view (SdkAb::Init), writes the version line and sends On "GameInit".
  static void OnGameInit();
  static void OnGameEnter();
  // What start-up runs to log the platform's self-description (the Android bridge sets it when a
  // build installs that bridge); nothing by default.
  static void SetPlatformLog(void (*log)());

  // ---- the generic operations ----
  static void On(const std::string& key, int32_t intValue, const std::string& strValue);
  static void Do(const std::string& key, int32_t intValue, bool boolValue,
                 const std::string& strValue);
  static bool Is(const std::string& key, int32_t intValue, const std::string& strValue);
  static bool Jump(const std::string& key, const std::string& strValue, int32_t intValue);
  static void Set(const std::string& key, int32_t intValue, bool boolValue,
                  const std::string& strValue, const bridge::SdkObject& anyObject);
  static int32_t GetInt(const std::string& key, int32_t intValue, const std::string& strValue);
  static std::string GetString(const std::string& key, int32_t intValue,
                               const std::string& strValue);
  static int64_t GetLong(const std::string& key, int32_t intValue, const std::string& strValue);
  static float GetFloat(const std::string& key, int32_t intValue, const std::string& strValue);
  static double GetDouble(const std::string& key, int32_t intValue, const std::string& strValue);
  static bridge::SdkObject GetObject(const std::string& key, int32_t intValue,
                                     const std::string& strValue);

  // ---- named operations ----
  static bool IsEmptyPackage();
  static int32_t GetNotchScreen();
  static std::string GetBuglyId();
  static bool IsUpdateUser();
  static bool IsSdkReady();
  static bool IsInstalled(const std::string& packageName);
  static bool HasAmazon();
  static bool LaunchApp(const std::string& packageName);
  static bool Jump2Feedback(const std::string& eMai);
  static bool Jump2SendEmail(const std::string& eMai);
  static bool Jump2PrivacyCenter(const std::string& url);
  static bool Jump2TermsUse(const std::string& url);
  static bool Jump2GpMark();
  static bool Jump2Amazon();
  static std::string GetAppName();
  static std::string GetEmail();
  static std::string GetSysLanguageCode();
  static std::string GetSysCountryCode();
  static std::string GetNetCountryCode();
  static void CopyTextToClipboard(const std::string& text);
  static std::string GetHost();
  static std::string GetStringConfig(const std::string& key);
  static bool GetBoolConfig(const std::string& key);
  static int32_t GetIntConfig(const std::string& key);
  static double GetDoubleConfig(const std::string& key);
  // The device header JSON text (device, install and attribution facts).
  static std::string GetHeader();
  static std::string GetGaId();
  static std::string GetPayListConfig();
  static std::string GetProductId();
  static int32_t GetVersionCode();
  static std::string GetVersionName();
  static std::string GetPackageName();
  static bool IsNetworkOk();
  static std::string GetMediaSource();
  static std::string GetMediaSourceAdSet();

  static void IOS_SetIsHideIdfaReward(bridge::IosPredicate p) {
    bridge::Mgr::IOS_SetIsHideIdfaReward(std::move(p));
  }
  static void IOS_SetIdfaRewardCallback(bridge::IosIntCallback c) {
    bridge::Mgr::IOS_SetIdfaRewardCallback(std::move(c));
  }
  static void IOS_SetIDFACallback(bridge::IosCallback c) {
    bridge::Mgr::IOS_SetIDFACallback(std::move(c));
  }
  static void IOS_SetAddTipsCallback(bridge::IosStringCallback c) {
    bridge::Mgr::IOS_SetAddTipsCallback(std::move(c));
  }
  static void IOS_SetAudioAction(bridge::IosCallback pause, bridge::IosCallback resume) {
    bridge::Mgr::IOS_SetAudioAction(std::move(pause), std::move(resume));
  }

  // The eleven callback types (sdk::bridge::SdkAction).
  template <class A>
  static void addAction(const A& action) {
    bridge::Mgr::addAction(action);
  }
  template <class A>
  static void removeAction(const A& action) {
    bridge::Mgr::removeAction(action);
  }

  // One SDK log line with the one message, not forced.
  template <class T>
  static void Log(const T& message) {
    bridge::SdkLog::Log(false, message);
  }
};

}  // namespace sdk
