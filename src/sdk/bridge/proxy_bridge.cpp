/*
 * Answers bridge commands without a native SDK by comparing the key with SdkConst constants and
 * returning a built-in value, a switch read from TestJson() or the default of that type. The ad
 * commands in Do and Is run through PlayAd, which raises the counters that GetInt reads back and
 * calls the OnAction listeners before the command returns. Subclasses supply the JSON and the few
 * differing answers through virtual methods.
 */
#include "sdk/bridge/proxy_bridge.h"

#include <chrono>
#include <initializer_list>
#include <span>
#include <vector>

#include "sdk/bridge/sdk_const.h"

namespace sdk::bridge {

using nlohmann::json;

namespace {

// The integer under key in the switches, or nothing when absent or not an integer.
std::optional<int64_t> SwitchInt(const json& testJson, const std::string& key) {
  auto it = testJson.find(key);
  // JSON true, 1.0 and "1" are not integers, so they count as absent here.
  if (it == testJson.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int64_t>();
}

}  // namespace

bool ProxyBridge::AllowGameFunRule(const json& testJson) {
  for (const char* key : {"lucky_gold_switch", "game_gold_switch", "value_state", "zs_k"}) {
    // An empty optional never equals 1, so a missing switch just moves on to the next key.
    if (SwitchInt(testJson, key) == 1) return true;
  }
  return false;
}

// The counters rise before the first event, so a listener that asks GetInt already finds this ad
// counted. Plain ads raise neither counter.
void ProxyBridge::PlayAd(AdKind kind, int32_t position) {
  static constexpr std::string_view kShort[] = {SdkConst::AD_ON_AD_SHOW, SdkConst::AD_ON_AD_CLOSED};
  static constexpr std::string_view kReward[] = {
      SdkConst::AD_ON_AD_SHOW, SdkConst::AD_ON_AD_VIDEO_STARTED, SdkConst::AD_ON_AD_VIDEO_COMPLETE,
      SdkConst::AD_ON_AD_REWARD_VERIFY, SdkConst::AD_ON_AD_CLOSED};
  if (kind == AdKind::Full) ++fullAdTimes;
  if (kind == AdKind::Reward) ++rewardAdTimes;
  // The two arrays differ in length, and a span lets one loop walk either. They are static, so the
  // span stays valid.
  const std::span<const std::string_view> events =
      kind == AdKind::Reward ? std::span<const std::string_view>(kReward)
                             : std::span<const std::string_view>(kShort);
  // A copy: a listener may add or remove listeners while it hears the ad.
  const std::vector<SdkAction::OnAction> listeners = lists_._onActions;
  const std::string empty;
  // A listener removed during the ad still hears the rest of it from the copy, and one added hears
  // only later ads.
  for (const auto& listener : listeners) {
    for (std::string_view event : events) listener(std::string(event), position, empty);
  }
}

void ProxyBridge::On(const std::string&, int32_t, const std::string&) {}

// Only this reward command has an effect; its outcome reaches the game through the events, as Do
// returns nothing.
void ProxyBridge::Do(const std::string& key, int32_t intValue, bool, const std::string&) {
  if (key == SdkConst::AD_LOAD_2_SHOW_REWARD) PlayAd(AdKind::Reward, intValue);
}

bool ProxyBridge::Is(const std::string& key, int32_t intValue, const std::string& strValue) {
  // The closed event has already been delivered when the answer returns, and the ad is counted
  // even if a subclass answers false.
  if (key == SdkConst::AD_SHOW_OR_LOAD_AD) {
    PlayAd(AdKind::Full, intValue);
    return ShowOrLoadAnswer();
  }
  if (key == SdkConst::AD_SHOW_OPEN_AD || key == SdkConst::AD_SHOW_AD) {
    PlayAd(AdKind::Plain, intValue);
    return true;
  }
  if (key == SdkConst::AD_SHOW_REWARD_AD) {
    PlayAd(AdKind::Reward, intValue);
    return true;
  }
  if (key == SdkConst::AD_HAD_CACHE || key == SdkConst::NETWORK_OK ||
      key == SdkConst::SDK_READY || key == SdkConst::AB_HAS_INIT_NTP_TIME) {
    return true;
  }
  if (key == SdkConst::ALLOW_GAME_FUN) return AllowGameFun();
  // strValue names the switch, and only the integer 1 is true.
  if (key == SdkConst::AB_BOOLEAN_VALUE) return SwitchInt(TestJson(), strValue) == 1;
  return false;  // "updateUser" and every key this proxy does not know
}

bool ProxyBridge::Jump(const std::string& key, const std::string&, int32_t) {
  if (key == SdkConst::PRIVACY_CENTER || key == SdkConst::TERMS_USE) return JumpPage(key);
  return true;
}

void ProxyBridge::Set(const std::string&, int32_t, bool, const std::string&, const SdkObject&) {}

int32_t ProxyBridge::GetInt(const std::string& key, int32_t, const std::string& strValue) {
  if (key == SdkConst::AD_REWARD_AD_TIMES) return rewardAdTimes;
  if (key == SdkConst::AD_FULL_AD_TIMES) return fullAdTimes;
  if (key == SdkConst::AB_INT_VALUE) {
    auto v = SwitchInt(TestJson(), strValue);
    // The range check must precede the cast: 2147483648 would not fit and gives -1. A switch
    // holding -1 therefore looks the same as an absent one.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return SdkConst::DEFAULT_INT;
    return static_cast<int32_t>(*v);
  }
  return SdkConst::DEFAULT_INT;  // "notchScreen" and unknown keys
}

std::string ProxyBridge::GetString(const std::string& key, int32_t, const std::string& strValue) {
  if (key == SdkConst::TEST_CONFIG) return TestConfig().dump();
  if (key == SdkConst::SYS_LANGUAGE_CODE) return "en";
  if (key == SdkConst::SYS_COUNTRY_CODE || key == SdkConst::AB_NTP_COUNTRY_CODE) return "US";
  if (key == SdkConst::APP_NAME) return AppName();
  if (key == SdkConst::EMAIL) return "test@bramblewatch.invalid";
  if (key == SdkConst::HOST) return Host();
  if (key == SdkConst::HEADER) return Header();
  if (key == SdkConst::JSON_NAME) return ConfigJson();
  if (key == SdkConst::AB_STRING_VALUE) {
    auto it = TestJson().find(strValue);
    // Iterators of different json objects must not be compared, so TestJson() has to return the
    // same object on each call.
    if (it == TestJson().end() || it->is_null()) return std::string(SdkConst::DEFAULT_STRING);
    // A string is returned without its JSON quotes, while other values become JSON text: 5 gives
    // "5" and true gives "true".
    return it->is_string() ? it->get<std::string>() : it->dump();
  }
  // "bugLyId", "mediaSource", "mediaSourceAdSet", "gaId" and unknown keys
  return std::string(SdkConst::DEFAULT_STRING);
}

int64_t ProxyBridge::GetLong(const std::string& key, int32_t, const std::string&) {
  if (key == SdkConst::AB_NTP_TIME) {
    using namespace std::chrono;
    // Milliseconds since the Unix epoch, taken from the system clock.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
  return SdkConst::DEFAULT_LONG;
}

float ProxyBridge::GetFloat(const std::string& key, int32_t, const std::string& strValue) {
  if (key == SdkConst::AB_FLOAT_VALUE) {
    auto it = TestJson().find(strValue);
    // Integers pass too, so 3 gives 3.0f, but the string "3" falls through to the default.
    if (it != TestJson().end() && it->is_number()) return it->get<float>();
  }
  return SdkConst::DEFAULT_FLOAT;
}

double ProxyBridge::GetDouble(const std::string&, int32_t, const std::string&) {
  return SdkConst::DEFAULT_DOUBLE;
}

SdkObject ProxyBridge::GetObject(const std::string&, int32_t, const std::string&) {
  return {};
}

}  // namespace sdk::bridge
