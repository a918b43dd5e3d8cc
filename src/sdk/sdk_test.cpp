/*
 * Loads the bridge's test configuration into two static switches and derives the framework's log
 * switch from them. Init has to store the text before it calls GetTest, which parses that stored
 * text on each call. The setters change one switch and pass the new value on through Mgr.
 */
#include "sdk/sdk_test.h"

#include "sdk/bridge/mgr.h"
#include "sdk/bridge/sdk_const.h"
#include "sdk/bridge/sdk_log.h"
#include "sdk/framework_log_switch.h"

namespace sdk {

using bridge::Mgr;
using bridge::SdkConst;

bool SdkTest::NeedLog = false;
bool SdkTest::TestMode = false;

bool SdkTest::IsNeedLog() {
  return NeedLog;
}

void SdkTest::Init() {
  _testConfig = Mgr::GetString(std::string(SdkConst::TEST_CONFIG), 0, "");
  // A flag that is already on short-circuits the lookup, so a value set before Init survives.
  NeedLog = NeedLog || GetTest("tessellog", false);
  NeedLog = NeedLog || GetTest("log", false);
  TestMode = TestMode || GetTest("TestMode", false);
  TestMode = TestMode || GetTest("testmode", false);
  if (NeedLog) {
    bridge::SdkLog::Log(false, "testConfig--", _testConfig, "NeedLog=", NeedLog,
                        "TestMode=", TestMode);
  }
  FrameworkLogSwitch::isOn = TestMode || NeedLog;
}

void SdkTest::SetTesselLog(bool isLog) {
  NeedLog = isLog;
  Mgr::Set(std::string(SdkConst::TESSEL_LOG), 0, isLog, "", {});
}

void SdkTest::SetTestMode(bool isTestMode) {
  TestMode = isTestMode;
  Mgr::Set(std::string(SdkConst::TEST_MODE), 0, isTestMode, "", {});
}

}  // namespace sdk
