/*
 * Routes every SDK call through one process-wide bridge and logs it. Install may fill the bridge
 * slot in advance; otherwise the first call that needs the bridge creates it. Commands are logged
 * before they are forwarded and questions once the answer is known, so if the bridge throws, a
 * command has already been logged while a question leaves no line.
 */
#include "sdk/bridge/mgr.h"

#include <utility>

#include "sdk/bridge/empty_proxy.h"
#include "sdk/bridge/fixed_android_proxy.h"
#include "sdk/bridge/sdk_log.h"
#include "sdk/sdk_test.h"

namespace sdk::bridge {

namespace {

// Null until a bridge is chosen. As a function-local static it is constructed on first use,
// whatever order the static objects of other source files start in.
std::unique_ptr<IBridge>& Bridge() {
  static std::unique_ptr<IBridge> bridge;
  return bridge;
}

// An empty function means the usual FixedAndroidProxy::Create.
std::function<std::unique_ptr<IBridge>()>& FixedFactory() {
  static std::function<std::unique_ptr<IBridge>()> factory;
  return factory;
}

}  // namespace

IBridge& Mgr::GetBridge() {
  auto& bridge = Bridge();
  if (bridge) return *bridge;
  try {
    // The slot is still null while the factory runs, so a factory must not call back into
    // GetBridge, which would start a second creation.
    bridge = FixedFactory() ? FixedFactory()() : FixedAndroidProxy::Create();
  } catch (...) {
    // The empty proxy takes over; nothing is reported.
    bridge.reset();
  }
  // Reached with null after an exception and also when the factory returned null, so both failures
  // end with the empty proxy. This creation is outside the try, so its own exceptions go to the
  // caller.
  if (!bridge) bridge = EmptyProxy::Create();
  return *bridge;
}

bool Mgr::IsEmptyPackage() {
  // Asking creates the bridge if there is none yet, after which Install refuses.
  return dynamic_cast<EmptyProxy*>(&GetBridge()) != nullptr;
}

bool Mgr::Install(std::unique_ptr<IBridge> bridge) {
  // On refusal the bridge passed in is destroyed, because the parameter owns it.
  if (Bridge() || !bridge) return false;
  Bridge() = std::move(bridge);
  return true;
}

void Mgr::On(const std::string& key, int32_t intValue, const std::string& strValue) {
  IBridge& bridge = GetBridge();
  SdkLog::Log("[On]--", key, "--", intValue, "--", strValue);
  bridge.On(key, intValue, strValue);
}

void Mgr::Do(const std::string& key, int32_t intValue, bool boolValue,
             const std::string& strValue) {
  IBridge& bridge = GetBridge();
  SdkLog::Log("[Do]--", key, "--", intValue, "--", boolValue, "--", strValue);
  bridge.Do(key, intValue, boolValue, strValue);
}

bool Mgr::Is(const std::string& key, int32_t intValue, const std::string& strValue) {
  const bool result = GetBridge().Is(key, intValue, strValue);
  SdkLog::Log("[Is]--", key, "--", intValue, "--", strValue, "=>", result);
  return result;
}

bool Mgr::Jump(const std::string& key, const std::string& strValue, int32_t intValue) {
  const bool result = GetBridge().Jump(key, strValue, intValue);
  SdkLog::Log("[Jump]--", key, "--", strValue, "--", intValue, "=>", result);
  return result;
}

void Mgr::Set(const std::string& key, int32_t intValue, bool boolValue,
              const std::string& strValue, const SdkObject& anyObject) {
  IBridge& bridge = GetBridge();
  // A logger that sends its lines through this key would otherwise log its own logging and never
  // return.
  if (key != "PrintLog") {
    SdkLog::Log("[Set]--", key, "--", intValue, "--", boolValue, "--", strValue, "--", anyObject);
  }
  bridge.Set(key, intValue, boolValue, strValue, anyObject);
}

int32_t Mgr::GetInt(const std::string& key, int32_t intValue, const std::string& strValue) {
  const int32_t result = GetBridge().GetInt(key, intValue, strValue);
  SdkLog::Log("[GetInt]--", key, "--", intValue, "--", strValue, "=>", result);
  return result;
}

std::string Mgr::GetString(const std::string& key, int32_t intValue,
                           const std::string& strValue) {
  std::string result = GetBridge().GetString(key, intValue, strValue);
  SdkLog::Log("[GetString]--", key, "--", intValue, "--", strValue, "=>", result);
  return result;
}

int64_t Mgr::GetLong(const std::string& key, int32_t intValue, const std::string& strValue) {
  const int64_t result = GetBridge().GetLong(key, intValue, strValue);
  SdkLog::Log("[GetLong]--", key, "--", intValue, "--", strValue, "=>", result);
  return result;
}

float Mgr::GetFloat(const std::string& key, int32_t intValue, const std::string& strValue) {
  const float result = GetBridge().GetFloat(key, intValue, strValue);
  SdkLog::Log("[GetFloat]--", key, "--", intValue, "--", strValue, "=>", result);
  return result;
}

double Mgr::GetDouble(const std::string& key, int32_t intValue, const std::string& strValue) {
  const double result = GetBridge().GetDouble(key, intValue, strValue);
  SdkLog::Log("[GetDouble]--", key, "--", intValue, "--", strValue, "=>", result);
  return result;
}

SdkObject Mgr::GetObject(const std::string& key, int32_t intValue, const std::string& strValue) {
  SdkObject result = GetBridge().GetObject(key, intValue, strValue);
  // Building the shown value can copy text or demangle a type name, so it is skipped when logging
  // is off.
  if (SdkTest::IsNeedLog()) {
    const LogValue shown = LogValue::FromAny(result);
    SdkLog::Log("[GetObject]--", key, "--", intValue, "--", strValue, "=>",
                shown.IsNull() ? LogValue("null") : shown);
  }
  return result;
}

void Mgr::ResetForTests(std::unique_ptr<IBridge> bridge) {
  // Destroys the current bridge, so references from an earlier GetBridge must not be used
  // afterwards.
  Bridge() = std::move(bridge);
}

void Mgr::SetFixedFactoryForTests(std::function<std::unique_ptr<IBridge>()> factory) {
  // Affects only the next creation: a bridge already chosen stays until ResetForTests drops it.
  FixedFactory() = std::move(factory);
}

}  // namespace sdk::bridge
