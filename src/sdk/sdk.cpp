/*
 * Turns calls on the static facade into keyed commands for the bridge dispatcher: the generic
 * operations pass the caller's key through, while the named ones supply a key from SdkConst.
 * Answers come back along the same path with no caching here, so a repeated query is sent again.
 * OnGameInit has to run before the rest, because it obtains the bridge, reads the test switches
 * and registers the A/B listener before it announces the game's start. The one piece of state is
 * an optional platform log hook, which OnGameInit calls.
 */
#include "sdk/sdk.h"

#include "engine/log.h"
#include "sdk/bridge/default_proxy.h"
#include "sdk/bridge/empty_proxy.h"
#include "sdk/bridge/sdk_const.h"
#include "sdk/sdk_ab.h"
#include "sdk/sdk_test.h"

namespace sdk {

using bridge::Mgr;
using bridge::SdkConst;
using bridge::SdkObject;

namespace {

// A std::string_view does not convert to std::string implicitly, so the named operations build
// their keys here. The temporary lasts until the end of the calling expression.
std::string K(std::string_view key) {
  return std::string(key);
}

// Null until SetPlatformLog is called, and OnGameInit skips a null hook. As a plain function
// pointer it can carry no captured state.
void (*g_platformLog)() = nullptr;

}  // namespace

// The order matters. SdkTest::Init comes before the version line, because that line may be an
// unforced SDK log line, which the need-log flag gates. GAME_INIT goes out last, so an event
// raised in answer to it finds the A/B listener already registered.
void Sdk::OnGameInit() {
  // Step 1 of the platform builds (stack traces off for information lines) has no counterpart
  // here: the engine log writes no stack traces.
  bridge::IBridge& bridge = Mgr::GetBridge();
  SdkTest::Init();
  SdkAb::Init();
  const std::string line = bridge.ClassName() + "--Version:" + std::string(Version);
  // With either of these two proxies the version line is an engine warning and does not depend on
  // the need-log flag. With another bridge it is an unforced SDK log line and stays quiet while
  // the flag is off. The pointer form of dynamic_cast gives null on a mismatch instead of
  // throwing.
  if (dynamic_cast<bridge::EmptyProxy*>(&bridge) || dynamic_cast<bridge::DefaultProxy*>(&bridge)) {
    engine::Debug::LogWarning(line);
  } else {
    bridge::SdkLog::Log(false, line);
  }
  // The Android self-description, when a build installed that bridge
  // (sdk/android/android_bridge.h); the desktop game has none.
  if (g_platformLog) g_platformLog();
  Mgr::On(K(SdkConst::GAME_INIT), 0, "");
}

// Replaces an earlier hook, and null switches it off. It has to be called before OnGameInit, the
// one place that runs the hook.
void Sdk::SetPlatformLog(void (*log)()) { g_platformLog = log; }

void Sdk::OnGameEnter() { Mgr::On(K(SdkConst::GAME_ENTER), 0, ""); }

void Sdk::On(const std::string& key, int32_t intValue, const std::string& strValue) {
  Mgr::On(key, intValue, strValue);
}
void Sdk::Do(const std::string& key, int32_t intValue, bool boolValue,
             const std::string& strValue) {
  Mgr::Do(key, intValue, boolValue, strValue);
}
bool Sdk::Is(const std::string& key, int32_t intValue, const std::string& strValue) {
  return Mgr::Is(key, intValue, strValue);
}
// Takes strValue before intValue, the reverse of Is and the getters; Mgr::Jump uses the same
// order.
bool Sdk::Jump(const std::string& key, const std::string& strValue, int32_t intValue) {
  return Mgr::Jump(key, strValue, intValue);
}
void Sdk::Set(const std::string& key, int32_t intValue, bool boolValue,
              const std::string& strValue, const SdkObject& anyObject) {
  Mgr::Set(key, intValue, boolValue, strValue, anyObject);
}
int32_t Sdk::GetInt(const std::string& key, int32_t intValue, const std::string& strValue) {
  return Mgr::GetInt(key, intValue, strValue);
}
std::string Sdk::GetString(const std::string& key, int32_t intValue,
                           const std::string& strValue) {
  return Mgr::GetString(key, intValue, strValue);
}
int64_t Sdk::GetLong(const std::string& key, int32_t intValue, const std::string& strValue) {
  return Mgr::GetLong(key, intValue, strValue);
}
float Sdk::GetFloat(const std::string& key, int32_t intValue, const std::string& strValue) {
  return Mgr::GetFloat(key, intValue, strValue);
}
double Sdk::GetDouble(const std::string& key, int32_t intValue, const std::string& strValue) {
  return Mgr::GetDouble(key, intValue, strValue);
}
SdkObject Sdk::GetObject(const std::string& key, int32_t intValue, const std::string& strValue) {
  return Mgr::GetObject(key, intValue, strValue);
}

// Asks the dispatcher through a call of its own, without a command key.
bool Sdk::IsEmptyPackage() { return Mgr::IsEmptyPackage(); }
int32_t Sdk::GetNotchScreen() { return Mgr::GetInt(K(SdkConst::NOTCH_SCREEN), 0, ""); }
std::string Sdk::GetBuglyId() { return Mgr::GetString(K(SdkConst::BUGLY_ID), 0, ""); }
bool Sdk::IsUpdateUser() { return Mgr::Is(K(SdkConst::UPDATE_USER), 0, ""); }
bool Sdk::IsSdkReady() { return Mgr::Is(K(SdkConst::SDK_READY), 0, ""); }
bool Sdk::IsInstalled(const std::string& packageName) {
  return Mgr::Is(K(SdkConst::IS_INSTALLED), 0, packageName);
}
// Sends the same IS_INSTALLED command as IsInstalled, with a fixed Android package name.
bool Sdk::HasAmazon() { return IsInstalled("com.amazon.mShop.android.shopping"); }
bool Sdk::LaunchApp(const std::string& packageName) {
  return Mgr::Jump(K(SdkConst::LAUNCH_APP), packageName, 0);
}
bool Sdk::Jump2Feedback(const std::string& eMai) {
  return Mgr::Jump(K(SdkConst::FEEDBACK), eMai, 0);
}
bool Sdk::Jump2SendEmail(const std::string& eMai) {
  return Mgr::Jump(K(SdkConst::SEND_EMAIL), eMai, 0);
}
bool Sdk::Jump2PrivacyCenter(const std::string& url) {
  return Mgr::Jump(K(SdkConst::PRIVACY_CENTER), url, 0);
}
bool Sdk::Jump2TermsUse(const std::string& url) {
  return Mgr::Jump(K(SdkConst::TERMS_USE), url, 0);
}
// Passes no target, unlike the jumps that take an address or a URL, so the receiver of the command
// decides what to open.
bool Sdk::Jump2GpMark() { return Mgr::Jump(K(SdkConst::MARKET), "", 0); }
bool Sdk::Jump2Amazon() { return Mgr::Jump(K(SdkConst::AMAZON), "", 0); }
std::string Sdk::GetAppName() { return Mgr::GetString(K(SdkConst::APP_NAME), 0, ""); }
std::string Sdk::GetEmail() { return Mgr::GetString(K(SdkConst::EMAIL), 0, ""); }
std::string Sdk::GetSysLanguageCode() {
  return Mgr::GetString(K(SdkConst::SYS_LANGUAGE_CODE), 0, "");
}
std::string Sdk::GetSysCountryCode() {
  return Mgr::GetString(K(SdkConst::SYS_COUNTRY_CODE), 0, "");
}
std::string Sdk::GetNetCountryCode() {
  return Mgr::GetString(K(SdkConst::AB_NTP_COUNTRY_CODE), 0, "");
}
// A Set gives no answer, so the caller cannot learn from it whether the copy worked. The text
// travels in strValue, and the bool and object slots hold fillers.
void Sdk::CopyTextToClipboard(const std::string& text) {
  Mgr::Set(K(SdkConst::COPY_TEXT_TO_CLIPBOARD), 0, false, text, {});
}
std::string Sdk::GetHost() { return Mgr::GetString(K(SdkConst::HOST), 0, ""); }
// In the config getters the command key follows from the value type and the caller's key travels
// as strValue: GetStringConfig("a") sends CONFIG_STRING_VALUE with 0 and "a". They take no
// default, so the answer for an unknown key is decided behind the dispatcher.
std::string Sdk::GetStringConfig(const std::string& key) {
  return Mgr::GetString(K(SdkConst::CONFIG_STRING_VALUE), 0, key);
}
bool Sdk::GetBoolConfig(const std::string& key) {
  return Mgr::Is(K(SdkConst::CONFIG_BOOLEAN_VALUE), 0, key);
}
int32_t Sdk::GetIntConfig(const std::string& key) {
  return Mgr::GetInt(K(SdkConst::CONFIG_INT_VALUE), 0, key);
}
double Sdk::GetDoubleConfig(const std::string& key) {
  return Mgr::GetDouble(K(SdkConst::CONFIG_DOUBLE_VALUE), 0, key);
}
std::string Sdk::GetHeader() { return Mgr::GetString(K(SdkConst::HEADER), 0, ""); }
std::string Sdk::GetGaId() { return Mgr::GetString(K(SdkConst::GA_ID), 0, ""); }
std::string Sdk::GetPayListConfig() {
  return Mgr::GetString(K(SdkConst::PAY_LIST_CONFIG), 0, "");
}
std::string Sdk::GetProductId() { return Mgr::GetString(K(SdkConst::PRODUCT_ID), 0, ""); }
int32_t Sdk::GetVersionCode() { return Mgr::GetInt(K(SdkConst::VERSION_CODE), 0, ""); }
std::string Sdk::GetVersionName() { return Mgr::GetString(K(SdkConst::VERSION_NAME), 0, ""); }
std::string Sdk::GetPackageName() { return Mgr::GetString(K(SdkConst::PACKAGE_NAME), 0, ""); }
bool Sdk::IsNetworkOk() { return Mgr::Is(K(SdkConst::NETWORK_OK), 0, ""); }
std::string Sdk::GetMediaSource() { return Mgr::GetString(K(SdkConst::MEDIA_SOURCE), 0, ""); }
std::string Sdk::GetMediaSourceAdSet() {
  return Mgr::GetString(K(SdkConst::MEDIA_SOURCE_AD_SET), 0, "");
}

}  // namespace sdk
