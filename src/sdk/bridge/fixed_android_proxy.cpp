/*
 * Answers from the settings documents and keeps the test flags and switches in one static pair
 * shared by all instances. Create fills both before it makes the proxy, so an exception while
 * building them surfaces there and not in a later getter. A jump gets its page address from the
 * configuration document, remembers it in the instance and hands it to the browser.
 */
#include "sdk/bridge/fixed_android_proxy.h"

#include <optional>

#include "sdk/bridge/sdk_const.h"
#include "sdk/bridge/sdk_log.h"
#include "sdk/bridge/sdk_settings.h"
#include "sdk/bridge/system_browser.h"
#include "sdk/sdk.h"

namespace sdk::bridge {

using nlohmann::json;

namespace {

// An empty optional means not built yet, so switches given to SetTestJson before the first read
// keep the built-in ones from being made.
struct Statics {
  std::optional<json> testConfig;
  std::optional<json> testJson;
};

Statics& TheStatics() {
  static Statics statics;
  return statics;
}

json BuiltInSwitches() {
  return {{"fun_rate_switch", 1},
          {"lucky_gold_switch", 2},
          {"audit_mode_switch", 2},
          {"lucky_gift_switch", 1},
          {"game_gold_switch", 1}};
}

}  // namespace

std::unique_ptr<FixedAndroidProxy> FixedAndroidProxy::Create() {
  GetTestConfig();
  GetTestJson();
  return std::make_unique<FixedAndroidProxy>();
}

void FixedAndroidProxy::SetTestJson(json testJson) {
  TheStatics().testJson = std::move(testJson);
}

const json& FixedAndroidProxy::GetTestJson() {
  auto& s = TheStatics();
  if (!s.testJson) s.testJson = BuiltInSwitches();
  return *s.testJson;
}

const json& FixedAndroidProxy::GetTestConfig() {
  auto& s = TheStatics();
  if (!s.testConfig) {
    const nlohmann::ordered_json flags = {{"log", false}, {"testmode", false}, {"adtest", false}};
    s.testConfig = json(SdkSettings::TestConfig(flags));
  }
  return *s.testConfig;
}

// Destroys the held documents, so references returned earlier by the getters must not be used
// afterwards.
void FixedAndroidProxy::ResetStaticsForTests() {
  TheStatics() = Statics{};
}

std::string FixedAndroidProxy::Header() const {
  return SdkSettings::HeaderText();
}

std::string FixedAndroidProxy::ConfigJson() const {
  return SdkSettings::ConfigText();
}

bool FixedAndroidProxy::JumpPage(const std::string& key) {
  // A reference to the member, so the assignments further down also fill what is opened at the
  // end. Any key other than PRIVACY_CENTER selects the terms page.
  std::string& remembered = key == SdkConst::PRIVACY_CENTER ? _privacyUrl : _termsOfUsUrl;
  if (remembered.empty()) {
    // Through the facade, which comes back to this proxy: the document a native SDK would give.
    const std::string text = Sdk::GetString(std::string(SdkConst::JSON_NAME), 0, "");
    // With exceptions off, malformed text gives a discarded value, which is not an object, so both
    // lookups come back empty instead of throwing.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    auto text_of = [&doc](const char* member) -> std::optional<std::string> {
      if (!doc.is_object()) return std::nullopt;
      auto it = doc.find(member);
      if (it == doc.end() || !it->is_string()) return std::nullopt;
      return it->get<std::string>();
    };
    const auto privacy = text_of("privacy_url");
    const auto terms = text_of("trems_url");
    // Both addresses are required whichever page was asked for: a document with only privacy_url
    // fails a privacy jump too, and neither member is changed.
    if (!privacy || !terms) {
      // The page cannot be named: say so and report the jump as not handled.
      SdkLog::LogError(true, "FixedAndroidProxy.Jump(", key,
                       "): the configuration document has no readable \"privacy_url\" and "
                       "\"trems_url\"; nothing opened");
      return false;
    }
    _privacyUrl = *privacy;
    _termsOfUsUrl = *terms;
  }
  return SystemBrowser::Open(remembered);
}

}  // namespace sdk::bridge
