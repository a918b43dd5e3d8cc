#pragma once
// SdkTest: the two process-wide test switches of the SDK layer. Main thread only.
//
// Only the switches exist so far. With the bridge and its proxies come,
// in this class: the field `_testConfig` (the text answered for "testConfig"), `Init` (reads the
// switches from that configuration at start-up, never turning one off, and sets the framework's
// log switch Master::Util::IsLog to TestMode || NeedLog), SetTesselLog(isLog) and
// SetTestMode(isTestMode) (set the flag and send Set "tesselLog" / "testMode"), and the generic
// GetTest(testKey, defaultVal).

namespace sdk {

class SdkTest {
 public:
  SdkTest() = delete;

  // The need-log flag: gates every SDK log line that is not forced (sdk::bridge::SdkLog).
  static bool NeedLog;
  // Test mode.
  static bool TestMode;

  static bool IsNeedLog();

  // ---- with the bridge: _testConfig, Init, SetTesselLog, SetTestMode, GetTest ----
};

}  // namespace sdk
