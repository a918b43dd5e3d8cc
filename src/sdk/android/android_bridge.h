#pragma once
// AndroidBridge: the bridge that talks to the native SDK on the Java side. Outgoing, each of the
// eleven operations calls the Java method the self-description names on the native bridge
// instance; incoming, the native side calls the game through the callback object (AndroidCall),
// which it receives at connection as Set "game".
//
// Connection reads the self-description (AndroidClass::build), finds the bridge instance and
// resolves the eleven methods once; any of these failing fails the connection. A Java exception
// thrown inside an outgoing call is caught, written to the log as an error, and the call answers
// the no-answer value (false, -1, -1.0, "" or null). Outgoing calls are made on the caller's
// thread (the main thread).
#include <memory>
#include <string>

#include "sdk/android/android_call.h"
#include "sdk/android/java_interop.h"
#include "sdk/bridge/i_bridge.h"

namespace sdk::android {

class AndroidBridge : public bridge::IBridge {
 public:
  // A connected bridge, or null when it cannot connect (the reason is logged as an error).
  static std::unique_ptr<AndroidBridge> Create();
  // Connects; throws (JavaException, std::runtime_error, a JSON error) when it cannot.
  AndroidBridge();

  std::string ClassName() const override { return "AndroidBridge"; }

  void On(const std::string& key, int32_t intValue, const std::string& strValue) override;
  void Do(const std::string& key, int32_t intValue, bool boolValue,
          const std::string& strValue) override;
  bool Is(const std::string& key, int32_t intValue, const std::string& strValue) override;
  bool Jump(const std::string& key, const std::string& strValue, int32_t intValue) override;
  void Set(const std::string& key, int32_t intValue, bool boolValue, const std::string& strValue,
           const bridge::SdkObject& anyObject) override;
  int32_t GetInt(const std::string& key, int32_t intValue, const std::string& strValue) override;
  std::string GetString(const std::string& key, int32_t intValue,
                        const std::string& strValue) override;
  int64_t GetLong(const std::string& key, int32_t intValue, const std::string& strValue) override;
  float GetFloat(const std::string& key, int32_t intValue, const std::string& strValue) override;
  double GetDouble(const std::string& key, int32_t intValue,
                   const std::string& strValue) override;
  bridge::SdkObject GetObject(const std::string& key, int32_t intValue,
                              const std::string& strValue) override;
  bridge::SdkActionLists& Actions() override { return call->Actions(); }

  AndroidJavaObject _javaBridgeObject;
  std::shared_ptr<AndroidCall> call;

 private:
  // Logs a Java exception of an outgoing call.
  void Failed(const char* op, const std::string& key, const std::exception& e) const;

  JavaMethod on_, do_, is_, jump_, set_, getInt_, getString_, getLong_, getFloat_, getDouble_,
      getObject_;
};

// Connects the Android bridge and hands it to the dispatcher (before its first call), so the
// facade talks to the native SDK; also has the start-up log the self-description. False (with
// the reason logged) when it cannot connect or a bridge was already chosen.
bool InstallAndroidBridge();

}  // namespace sdk::android
