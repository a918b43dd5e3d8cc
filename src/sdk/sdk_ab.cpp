/*
 * Caches the allow-game-fun answer and the server-time flag, and asks the bridge afresh for the
 * other values. Init registers one listener with the dispatcher; it queues each event to the main
 * thread, where HandleEvent matches the key, updates the state and then runs the game's listeners.
 * The functions share one State without a lock, which holds only as long as they stay on the main
 * thread.
 */
#include "sdk/sdk_ab.h"

#include <algorithm>
#include <vector>

#include "sdk/bridge/key_compare.h"
#include "sdk/bridge/mgr.h"
#include "sdk/bridge/sdk_const.h"
#include "sdk/loom.h"

namespace sdk {

using bridge::Mgr;
using bridge::EqualsIgnoreCase;
using bridge::SdkConst;

namespace {

struct State {
  bool allowGameFun = false;
  // Doubles as the mark that Init has already registered.
  bridge::SdkAction::OnAction onAction;
  bool hadInitNtpTime = false;
  std::vector<SdkAb::Action> abActions;
  std::vector<SdkAb::Action> ntpActions;
};

// Built on first use, so it does not depend on the order in which static objects of different
// files are initialized.
State& S() {
  static State state;
  return state;
}

// A listener added during the run waits for the next event, and one removed during the run is
// still called this time.
void RunAll(const std::vector<SdkAb::Action>& actions) {
  const std::vector<SdkAb::Action> copy = actions;  // listeners may change the list
  for (const auto& action : copy) action();
}

}  // namespace

void SdkAb::Init() {
  State& s = S();
  if (s.onAction) return;
  s.onAction = [](const std::string& key, int32_t, const std::string&) {
    // Any thread: copy the key and hand the work to the main thread.
    Loom::QueueOnMainThread([key] { HandleEvent(key); });
  };
  Mgr::addAction(s.onAction);
  UpdateAllowGameFun();
}

void SdkAb::HandleEvent(const std::string& key) {
  State& s = S();
  if (EqualsIgnoreCase(key, SdkConst::AB_ON_SUCCESS)) {
    // Refreshed before the listeners run, so that they already read the new answer from
    // AllowGameFun.
    UpdateAllowGameFun();
    RunAll(s.abActions);
  } else if (EqualsIgnoreCase(key, SdkConst::AB_ON_FAILED)) {
    // A failed fetch keeps the values there are.
  } else if (EqualsIgnoreCase(key, SdkConst::AB_ON_CURRENT_SERVER_TIME)) {
    s.hadInitNtpTime = true;
    RunAll(s.ntpActions);
  }
}

void SdkAb::UpdateAllowGameFun() {
  S().allowGameFun = Mgr::Is(std::string(SdkConst::ALLOW_GAME_FUN), 0, "");
}

bool SdkAb::AllowGameFun() { return S().allowGameFun; }

bool SdkAb::IsRateOpen() { return GetAbBooleanValue(std::string(FUN_RATE_SWITCH)); }

// Empty text counts as absent, so a value set to empty text on purpose also gives the default.
std::string SdkAb::GetAbStringValue(const std::string& key, const std::string& defaultValue) {
  std::string v = Mgr::GetString(std::string(SdkConst::AB_STRING_VALUE), 0, key);
  return v.empty() ? defaultValue : v;
}

int32_t SdkAb::GetAbIntValue(const std::string& key, int32_t defaultValue) {
  const int32_t v = Mgr::GetInt(std::string(SdkConst::AB_INT_VALUE), 0, key);
  return v == SdkConst::DEFAULT_INT ? defaultValue : v;
}

float SdkAb::GetAbFloatValue(const std::string& key, float defaultValue) {
  const float v = Mgr::GetFloat(std::string(SdkConst::AB_FLOAT_VALUE), 0, key);
  return v == SdkConst::DEFAULT_FLOAT ? defaultValue : v;
}

// Takes no default, because a bool has no spare value that could mean absent.
bool SdkAb::GetAbBooleanValue(const std::string& key) {
  return Mgr::Is(std::string(SdkConst::AB_BOOLEAN_VALUE), 0, key);
}

bool SdkAb::HadInitNtpTime() {
  if (S().hadInitNtpTime) return true;
  // A true answer from the bridge is not stored, so each call asks again until the event arrives.
  return Mgr::Is(std::string(SdkConst::AB_HAS_INIT_NTP_TIME), 0, "");
}

int64_t SdkAb::GetCurrentNtpTime() {
  return Mgr::GetLong(std::string(SdkConst::AB_NTP_TIME), 0, "");
}

// Empty callbacks are dropped here, so RunAll need not test for them. A listener added twice runs
// twice.
void SdkAb::AddAbListener(const Action& action) {
  if (action) S().abActions.push_back(action);
}
// Erases the first match only, so a listener added twice needs two removals; an unknown one is
// ignored.
void SdkAb::RemoveAbListener(const Action& action) {
  auto& list = S().abActions;
  if (auto it = std::find(list.begin(), list.end(), action); it != list.end()) list.erase(it);
}
void SdkAb::AddNtpListener(const Action& action) {
  if (action) S().ntpActions.push_back(action);
}
void SdkAb::RemoveNtpListener(const Action& action) {
  auto& list = S().ntpActions;
  if (auto it = std::find(list.begin(), list.end(), action); it != list.end()) list.erase(it);
}

void SdkAb::ResetForTests() { S() = State{}; }

}  // namespace sdk
