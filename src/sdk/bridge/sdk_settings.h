#pragma once
// The documents the built-in proxies answer with, and where their values come from.
//
// - The configuration document ("util_getConfigJson") and the device header ("header") have a
//   fixed shape: member names, order and types. Their values are settings, read from the content
//   files settings/sdk_config.json and settings/sdk_header.json and checked member by member
//   against the built-in document: a member that is missing or of the wrong type keeps its
//   built-in value, an unknown one is dropped, and each case writes one warning naming the file
//   and the member. A file that is absent or not a JSON object gives the built-in document.
// - The test configuration ("testConfig") is the proxy's built-in flags, overridden by the
//   members of the file sdk_test_config.json in the user data directory when there is one (so a
//   tester can switch logging and test mode on without a rebuild). Switch members must be JSON
//   booleans or the integers 0 and 1; others are dropped with a warning.
//
// Documents are read once, on first use, and kept for the process. Main thread only.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sdk::bridge {

class SdkSettings {
 public:
  SdkSettings() = delete;

  static constexpr std::string_view kConfigName = "sdk_config";  // content kind "settings"
  static constexpr std::string_view kHeaderName = "sdk_header";
  static constexpr std::string_view kTestConfigFileName = "sdk_test_config.json";

  // The built-in documents (the values the settings files normally repeat).
  static const nlohmann::ordered_json& BuiltInConfig();
  static const nlohmann::ordered_json& BuiltInHeader();

  // The documents as the fixed proxy answers them.
  static const nlohmann::ordered_json& ConfigDocument();
  static const nlohmann::ordered_json& DeviceHeader();
  // Their one-line texts, made once.
  static const std::string& ConfigText();
  static const std::string& HeaderText();

  // builtInFlags overridden by the user data directory's test configuration file.
  static nlohmann::ordered_json TestConfig(const nlohmann::ordered_json& builtInFlags);

  // `file` checked against `shape` as described above; `where` names the file in warnings.
  static nlohmann::ordered_json Shaped(const nlohmann::ordered_json& shape,
                                       const nlohmann::json& file, std::string_view where);

  // The test configuration text `text` (read from `where`) over builtInFlags.
  static nlohmann::ordered_json TestConfigFrom(const nlohmann::ordered_json& builtInFlags,
                                               std::string_view text, std::string_view where);

  // Forgets the documents read so far (tests that rewrite the files).
  static void ReloadForTests();
};

}  // namespace sdk::bridge
