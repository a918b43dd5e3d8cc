#pragma once
// EmptyProxy: the dispatcher's fallback when the fixed proxy cannot be made. It answers with
// empty values and has every switch off; it still plays ads (answering false for an
// interstitial after its events).
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/bridge/proxy_bridge.h"

namespace sdk::bridge {

class EmptyProxy : public ProxyBridge {
 public:
  static std::unique_ptr<EmptyProxy> Create() { return std::make_unique<EmptyProxy>(); }

  static void SetTestJson(nlohmann::json testJson);
  static const nlohmann::json& GetTestJson();
  static const nlohmann::json& GetTestConfig();

  std::string ClassName() const override { return "EmptyProxy"; }

 protected:
  const nlohmann::json& TestConfig() const override { return GetTestConfig(); }
  const nlohmann::json& TestJson() const override { return GetTestJson(); }
  bool ShowOrLoadAnswer() const override { return false; }
  bool AllowGameFun() const override { return false; }
  std::string AppName() const override { return "TesselGame"; }
  std::string Host() const override { return ""; }
  std::string Header() const override { return ""; }
  std::string ConfigJson() const override { return ""; }
};

}  // namespace sdk::bridge
