/*
 * Connects the game to a Java object found at run time and forwards eleven keyed operations to it.
 * The constructor fixes the order: read the description, fetch the instance, resolve the methods,
 * create the callback object, then hand that object over through the ordinary Set. Afterwards an
 * operation is a single call through its stored method handle, with a Java exception turned into a
 * log entry and, where a result is due, a fallback value. InstallAndroidBridge passes a connected
 * bridge to Mgr and then registers the log function.
 */
#include "sdk/android/android_bridge.h"

#include <stdexcept>

#include "sdk/android/android_class.h"
#include "sdk/bridge/mgr.h"
#include "sdk/bridge/sdk_const.h"
#include "sdk/bridge/sdk_log.h"
#include "sdk/sdk.h"

namespace sdk::android {

using bridge::SdkConst;
using bridge::SdkLog;
using bridge::SdkObject;

namespace {

// Throws for a field that is absent and for one that is present but empty, so a returned name has
// at least one character. The reference points into the caller's optional, here a static field of
// AndroidClass, and so shows whatever a later build() writes there.
const std::string& Need(const std::optional<std::string>& field, const char* member) {
  if (!field || field->empty()) {
    throw std::runtime_error(std::string("the self-description has no ") + member);
  }
  return *field;
}

}  // namespace

// make_unique runs the connecting constructor, and catching std::exception covers Java, JSON and
// self-description failures alike, so callers test for null and need no try block.
std::unique_ptr<AndroidBridge> AndroidBridge::Create() {
  try {
    return std::make_unique<AndroidBridge>();
  } catch (const std::exception& e) {
    SdkLog::LogError(true, "AndroidBridge: cannot connect to the native SDK: ", e.what());
    return nullptr;
  }
}

AndroidBridge::AndroidBridge() {
  // Must come first, because the names read below through Need are filled in by this call.
  AndroidClass::build();
  using C = AndroidClass;
  const AndroidJavaClass bridgeClass(Need(C::_BridgeClass, "\"bridge\".\"clazz\""));
  _javaBridgeObject =
      AndroidJavaObject(bridgeClass.GetStatic(Need(C::_BridgeInstance, "\"bridge\".\"instance\"")));
  // A static field that exists but holds null passes GetStatic without an exception, so it is
  // tested here, before methods are looked up on it.
  if (_javaBridgeObject.IsNull()) {
    throw std::runtime_error("the native bridge instance " + *C::_BridgeClass + "." +
                             *C::_BridgeInstance + " is null");
  }
  using S = std::string;
  const AndroidJavaObject& o = _javaBridgeObject;
  // The template arguments give the return type first and then the parameters in Java order. They
  // have to agree with the Call in the matching operation below: on_ is void with (text, int,
  // text), just as On passes key, intValue, strValue.
  on_ = o.Resolve<void, S, int32_t, S>(Need(C::_BridgeOnMethod, "\"bridge\".\"on\""));
  do_ = o.Resolve<void, S, int32_t, bool, S>(Need(C::_BridgeDoMethod, "\"bridge\".\"do\""));
  is_ = o.Resolve<bool, S, int32_t, S>(Need(C::_BridgeIsMethod, "\"bridge\".\"is\""));
  // The text comes before the integer here, unlike in the neighbouring methods, and Jump passes
  // its arguments in this same order.
  jump_ = o.Resolve<bool, S, S, int32_t>(Need(C::_BridgeJumpMethod, "\"bridge\".\"jump\""));
  set_ = o.Resolve<void, S, int32_t, bool, S, JavaObject>(
      Need(C::_BridgeSetMethod, "\"bridge\".\"set\""));
  getInt_ = o.Resolve<int32_t, S, int32_t, S>(Need(C::_BridgeGetIntMethod, "\"bridge\".\"getInt\""));
  getString_ = o.Resolve<S, S, int32_t, S>(
      Need(C::_BridgeGetStringMethod, "\"bridge\".\"getString\""));
  getLong_ = o.Resolve<int64_t, S, int32_t, S>(
      Need(C::_BridgeGetLongMethod, "\"bridge\".\"getLong\""));
  getFloat_ = o.Resolve<float, S, int32_t, S>(
      Need(C::_BridgeGetFloatMethod, "\"bridge\".\"getFloat\""));
  getDouble_ = o.Resolve<double, S, int32_t, S>(
      Need(C::_BridgeGetDoubleMethod, "\"bridge\".\"getDouble\""));
  getObject_ = o.Resolve<JavaObject, S, int32_t, S>(
      Need(C::_BridgeGetObjectMethod, "\"bridge\".\"getObject\""));
  call = AndroidCall::Create(Need(C::_ILaneClass, "\"ILane\".\"clazz\""));
  // Comes last because Set needs both set_ and the callback object; ToJavaObject turns the shared
  // pointer into its Java proxy.
  Set(std::string(SdkConst::GAME), 0, false, "", SdkObject(call));
}

void AndroidBridge::Failed(const char* op, const std::string& key, const std::exception& e) const {
  SdkLog::LogError(true, "AndroidBridge.", op, "(", key, ") failed: ", e.what());
}

void AndroidBridge::On(const std::string& key, int32_t intValue, const std::string& strValue) {
  try {
    _javaBridgeObject.Call<void>(on_, key, intValue, strValue);
  } catch (const JavaException& e) {
    Failed("On", key, e);
  }
}

void AndroidBridge::Do(const std::string& key, int32_t intValue, bool boolValue,
                       const std::string& strValue) {
  try {
    _javaBridgeObject.Call<void>(do_, key, intValue, boolValue, strValue);
  } catch (const JavaException& e) {
    Failed("Do", key, e);
  }
}

bool AndroidBridge::Is(const std::string& key, int32_t intValue, const std::string& strValue) {
  try {
    return _javaBridgeObject.Call<bool>(is_, key, intValue, strValue);
  } catch (const JavaException& e) {
    Failed("Is", key, e);
    return false;
  }
}

bool AndroidBridge::Jump(const std::string& key, const std::string& strValue, int32_t intValue) {
  try {
    return _javaBridgeObject.Call<bool>(jump_, key, strValue, intValue);
  } catch (const JavaException& e) {
    Failed("Jump", key, e);
    return false;
  }
}

void AndroidBridge::Set(const std::string& key, int32_t intValue, bool boolValue,
                        const std::string& strValue, const SdkObject& anyObject) {
  try {
    // The conversion of anyObject runs inside the try as well, so a Java failure while boxing it
    // is logged like a failure of the call itself.
    _javaBridgeObject.Call<void>(set_, key, intValue, boolValue, strValue,
                                 ToJavaObject(anyObject));
  } catch (const JavaException& e) {
    Failed("Set", key, e);
  }
}

int32_t AndroidBridge::GetInt(const std::string& key, int32_t intValue,
                              const std::string& strValue) {
  try {
    return _javaBridgeObject.Call<int32_t>(getInt_, key, intValue, strValue);
  } catch (const JavaException& e) {
    Failed("GetInt", key, e);
    // A caller cannot tell this fallback from a native answer that happens to be equal; the log
    // entry is the only difference.
    return SdkConst::DEFAULT_INT;
  }
}

std::string AndroidBridge::GetString(const std::string& key, int32_t intValue,
                                     const std::string& strValue) {
  try {
    return _javaBridgeObject.Call<std::string>(getString_, key, intValue, strValue);
  } catch (const JavaException& e) {
    Failed("GetString", key, e);
    return std::string(SdkConst::DEFAULT_STRING);
  }
}

int64_t AndroidBridge::GetLong(const std::string& key, int32_t intValue,
                               const std::string& strValue) {
  try {
    return _javaBridgeObject.Call<int64_t>(getLong_, key, intValue, strValue);
  } catch (const JavaException& e) {
    Failed("GetLong", key, e);
    return SdkConst::DEFAULT_LONG;
  }
}

float AndroidBridge::GetFloat(const std::string& key, int32_t intValue,
                              const std::string& strValue) {
  try {
    return _javaBridgeObject.Call<float>(getFloat_, key, intValue, strValue);
  } catch (const JavaException& e) {
    Failed("GetFloat", key, e);
    return SdkConst::DEFAULT_FLOAT;
  }
}

double AndroidBridge::GetDouble(const std::string& key, int32_t intValue,
                                const std::string& strValue) {
  try {
    return _javaBridgeObject.Call<double>(getDouble_, key, intValue, strValue);
  } catch (const JavaException& e) {
    Failed("GetDouble", key, e);
    return SdkConst::DEFAULT_DOUBLE;
  }
}

SdkObject AndroidBridge::GetObject(const std::string& key, int32_t intValue,
                                   const std::string& strValue) {
  try {
    JavaObject o = _javaBridgeObject.Call<JavaObject>(getObject_, key, intValue, strValue);
    // A Java null becomes an empty SdkObject, so callers can test has_value(). Other objects are
    // handed on without unboxing: a java.lang.Integer arrives as a JavaObject and still needs
    // UnboxInt.
    if (o.IsNull()) return {};
    return o;
  } catch (const JavaException& e) {
    Failed("GetObject", key, e);
    return {};
  }
}

bool InstallAndroidBridge() {
  std::unique_ptr<AndroidBridge> bridge = AndroidBridge::Create();
  if (!bridge) return false;
  // Ownership is given up here, so the local pointer must not be used after this line, whichever
  // way Install answers.
  if (!bridge::Mgr::Install(std::move(bridge))) {
    SdkLog::LogError(true, "AndroidBridge: a bridge was already chosen; the native SDK is not used");
    return false;
  }
  // Set only once the bridge is in place, so neither failure path above changes the platform log.
  Sdk::SetPlatformLog(&AndroidClass::Log);
  return true;
}

}  // namespace sdk::android
