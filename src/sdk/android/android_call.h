#pragma once
// AndroidCall: the game's callback object on the Java side, a proxy object implementing the
// interface the self-description names ("ILane"). The native SDK calls the game through it with
// the same eleven operations; each call is matched (ignoring case) with the described method
// names, its arguments unboxed, and the matching listeners of the game run in order:
// notifications reach every listener, questions stop at the first listener that gives a value.
//
// Calls arrive on whatever Java thread the native side uses. The handlers take no lock; every
// listener of this game only copies its arguments and queues its work on the main thread.
// Listener lists change on the main thread (adding or removing while a native call walks the
// same list is not guarded, as the native side only calls once the game has registered).
#include <memory>
#include <string>
#include <vector>

#include "sdk/android/java_interop.h"
#include "sdk/bridge/sdk_action_lists.h"

namespace sdk::android {

class AndroidCall : public AndroidJavaProxy {
 public:
  // A new callback object for the named Java interface; it also becomes `_imp`.
  static std::shared_ptr<AndroidCall> Create(const std::string& interfaceName);
  // The most recently created callback object (null before the first).
  static std::shared_ptr<AndroidCall> Get();

  explicit AndroidCall(std::string interfaceName) : AndroidJavaProxy(std::move(interfaceName)) {}

  JavaObject Invoke(const std::string& methodName, const std::vector<JavaObject>& args,
                    bool& handled) override;

  bridge::SdkActionLists& Actions() { return lists_; }

  // The handlers of the eleven operations; each answers the Java result (null for on, do, set).
  JavaObject On(const std::vector<JavaObject>& args);
  JavaObject Do(const std::vector<JavaObject>& args);
  JavaObject Is(const std::vector<JavaObject>& args);
  JavaObject Jump(const std::vector<JavaObject>& args);
  JavaObject Set(const std::vector<JavaObject>& args);
  JavaObject GetInt(const std::vector<JavaObject>& args);
  JavaObject GetString(const std::vector<JavaObject>& args);
  JavaObject GetLong(const std::vector<JavaObject>& args);
  JavaObject GetFloat(const std::vector<JavaObject>& args);
  JavaObject GetDouble(const std::vector<JavaObject>& args);
  JavaObject GetObject(const std::vector<JavaObject>& args);

 private:
  bridge::SdkActionLists lists_;
};

// A game value as a Java object: int32_t, int64_t, float, double, bool and texts in their boxes,
// a JavaObject (or an AndroidCall) as itself, empty as null; any other value has no Java form
// and becomes null.
JavaObject ToJavaObject(const bridge::SdkObject& value);
// A Java object as a game value: the boxes unboxed (Integer to int32_t, String to std::string,
// ...), other objects as JavaObject, null as empty.
bridge::SdkObject FromJavaObject(const JavaObject& value);

}  // namespace sdk::android
