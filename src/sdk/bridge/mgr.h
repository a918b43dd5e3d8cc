#pragma once
// Mgr: the static dispatcher. It owns the chosen bridge (created on first use: the fixed
// proxy, or the empty proxy when the fixed one cannot be made) and writes one SDK log line per
// call: On, Do and Set before forwarding, the questions after the answer with "=>" and the
// result. Set "PrintLog" is never logged (it carries a log line itself). Errors raised inside
// the bridge are not caught here. Main thread only; the first call (at boot) creates the bridge.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sdk/bridge/i_bridge.h"

namespace sdk::bridge {

class Mgr {
 public:
  Mgr() = delete;

  // The bridge, created on the first call and never replaced afterwards.
  static IBridge& GetBridge();
  // True when the chosen bridge is the empty proxy.
  static bool IsEmptyPackage();

  // A build that talks to a real native SDK hands its bridge (AndroidBridge::Create) over here
  // before the first call; once a bridge is chosen this refuses (false) and keeps the old one.
  static bool Install(std::unique_ptr<IBridge> bridge);

  static void On(const std::string& key, int32_t intValue, const std::string& strValue);
  static void Do(const std::string& key, int32_t intValue, bool boolValue,
                 const std::string& strValue);
  static bool Is(const std::string& key, int32_t intValue, const std::string& strValue);
  static bool Jump(const std::string& key, const std::string& strValue, int32_t intValue);
  static void Set(const std::string& key, int32_t intValue, bool boolValue,
                  const std::string& strValue, const SdkObject& anyObject);
  static int32_t GetInt(const std::string& key, int32_t intValue, const std::string& strValue);
  static std::string GetString(const std::string& key, int32_t intValue,
                               const std::string& strValue);
  static int64_t GetLong(const std::string& key, int32_t intValue, const std::string& strValue);
  static float GetFloat(const std::string& key, int32_t intValue, const std::string& strValue);
  static double GetDouble(const std::string& key, int32_t intValue, const std::string& strValue);
  static SdkObject GetObject(const std::string& key, int32_t intValue,
                             const std::string& strValue);

  template <class A>
  static void addAction(const A& action) {
    GetBridge().addAction(action);
  }
  template <class A>
  static void removeAction(const A& action) {
    GetBridge().removeAction(action);
  }
  static void IOS_SetIsHideIdfaReward(IosPredicate p) { GetBridge().IOS_SetIsHideIdfaReward(p); }
  static void IOS_SetIdfaRewardCallback(IosIntCallback c) {
    GetBridge().IOS_SetIdfaRewardCallback(c);
  }
  static void IOS_SetIDFACallback(IosCallback c) { GetBridge().IOS_SetIDFACallback(c); }
  static void IOS_SetAddTipsCallback(IosStringCallback c) {
    GetBridge().IOS_SetAddTipsCallback(c);
  }
  static void IOS_SetAudioAction(IosCallback pause, IosCallback resume) {
    GetBridge().IOS_SetAudioAction(pause, resume);
  }

  // ---- tests ----
  // Drops the chosen bridge (the next call chooses again) or puts the given one in its place.
  static void ResetForTests(std::unique_ptr<IBridge> bridge = nullptr);
  // Replaces how the fixed proxy is made (null restores FixedAndroidProxy::Create), so a test
  // can make its creation fail.
  static void SetFixedFactoryForTests(std::function<std::unique_ptr<IBridge>()> factory);
};

}  // namespace sdk::bridge
