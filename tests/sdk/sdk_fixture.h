/*
 * Brings the engine and the SDK to a known state before and after each test, and supplies a bridge
 * that records its calls while still giving the fixed proxy's answers. SetUp redirects the data
 * directory first and resets the SDK afterwards; TearDown resets the SDK while that directory is
 * still in force and removes it at the end. A test that wants recording calls UseRecordingProxy
 * before any code registers with the bridge, since the call replaces the current one.
 */
#pragma once
// Shared set-up of the SDK tests: a fresh data directory and preference store, the content root,
// no bridge chosen yet, the SDK's process-wide state back to its start, the main-thread queue
// empty, log lines captured, and page openings recorded instead of starting a browser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs_store.h"
#include "sdk/bridge/fixed_android_proxy.h"
#include "sdk/bridge/mgr.h"
#include "sdk/bridge/sdk_settings.h"
#include "sdk/bridge/system_browser.h"
#include "sdk/framework_log_switch.h"
#include "sdk/loom.h"
#include "sdk/sdk_ab.h"
#include "sdk/sdk_test.h"

namespace sdk_test {

// A fixed proxy that also writes down every call it receives, as "Op|key|int|bool|str".
class RecordingProxy : public sdk::bridge::FixedAndroidProxy {
 public:
  // In the order received. An entry is added before the base class runs, so a virtual call the
  // base makes on itself would land after the call that caused it. Tests clear the list to show
  // that something is not asked again.
  std::vector<std::string> calls;

  void On(const std::string& k, int32_t i, const std::string& s) override {
    calls.push_back("On|" + k + "|" + std::to_string(i) + "|" + s);
    FixedAndroidProxy::On(k, i, s);
  }
  void Do(const std::string& k, int32_t i, bool b, const std::string& s) override {
    calls.push_back("Do|" + k + "|" + std::to_string(i) + "|" + (b ? "1" : "0") + "|" + s);
    FixedAndroidProxy::Do(k, i, b, s);
  }
  bool Is(const std::string& k, int32_t i, const std::string& s) override {
    calls.push_back("Is|" + k + "|" + std::to_string(i) + "|" + s);
    return FixedAndroidProxy::Is(k, i, s);
  }
  // The text comes before the number in this signature, and the record keeps that order.
  bool Jump(const std::string& k, const std::string& s, int32_t i) override {
    calls.push_back("Jump|" + k + "|" + s + "|" + std::to_string(i));
    return FixedAndroidProxy::Jump(k, s, i);
  }
  // The object is passed on to the base but left out of the record, so two Set calls that differ
  // only in it look the same.
  void Set(const std::string& k, int32_t i, bool b, const std::string& s,
           const sdk::bridge::SdkObject& o) override {
    calls.push_back("Set|" + k + "|" + std::to_string(i) + "|" + (b ? "1" : "0") + "|" + s);
    FixedAndroidProxy::Set(k, i, b, s, o);
  }
  int32_t GetInt(const std::string& k, int32_t i, const std::string& s) override {
    calls.push_back("GetInt|" + k + "|" + std::to_string(i) + "|" + s);
    return FixedAndroidProxy::GetInt(k, i, s);
  }
  std::string GetString(const std::string& k, int32_t i, const std::string& s) override {
    calls.push_back("GetString|" + k + "|" + std::to_string(i) + "|" + s);
    return FixedAndroidProxy::GetString(k, i, s);
  }
  int64_t GetLong(const std::string& k, int32_t i, const std::string& s) override {
    calls.push_back("GetLong|" + k + "|" + std::to_string(i) + "|" + s);
    return FixedAndroidProxy::GetLong(k, i, s);
  }
  float GetFloat(const std::string& k, int32_t i, const std::string& s) override {
    calls.push_back("GetFloat|" + k + "|" + std::to_string(i) + "|" + s);
    return FixedAndroidProxy::GetFloat(k, i, s);
  }
  double GetDouble(const std::string& k, int32_t i, const std::string& s) override {
    calls.push_back("GetDouble|" + k + "|" + std::to_string(i) + "|" + s);
    return FixedAndroidProxy::GetDouble(k, i, s);
  }
  sdk::bridge::SdkObject GetObject(const std::string& k, int32_t i,
                                   const std::string& s) override {
    calls.push_back("GetObject|" + k + "|" + std::to_string(i) + "|" + s);
    return FixedAndroidProxy::GetObject(k, i, s);
  }
  // Empty when nothing was recorded, because back() on an empty vector is undefined; a comparison
  // then simply fails.
  std::string Last() const { return calls.empty() ? "" : calls.back(); }
};

class SdkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    // The process id keeps test processes running in parallel apart, and the test name separates
    // tests within one process. The suite name is not included, so two suites may share a path;
    // remove_all below clears what an earlier one left.
    dataDir = std::filesystem::temp_directory_path() /
              ("bw_sdk_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // Set before the preferences and the SDK are touched, so that whatever looks up the user data
    // directory from here on gets the test's own.
    engine::SetUserDataDirOverride(dataDir);
    engine::Content::SetRoot(BW_CONTENT_DIR);
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    ResetSdk();
    // The lambda captures this fixture, so TearDown must put nullptr back before the object is
    // destroyed. Answering true reports the page as opened.
    sdk::bridge::SystemBrowser::SetOpenerForTests([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }

  void TearDown() override {
    ResetSdk();
    sdk::bridge::SystemBrowser::SetOpenerForTests(nullptr);
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    engine::SetUserDataDirOverride({});
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(dataDir, ec);
  }

  // Static state outlives a fixture object, so it is reset one class at a time; a new static in
  // the SDK needs its own line here. Files, preferences, opened and log are left alone, which lets
  // a test call this in mid-body. References to the previous bridge must not be used afterwards.
  static void ResetSdk() {
    sdk::bridge::Mgr::ResetForTests();
    sdk::bridge::Mgr::SetFixedFactoryForTests(nullptr);
    sdk::bridge::FixedAndroidProxy::ResetStaticsForTests();
    sdk::bridge::SdkSettings::ReloadForTests();
    sdk::SdkAb::ResetForTests();
    sdk::Loom::ResetForTests();
    sdk::SdkTest::NeedLog = false;
    sdk::SdkTest::TestMode = false;
    sdk::SdkTest::_testConfig.clear();
    sdk::FrameworkLogSwitch::isOn = false;
  }

  // Chooses a recording fixed proxy as the bridge and answers it.
  RecordingProxy& UseRecordingProxy() {
    auto proxy = std::make_unique<RecordingProxy>();
    // Taken before the move, which leaves proxy null. Mgr owns the object from then on, so the
    // reference is good only until the bridge is next reset.
    RecordingProxy& ref = *proxy;
    sdk::bridge::Mgr::ResetForTests(std::move(proxy));
    return ref;
  }

  void WriteDataFile(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the file is flushed before the
    // function returns. Binary mode keeps line ends as given.
    std::ofstream(dataDir / name, std::ios::binary) << text;
  }

  std::string Logged() const {
    std::string all;
    for (const auto& t : log.Texts()) all += t + "\n";
    return all;
  }

  std::filesystem::path dataDir;
  std::vector<std::string> opened;
  // Captures from construction on, so it may hold lines from SetUp; tests that count lines clear
  // it first.
  engine::LogCapture log;
};

}  // namespace sdk_test
