/*
 * Checks the Sdk class from the outside: the command each named operation sends to the bridge, and
 * what OnGameInit does with the test switches. Start-up reads the configuration text through the
 * bridge, sets NeedLog and TestMode from it, derives the framework's log flag from the two, and
 * then sends GameInit. These flags are static, so tests that run start-up several times call
 * ResetSdk between passes. SdkTest::GetTest, which reads single members of the configuration text,
 * is tested on its own near the end.
 */
#include "sdk/sdk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sdk/bridge/empty_proxy.h"
#include "sdk/bridge/default_proxy.h"
#include "sdk/sdk_test.h"
#include "sdk_fixture.h"

namespace sdk_test {
namespace {

using sdk::Sdk;
using sdk::SdkTest;

using SdkFacadeTest = SdkFixture;

// The expected text is in RecordingProxy's format, whose field order differs by operation: Jump
// has the text before the number, and Set has the number, the bool and then the text. The answers
// checked inside the lambdas come from the fixed proxy underneath, so a case covers both the
// command sent and the value passed back.
TEST_F(SdkFacadeTest, EveryNamedOperationSendsItsCommand) {
  RecordingProxy& proxy = UseRecordingProxy();
  struct Case {
    std::function<void()> call;
    const char* sent;
  };
  const std::vector<Case> cases = {
      {[] { Sdk::OnGameEnter(); }, "On|gameEnter|0|"},
      {[] { EXPECT_EQ(Sdk::GetNotchScreen(), -1); }, "GetInt|notchScreen|0|"},
      {[] { EXPECT_EQ(Sdk::GetBuglyId(), ""); }, "GetString|bugLyId|0|"},
      {[] { EXPECT_FALSE(Sdk::IsUpdateUser()); }, "Is|updateUser|0|"},
      {[] { EXPECT_TRUE(Sdk::IsSdkReady()); }, "Is|sdkReady|0|"},
      {[] { EXPECT_FALSE(Sdk::IsInstalled("a.b")); }, "Is|isInstalled|0|a.b"},
      {[] { EXPECT_FALSE(Sdk::HasAmazon()); }, "Is|isInstalled|0|com.amazon.mShop.android.shopping"},
      {[] { EXPECT_TRUE(Sdk::LaunchApp("a.b")); }, "Jump|launchApp|a.b|0"},
      {[] { EXPECT_TRUE(Sdk::Jump2Feedback("m@x")); }, "Jump|feedback|m@x|0"},
      {[] { EXPECT_TRUE(Sdk::Jump2SendEmail("m@x")); }, "Jump|sendEmail|m@x|0"},
      {[] { EXPECT_TRUE(Sdk::Jump2GpMark()); }, "Jump|market||0"},
      {[] { EXPECT_TRUE(Sdk::Jump2Amazon()); }, "Jump|amazon||0"},
      {[] { EXPECT_EQ(Sdk::GetAppName(), "Bramblewatch"); }, "GetString|appName|0|"},
      {[] { EXPECT_EQ(Sdk::GetEmail(), "test@bramblewatch.invalid"); }, "GetString|email|0|"},
      {[] { EXPECT_EQ(Sdk::GetSysLanguageCode(), "en"); }, "GetString|sysLanguageCode|0|"},
      {[] { EXPECT_EQ(Sdk::GetSysCountryCode(), "US"); }, "GetString|sysCountryCode|0|"},
      {[] { EXPECT_EQ(Sdk::GetNetCountryCode(), "US"); }, "GetString|ab_ntpCountryCode|0|"},
      {[] { Sdk::CopyTextToClipboard("t"); }, "Set|copyTextToClipboard|0|0|t"},
      {[] { EXPECT_EQ(Sdk::GetHost(), "test.bramblewatch.invalid"); }, "GetString|host|0|"},
      {[] { EXPECT_EQ(Sdk::GetStringConfig("k"), ""); }, "GetString|config_stringValue|0|k"},
      {[] { EXPECT_FALSE(Sdk::GetBoolConfig("k")); }, "Is|config_booleanValue|0|k"},
      {[] { EXPECT_EQ(Sdk::GetIntConfig("k"), -1); }, "GetInt|config_intValue|0|k"},
      {[] { EXPECT_EQ(Sdk::GetDoubleConfig("k"), -1.0); }, "GetDouble|config_doubleValue|0|k"},
      {[] { EXPECT_FALSE(Sdk::GetHeader().empty()); }, "GetString|header|0|"},
      {[] { EXPECT_EQ(Sdk::GetGaId(), ""); }, "GetString|gaId|0|"},
      {[] { EXPECT_EQ(Sdk::GetPayListConfig(), ""); }, "GetString|pay_list_config|0|"},
      {[] { EXPECT_EQ(Sdk::GetProductId(), ""); }, "GetString|productId|0|"},
      {[] { EXPECT_EQ(Sdk::GetVersionCode(), -1); }, "GetInt|versionCode|0|"},
      {[] { EXPECT_EQ(Sdk::GetVersionName(), ""); }, "GetString|versionName|0|"},
      {[] { EXPECT_EQ(Sdk::GetPackageName(), ""); }, "GetString|packageName|0|"},
      {[] { EXPECT_TRUE(Sdk::IsNetworkOk()); }, "Is|networkOk|0|"},
      {[] { EXPECT_EQ(Sdk::GetMediaSource(), ""); }, "GetString|mediaSource|0|"},
      {[] { EXPECT_EQ(Sdk::GetMediaSourceAdSet(), ""); }, "GetString|mediaSourceAdSet|0|"},
      {[] { SdkTest::SetTesselLog(true); }, "Set|tesselLog|0|1|"},
      {[] { SdkTest::SetTestMode(true); }, "Set|testMode|0|1|"},
  };
  for (const Case& c : cases) {
    c.call();
    // Compares the latest call alone; anything an operation sent before it is not looked at here.
    EXPECT_EQ(proxy.Last(), c.sent);
  }
  EXPECT_TRUE(SdkTest::NeedLog);
  EXPECT_TRUE(SdkTest::TestMode);
  // The iOS hooks are accepted and ignored.
  Sdk::IOS_SetIsHideIdfaReward([] { return true; });
  Sdk::IOS_SetAudioAction([] {}, [] {});
}

TEST_F(SdkFacadeTest, StartUpReadsTheSwitchesAndSendsGameInitLast) {
  RecordingProxy& proxy = UseRecordingProxy();
  Sdk::OnGameInit();
  // Compares the whole list, so an added, missing or reordered call fails. The data directory is
  // new and holds no configuration file, which is why the switches stay off below.
  EXPECT_EQ(proxy.calls, (std::vector<std::string>{"GetString|testConfig|0|",
                                                    "Is|allowGameFun|0|", "On|GameInit|0|"}));
  EXPECT_FALSE(SdkTest::NeedLog);
  EXPECT_FALSE(SdkTest::TestMode);
  EXPECT_FALSE(sdk::FrameworkLogSwitch::isOn);
  EXPECT_TRUE(sdk::SdkAb::AllowGameFun());
  // The fixed proxy's version line is an SDK line, not shown with the need-log flag off.
  EXPECT_FALSE(log.Contains("--Version:SDK_18.1.0")) << Logged();
}

TEST_F(SdkFacadeTest, TheEmptyAndDefaultProxiesAlwaysWriteTheVersionWarning) {
  // The default proxy has to take the last pass: the flags checked after the loop are the ones it
  // left behind, and another ResetSdk would clear them.
  for (int which = 0; which < 2; ++which) {
    ResetSdk();
    log.Clear();
    if (which == 0) {
      sdk::bridge::Mgr::ResetForTests(sdk::bridge::EmptyProxy::Create());
    } else {
      sdk::bridge::Mgr::ResetForTests(sdk::bridge::DefaultProxy::Create());
    }
    Sdk::OnGameInit();
    const char* line = which == 0 ? "EmptyProxy--Version:SDK_18.1.0" : "DefaultProxy--Version:SDK_18.1.0";
    bool warned = false;
    for (const auto& l : log.Lines()) {
      // Equality, not a substring: the warning carries no "VUvuvur:" prefix. In the EmptyProxy
      // pass NeedLog is off after the reset, so the line does not depend on that flag.
      warned = warned || (l.level == engine::LogLevel::Warning && l.text == line);
    }
    EXPECT_TRUE(warned) << Logged();
  }
  // The default proxy's test flags turned logging and test mode on, and so the framework's log.
  EXPECT_TRUE(SdkTest::NeedLog);
  EXPECT_TRUE(SdkTest::TestMode);
  EXPECT_TRUE(sdk::FrameworkLogSwitch::isOn);
}

TEST_F(SdkFacadeTest, TheTestConfigurationFileSwitchesLoggingAndTestMode) {
  struct Case {
    const char* file;
    bool needLog;
    bool testMode;
    const char* warning;  // "" for none
  };
  // "log" or "tessellog" turns on NeedLog, and "TestMode" or "testmode" turns on TestMode. The
  // values may be true, false, 0 or 1. Any other value listed here, such as "yes" or 2, leaves the
  // switch off and produces a warning, and so does a file that is not a JSON object.
  const std::vector<Case> cases = {
      {nullptr, false, false, ""},
      {R"({"log": true})", true, false, ""},
      {R"({"tessellog": true})", true, false, ""},
      {R"({"TestMode": 1})", false, true, ""},
      {R"({"testmode": true, "log": 0})", false, true, ""},
      {R"({"log": false, "testmode": false})", false, false, ""},
      {"log=true", false, false, "is not JSON; the test switches stay as built in"},
      {"[true]", false, false, "is an array, not a JSON object; the test switches stay as built in"},
      {R"({"log": "yes"})", false, false,
       "switch \"log\" is a string, expected true/false (or 0/1); it stays as built in"},
      {R"({"TestMode": 2})", false, false, "switch \"TestMode\" is an integer"},
  };
  for (const Case& c : cases) {
    ResetSdk();
    log.Clear();
    // ResetSdk does not touch files, so the previous case's file would otherwise still be read,
    // above all in a case that expects none. Removing a file that does not exist is not an error.
    std::filesystem::remove(dataDir / "sdk_test_config.json");
    if (c.file) WriteDataFile("sdk_test_config.json", c.file);
    Sdk::OnGameInit();
    const std::string where = c.file ? c.file : "(no file)";
    EXPECT_EQ(SdkTest::NeedLog, c.needLog) << where;
    EXPECT_EQ(SdkTest::TestMode, c.testMode) << where;
    EXPECT_EQ(sdk::FrameworkLogSwitch::isOn, c.needLog || c.testMode) << where;
    // An empty warning skips these checks; it does not assert that nothing was logged.
    if (*c.warning) {
      EXPECT_TRUE(log.Contains(c.warning)) << where << "\n" << Logged();
      // The warning must also name the file, so that a reader of the log knows which one to
      // correct.
      EXPECT_TRUE(log.Contains("sdk_test_config.json")) << where;
    }
  }
}

TEST_F(SdkFacadeTest, WithTheNeedLogFlagOnStartUpLogsTheConfigurationAndTheVersion) {
  // Has to be written before OnGameInit, which reads the switches during that call.
  WriteDataFile("sdk_test_config.json", R"({"log": true})");
  Sdk::OnGameInit();
  // The file sets one key, but the logged text has all three, so this is the complete
  // configuration the bridge answers, not the file's own text. The flags follow without separators
  // because the log joins its parts directly.
  EXPECT_TRUE(log.Contains(
      R"(VUvuvur:testConfig--{"adtest":false,"log":true,"testmode":false}NeedLog=TrueTestMode=False)"))
      << Logged();
  EXPECT_TRUE(log.Contains("VUvuvur:FixedAndroidProxy--Version:SDK_18.1.0"));
}

// There is no configuration file here, so nothing asks for the switches to be on. Start-up may
// raise these two flags but must not lower them; a flag set in code before OnGameInit survives it.
TEST_F(SdkFacadeTest, SwitchesAlreadyOnStayOn) {
  SdkTest::NeedLog = true;
  SdkTest::TestMode = true;
  Sdk::OnGameInit();
  EXPECT_TRUE(SdkTest::NeedLog);
  EXPECT_TRUE(SdkTest::TestMode);
}

TEST_F(SdkFacadeTest, GetTestReadsOneMemberOrTheDefault) {
  struct Case {
    const char* config;
    const char* key;
    bool fallback;
    bool expected;
  };
  // The fallback is returned for empty text, text that is not JSON, a top level that is not an
  // object, an empty or missing key, and an array as the value. Where the member is usable, the
  // fallback is the opposite of the expected value, so returning the fallback by mistake would
  // fail the case.
  const std::vector<Case> cases = {
      {"", "log", true, true},           {R"({"log":true})", "", false, false},
      {"not json", "log", true, true},   {R"({"a":1})", "log", false, false},
      {R"({"log":1})", "log", false, true}, {R"({"log":0})", "log", true, false},
      {R"({"log":false})", "log", true, false}, {R"({"log":[1]})", "log", true, true},
      {R"({"log":7})", "log", false, false}, {"[1]", "log", true, true},
  };
  for (const Case& c : cases) {
    // Set directly, without OnGameInit, so that GetTest is the only code that handles the text.
    SdkTest::_testConfig = c.config;
    EXPECT_EQ(SdkTest::GetTest(c.key, c.fallback), c.expected) << c.config << " " << c.key;
  }
  SdkTest::_testConfig = R"({"n": 3, "s": "x"})";
  EXPECT_EQ(SdkTest::GetTest("n", 0), 3);
  // The type is spelled out because a string literal would not be deduced as std::string.
  EXPECT_EQ(SdkTest::GetTest<std::string>("s", ""), "x");
  EXPECT_EQ(SdkTest::GetTest<std::string>("missing", "d"), "d");
}

TEST_F(SdkFacadeTest, TheFrameworkLogSwitchIsTheOneFlag) {
  // Master::Util::IsLog is a reference to this flag (framework/util.h); here its storage.
  sdk::FrameworkLogSwitch::isOn = true;
  SdkTest::_testConfig.clear();
  Sdk::OnGameInit();
  // Start-up assigns this flag instead of only raising it: it was true beforehand and ends false,
  // unlike NeedLog and TestMode, which keep an earlier true.
  EXPECT_FALSE(sdk::FrameworkLogSwitch::isOn);  // set to TestMode || NeedLog
}

}  // namespace
}  // namespace sdk_test
