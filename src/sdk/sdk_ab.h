#pragma once
// SdkAb: the game's view of remotely controlled values: A/B values by key with the caller's
// defaults, the allow-game-fun gate and the rate switch derived from them, and the network time
// the native side keeps. It listens for the native side's A/B and server-time events (which may
// arrive on any thread) and tells the game's listeners on the main thread, through the
// main-thread queue. Everything else is main thread only.
//
// A value of -1 (or -1.0) from the native side is indistinguishable from an absent value and
// gives the caller's default.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sdk/bridge/sdk_action.h"

namespace sdk {

class SdkAb {
 public:
  SdkAb() = delete;

  using Action = bridge::Callback<void()>;

  static constexpr std::string_view FUN_RATE_SWITCH = "fun_rate_switch";
  static constexpr std::string_view FUNC_STATUS = "func_status";

  // Registers the event listener once, then reads the allow-game-fun answer.
  static void Init();
  static void UpdateAllowGameFun();
  static bool AllowGameFun();
  static bool IsRateOpen();

  static std::string GetAbStringValue(const std::string& key, const std::string& defaultValue);
  static int32_t GetAbIntValue(const std::string& key, int32_t defaultValue);
  static float GetAbFloatValue(const std::string& key, float defaultValue);
  static bool GetAbBooleanValue(const std::string& key);

  // True once the server-time event arrived; until then the bridge is asked.
  static bool HadInitNtpTime();
  // Network time in milliseconds since 1970-01-01 UTC, -1 when unknown.
  static int64_t GetCurrentNtpTime();

  static void AddAbListener(const Action& action);
  static void RemoveAbListener(const Action& action);
  static void AddNtpListener(const Action& action);
  static void RemoveNtpListener(const Action& action);

  // Forgets the listener registration and the state (tests that choose a new bridge).
  static void ResetForTests();

 private:
  // Runs on the main thread for every event the listener heard.
  static void HandleEvent(const std::string& key);
};

}  // namespace sdk
