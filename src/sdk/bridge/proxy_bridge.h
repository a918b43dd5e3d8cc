#pragma once
// ProxyBridge: the shape shared by the three proxies that answer every command from built-in
// data instead of a native SDK (FixedAndroidProxy, EmptyProxy, DefaultProxy). The answers here
// are the fixed proxy's; the others override the few that differ. Ads are "played" at once:
// every OnAction listener, in list order, receives the whole event sequence of the ad
// synchronously before the next listener gets any. Main thread only; nothing is locked.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/bridge/i_bridge.h"

namespace sdk::bridge {

class ProxyBridge : public IBridge {
 public:
  // Interstitials and rewarded ads played by this proxy instance.
  int32_t fullAdTimes = 0;
  int32_t rewardAdTimes = 0;

  void On(const std::string& key, int32_t intValue, const std::string& strValue) override;
  void Do(const std::string& key, int32_t intValue, bool boolValue,
          const std::string& strValue) override;
  bool Is(const std::string& key, int32_t intValue, const std::string& strValue) override;
  bool Jump(const std::string& key, const std::string& strValue, int32_t intValue) override;
  void Set(const std::string& key, int32_t intValue, bool boolValue, const std::string& strValue,
           const SdkObject& anyObject) override;
  int32_t GetInt(const std::string& key, int32_t intValue, const std::string& strValue) override;
  std::string GetString(const std::string& key, int32_t intValue,
                        const std::string& strValue) override;
  int64_t GetLong(const std::string& key, int32_t intValue, const std::string& strValue) override;
  float GetFloat(const std::string& key, int32_t intValue, const std::string& strValue) override;
  double GetDouble(const std::string& key, int32_t intValue,
                   const std::string& strValue) override;
  SdkObject GetObject(const std::string& key, int32_t intValue,
                      const std::string& strValue) override;
  SdkActionLists& Actions() override { return lists_; }

  // True when any of "lucky_gold_switch", "game_gold_switch", "value_state", "zs_k" is present in
  // the switches with the integer value 1.
  static bool AllowGameFunRule(const nlohmann::json& testJson);

 protected:
  // The class's static test flags and switches.
  virtual const nlohmann::json& TestConfig() const = 0;
  virtual const nlohmann::json& TestJson() const = 0;

  // Where the proxies differ.
  virtual bool ShowOrLoadAnswer() const { return true; }
  virtual bool AllowGameFun() const { return AllowGameFunRule(TestJson()); }
  virtual std::string AppName() const { return "Bramblewatch"; }
  virtual std::string Host() const { return "test.bramblewatch.invalid"; }
  virtual std::string Header() const = 0;
  virtual std::string ConfigJson() const = 0;
  // A jump the proxy handles ("privacyCenter", "termsUse"); the others answer true unopened.
  virtual bool JumpPage(const std::string& key) {
    (void)key;
    return true;
  }

  enum class AdKind { Full, Plain, Reward };
  void PlayAd(AdKind kind, int32_t position);

 private:
  SdkActionLists lists_;
};

}  // namespace sdk::bridge
