#pragma once
// DefaultProxy: a test proxy with logging and test mode on, answering a test setup's
// configuration document; nothing selects it automatically.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/bridge/proxy_bridge.h"

namespace sdk::bridge {

class DefaultProxy : public ProxyBridge {
 public:
  static std::unique_ptr<DefaultProxy> Create() { return std::make_unique<DefaultProxy>(); }

  static void SetTestJson(nlohmann::json testJson);
  static const nlohmann::json& GetTestJson();
  static const nlohmann::json& GetTestConfig();
  // The test setup's configuration document and header.
  static const nlohmann::ordered_json& ConfigDocument();
  static const nlohmann::ordered_json& DeviceHeader();

  std::string ClassName() const override { return "DefaultProxy"; }

 protected:
  const nlohmann::json& TestConfig() const override { return GetTestConfig(); }
  const nlohmann::json& TestJson() const override { return GetTestJson(); }
  std::string AppName() const override { return "TesselGame"; }
  std::string Header() const override { return DeviceHeader().dump(); }
  std::string ConfigJson() const override { return ConfigDocument().dump(); }
};

}  // namespace sdk::bridge
