#pragma once
// FixedAndroidProxy: the bridge the dispatcher selects. It answers from the built-in
// configuration document, device header and switches (sdk/bridge/sdk_settings.h for where their
// values come from), plays ads at once, and opens the privacy and terms pages named by the
// configuration document. The class's test flags and switches are built on first use and live
// for the process; SetTestJson replaces the switches.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/bridge/proxy_bridge.h"

namespace sdk::bridge {

class FixedAndroidProxy : public ProxyBridge {
 public:
  static std::unique_ptr<FixedAndroidProxy> Create();

  static void SetTestJson(nlohmann::json testJson);
  static const nlohmann::json& GetTestJson();
  // The test flags answered for "testConfig".
  static const nlohmann::json& GetTestConfig();
  // Builds the class's statics again on next use (tests that change the data directory).
  static void ResetStaticsForTests();

  std::string ClassName() const override { return "FixedAndroidProxy"; }

  // The page addresses remembered from the configuration document by the first jump.
  std::string _privacyUrl;
  std::string _termsOfUsUrl;

 protected:
  const nlohmann::json& TestConfig() const override { return GetTestConfig(); }
  const nlohmann::json& TestJson() const override { return GetTestJson(); }
  std::string Header() const override;
  std::string ConfigJson() const override;
  bool JumpPage(const std::string& key) override;
};

}  // namespace sdk::bridge
