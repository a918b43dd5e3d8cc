#pragma once
// SdkTest: the two process-wide test switches of the SDK layer (need-log and test mode), read
// from the bridge's test configuration at start-up. Main thread only.
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace sdk {

class SdkTest {
 public:
  SdkTest() = delete;

  // The test configuration text answered for "testConfig".
  static inline std::string _testConfig;
  // The need-log flag: gates every SDK log line that is not forced (sdk::bridge::SdkLog).
  static bool NeedLog;
  // Test mode.
  static bool TestMode;

  static bool IsNeedLog();

  // Reads the switches from the bridge's test configuration ("tessellog" or "log" turn the
  // need-log flag on, "TestMode" or "testmode" test mode), never turning one off, and sets the
  // framework's debug-log switch to TestMode || NeedLog.
  static void Init();
  // Set the flag and tell the native side (Set "tesselLog" / "testMode").
  static void SetTesselLog(bool isLog);
  static void SetTestMode(bool isTestMode);

  // One member of the test configuration as a T (bool, an integer type, a floating type or
  // std::string). An empty configuration or key, text that is not a JSON object, a missing member
  // or one that does not convert answers defaultVal. For bool, JSON false/0 is false and true/1
  // true.
  template <class T>
  static T GetTest(std::string_view testKey, T defaultVal);
};

template <class T>
T SdkTest::GetTest(std::string_view testKey, T defaultVal) {
  if (_testConfig.empty() || testKey.empty()) return defaultVal;
  const nlohmann::json doc = nlohmann::json::parse(_testConfig, nullptr, false);
  if (!doc.is_object()) return defaultVal;
  auto it = doc.find(testKey);
  if (it == doc.end()) return defaultVal;
  const nlohmann::json& v = *it;
  if constexpr (std::is_same_v<T, bool>) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer() && (v == 0 || v == 1)) return v == 1;
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      if (s == "true" || s == "True") return true;
      if (s == "false" || s == "False") return false;
    }
    return defaultVal;
  } else if constexpr (std::is_arithmetic_v<T>) {
    if (v.is_number()) return v.get<T>();
    return defaultVal;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
  } else {
    static_assert(std::is_same_v<T, void>, "GetTest reads bools, numbers and strings");
  }
}

}  // namespace sdk
