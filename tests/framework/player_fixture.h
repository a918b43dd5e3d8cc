#pragma once
// Shared by the player's tests: the process state of a fresh start (player, data store, server
// time, queue, SDK layer), a scratch data directory, and a bridge whose network time the test
// sets (a fixed proxy that answers the two network-time keys from `ntpMillis`).
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/content.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "framework/s_data_manager.h"
#include "framework/s_date_manager.h"
#include "framework/s_player.h"
#include "framework/s_player_seams.h"
#include "sdk/bridge/fixed_android_proxy.h"
#include "sdk/bridge/mgr.h"
#include "sdk/bridge/sdk_const.h"
#include "sdk/bridge/sdk_settings.h"
#include "sdk/framework_log_switch.h"
#include "sdk/loom.h"
#include "sdk/sdk_ab.h"
#include "sdk/sdk_test.h"

namespace playertest {

// Network time in Unix milliseconds; -1 while the SDK has none.
inline int64_t ntpMillis = -1;

class NtpProxy : public sdk::bridge::FixedAndroidProxy {
 public:
  bool Is(const std::string& key, int32_t i, const std::string& s) override {
    if (key == sdk::bridge::SdkConst::AB_HAS_INIT_NTP_TIME) return ntpMillis >= 0;
    return FixedAndroidProxy::Is(key, i, s);
  }
  int64_t GetLong(const std::string& key, int32_t i, const std::string& s) override {
    if (key == sdk::bridge::SdkConst::AB_NTP_TIME) return ntpMillis;
    return FixedAndroidProxy::GetLong(key, i, s);
  }
};

inline void ResetAll() {
  engine::Debug::SetEchoToStderr(false);
  engine::Time::Reset();
  engine::Http::Reset();
  engine::Content::SetRoot(BW_CONTENT_DIR);
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::DeleteAll();
  Master::SPlayer::ResetForTests();
  Master::SPlayerSeams::Clear();
  Master::SDataManager::ResetForTests();
  Master::SDateManager::ResetForTests();
  sdk::Loom::ResetForTests();
  sdk::bridge::Mgr::ResetForTests();
  sdk::bridge::Mgr::SetFixedFactoryForTests(nullptr);
  sdk::bridge::FixedAndroidProxy::ResetStaticsForTests();
  sdk::bridge::SdkSettings::ReloadForTests();
  sdk::SdkAb::ResetForTests();
  sdk::SdkTest::NeedLog = false;
  sdk::SdkTest::TestMode = false;
  sdk::SdkTest::_testConfig.clear();
  sdk::FrameworkLogSwitch::isOn = false;
  ntpMillis = -1;
}

// A scratch user data directory for the test's lifetime.
class ScratchDataDir {
 public:
  ScratchDataDir()
      : dir_(std::filesystem::temp_directory_path() /
             ("bw_player_test_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::SetUserDataDirOverride(dir_);
  }
  ~ScratchDataDir() {
    engine::SetUserDataDirOverride({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Chooses the network-time proxy as the bridge.
inline void UseNtpProxy() { sdk::bridge::Mgr::ResetForTests(std::make_unique<NtpProxy>()); }

}  // namespace playertest
