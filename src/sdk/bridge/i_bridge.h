#pragma once
// IBridge: the one narrow interface to the platform's native SDK. Eleven generic operations
// carry a command key from SdkConst and the small argument set (intValue, boolValue, strValue,
// anyObject); a command uses only the arguments it names and passes 0, false, "" or null for
// the rest. Getters answer the SdkConst no-answer values when they have nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/bridge/sdk_action.h"
#include "sdk/bridge/sdk_action_lists.h"

namespace sdk::bridge {

class IBridge {
 public:
  virtual ~IBridge() = default;

  // The implementation's name, as logged at start-up ("FixedAndroidProxy").
  virtual std::string ClassName() const = 0;

  virtual void On(const std::string& key, int32_t intValue, const std::string& strValue) = 0;
  virtual void Do(const std::string& key, int32_t intValue, bool boolValue,
                  const std::string& strValue) = 0;
  virtual bool Is(const std::string& key, int32_t intValue, const std::string& strValue) = 0;
  // Note the argument order: string before int.
  virtual bool Jump(const std::string& key, const std::string& strValue, int32_t intValue) = 0;
  virtual void Set(const std::string& key, int32_t intValue, bool boolValue,
                   const std::string& strValue, const SdkObject& anyObject) = 0;
  virtual int32_t GetInt(const std::string& key, int32_t intValue,
                         const std::string& strValue) = 0;
  virtual std::string GetString(const std::string& key, int32_t intValue,
                                const std::string& strValue) = 0;
  virtual int64_t GetLong(const std::string& key, int32_t intValue,
                          const std::string& strValue) = 0;
  virtual float GetFloat(const std::string& key, int32_t intValue,
                         const std::string& strValue) = 0;
  virtual double GetDouble(const std::string& key, int32_t intValue,
                           const std::string& strValue) = 0;
  // An empty SdkObject is null.
  virtual SdkObject GetObject(const std::string& key, int32_t intValue,
                              const std::string& strValue) = 0;

  // addAction / removeAction for every callback type: the lists the implementation calls.
  template <class A>
  void addAction(const A& action) {
    Actions().Add(action);
  }
  template <class A>
  void removeAction(const A& action) {
    Actions().Remove(action);
  }
  virtual SdkActionLists& Actions() = 0;

  // The iOS hooks: every implementation of this build accepts and ignores them.
  virtual void IOS_SetIsHideIdfaReward(IosPredicate) {}
  virtual void IOS_SetIdfaRewardCallback(IosIntCallback) {}
  virtual void IOS_SetIDFACallback(IosCallback) {}
  virtual void IOS_SetAddTipsCallback(IosStringCallback) {}
  virtual void IOS_SetAudioAction(IosCallback /*pause*/, IosCallback /*resume*/) {}
};

}  // namespace sdk::bridge
