#pragma once
// Shared set-up of the JNI tests: the stand-in's activity in place, a fresh connected bridge, the
// stand-in's records cleared, SDK logging on and captured.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "sdk/android/android_bridge.h"
#include "sdk/android/android_class.h"
#include "sdk/android/java_interop.h"
#include "sdk/sdk_test.h"

namespace jni_test {

using sdk::android::AndroidJavaClass;
using sdk::android::JavaObject;

inline const AndroidJavaClass& StandIn() {
  static const AndroidJavaClass c("bramblewatch.standin.NativeSdk");
  return c;
}

inline nlohmann::json Description() {
  return nlohmann::json::parse(*sdk::android::UnboxString(StandIn().GetStatic("DESCRIPTION")));
}

// Puts an activity describing itself with `text` in the player class (null: no activity).
inline void SetActivity(const std::optional<std::string>& text) {
  const AndroidJavaClass player(sdk::android::AndroidClass::kPlayerClass);
  if (!text) {
    player.SetStatic("currentActivity", JavaObject{});
    return;
  }
  const AndroidJavaClass activity("bramblewatch.standin.StandInActivity");
  player.SetStatic("currentActivity", activity.New(*text));
}

inline std::string Calls() { return StandIn().CallStatic<std::string>("calls"); }
inline std::string LastCall() { return StandIn().CallStatic<std::string>("lastCall"); }

class JniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StandIn().CallStatic<void>("reset");
    SetActivity(Description().dump());
    sdk::SdkTest::NeedLog = true;
    bridge = sdk::android::AndroidBridge::Create();
    ASSERT_NE(bridge, nullptr) << Logged();
    StandIn().CallStatic<void>("reset");
  }
  void TearDown() override { sdk::SdkTest::NeedLog = false; }

  std::string Logged() const {
    std::string all;
    for (const auto& t : log.Texts()) all += t + "\n";
    return all;
  }

  engine::LogCapture log;
  std::unique_ptr<sdk::android::AndroidBridge> bridge;
};

}  // namespace jni_test
