/*
 * Receives the calls that Java makes on the proxy and answers them from the game's listener lists.
 * Invoke picks a handler by method name; the handler has Parse turn the positional Java arguments
 * into a Parsed, drops calls with bad arguments or an empty key, and runs a copy of the matching
 * list. Questions are boxed for the way back, while notifications return null. ToJavaObject and
 * FromJavaObject convert loosely typed values between the two sides. The names Invoke compares
 * with come from AndroidClass, so its build() has to run first.
 */
#include "sdk/android/android_call.h"

#include <mutex>
#include <optional>

#include "sdk/android/android_class.h"
#include "sdk/bridge/key_compare.h"
#include "sdk/bridge/sdk_log.h"
#include "sdk/sdk_test.h"

namespace sdk::android {

using bridge::SdkAction;
using bridge::SdkLog;
using bridge::SdkObject;

namespace {

// Guards g_imp alone; the listener lists are not covered by it.
std::mutex g_impMutex;
// Shares ownership, so the newest callback object stays alive until a later Create replaces it,
// even if the bridge has let go of it.
std::shared_ptr<AndroidCall> g_imp;

// The arguments joined with "," for the log (null as nothing); built only while logging is on.
std::string Joined(const std::vector<JavaObject>& args) {
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ",";
    if (!args[i].IsNull()) out += args[i].ToString();
  }
  return out;
}

// The arguments of one incoming call, read by position.
struct Parsed {
  std::string key;
  int32_t intValue = 0;
  bool boolValue = false;
  std::string strValue;
  SdkObject anyObject;
};

// The argument orders of the incoming operations, each name listing the positions from 0 up.
// KeyStrInt has the text at 1 and the integer at 2, the reverse of KeyIntStr.
enum class Shape { KeyIntStr, KeyIntBoolStr, KeyStrInt, KeyIntBoolStrObj };

// Missing and null are different cases: a null text is accepted, but a list too short to have the
// position throws, as does an object that is not a String. The `what` text only names the argument
// in the message.
std::string TextArg(const std::vector<JavaObject>& args, size_t at, const char* what) {
  if (at >= args.size()) throw std::invalid_argument(std::string("no ") + what + " argument");
  if (args[at].IsNull()) return "";  // a null text counts as ""
  auto s = UnboxString(args[at]);
  if (!s) {
    throw std::invalid_argument(std::string(what) + " is a " + args[at].ClassName() +
                                ", not a java.lang.String");
  }
  return *s;
}

// Accepts a java.lang.Integer only. Null is refused, unlike a null text, and a java.lang.Long is
// refused as well, without any narrowing.
int32_t IntArg(const std::vector<JavaObject>& args, size_t at) {
  if (at >= args.size()) throw std::invalid_argument("no intValue argument");
  auto v = UnboxInt(args[at]);
  if (!v) {
    throw std::invalid_argument("intValue is " +
                                (args[at].IsNull() ? std::string("null")
                                                   : "a " + args[at].ClassName()) +
                                ", not a java.lang.Integer");
  }
  return *v;
}

bool BoolArg(const std::vector<JavaObject>& args, size_t at) {
  if (at >= args.size()) throw std::invalid_argument("no boolValue argument");
  auto v = UnboxBool(args[at]);
  if (!v) {
    throw std::invalid_argument("boolValue is " +
                                (args[at].IsNull() ? std::string("null")
                                                   : "a " + args[at].ClassName()) +
                                ", not a java.lang.Boolean");
  }
  return *v;
}

// Gives a complete Parsed or nothing: the helpers throw at the first bad argument, and the catch
// here discards what was read so far. The handlers then return their default, so a malformed call
// reaches no listener. Arguments beyond those of the shape are ignored.
std::optional<Parsed> Parse(const std::vector<JavaObject>& args, Shape shape, const char* op) {
  Parsed p;
  try {
    p.key = TextArg(args, 0, "key");
    switch (shape) {
      case Shape::KeyIntStr:
        p.intValue = IntArg(args, 1);
        p.strValue = TextArg(args, 2, "strValue");
        break;
      case Shape::KeyIntBoolStr:
        p.intValue = IntArg(args, 1);
        p.boolValue = BoolArg(args, 2);
        p.strValue = TextArg(args, 3, "strValue");
        break;
      case Shape::KeyStrInt:
        p.strValue = TextArg(args, 1, "strValue");
        p.intValue = IntArg(args, 2);
        break;
      case Shape::KeyIntBoolStrObj:
        p.intValue = IntArg(args, 1);
        p.boolValue = BoolArg(args, 2);
        p.strValue = TextArg(args, 3, "strValue");
        // The object is optional: with four arguments it stays empty, and a fifth is unboxed where
        // possible, so an Integer 7 reaches the listeners as int32_t 7.
        p.anyObject = args.size() > 4 ? FromJavaObject(args[4]) : SdkObject{};
        break;
    }
  } catch (const std::exception& e) {
    if (SdkTest::IsNeedLog()) {
      SdkLog::LogError(false, "AndroidCall", ".", op, "(", Joined(args),
                       ") parameter is invalid :", e.what());
    }
    return std::nullopt;
  }
  return p;
}

void LogCalled(const char* label, const Parsed& p, const std::vector<JavaObject>& args) {
  if (SdkTest::IsNeedLog()) SdkLog::Log(false, "Called", label, p.key, "--", Joined(args));
}

template <class T>
void LogAnswered(const char* label, const Parsed& p, const std::vector<JavaObject>& args,
                 const T& answer) {
  if (SdkTest::IsNeedLog()) {
    SdkLog::Log(false, "Called", label, p.key, "--", Joined(args), "=>", answer);
  }
}

// Asks the listeners in order; the first value given is the answer.
template <class A, class T>
std::optional<T> Ask(const std::vector<A>& listeners, const Parsed& p, bool keyStrInt = false) {
  // The copy keeps the walk valid if a listener adds or removes listeners; such a change takes
  // effect from the next call.
  const std::vector<A> copy = listeners;
  for (const auto& listener : copy) {
    std::optional<T> v;
    if constexpr (std::is_same_v<A, SdkAction::JumpAction>) {
      v = listener(p.key, p.strValue, p.intValue);
    } else {
      v = listener(p.key, p.intValue, p.strValue);
    }
    (void)keyStrInt;
    // Tests whether a value was given, not what it is, so false or 0 ends the search too. With
    // listeners that give nothing, 0 and 5, the result is 0 and the third is not asked.
    if (v) return v;
  }
  return std::nullopt;
}

// A name absent from the description matches no call, which leaves that operation unreachable from
// Java.
bool Matches(const std::optional<std::string>& described, const std::string& name) {
  return described && bridge::EqualsIgnoreCase(*described, name);
}

}  // namespace

std::shared_ptr<AndroidCall> AndroidCall::Create(const std::string& interfaceName) {
  auto call = std::make_shared<AndroidCall>(interfaceName);
  call->ProxyObject();  // made now, so a missing interface fails here
  // The lock is taken after the proxy is made, so a failure above leaves the previous object in
  // g_imp, and Get does not hand out one that has no proxy.
  std::lock_guard lock(g_impMutex);
  g_imp = call;
  return call;
}

std::shared_ptr<AndroidCall> AndroidCall::Get() {
  std::lock_guard lock(g_impMutex);
  return g_imp;
}

// The names are tried one after another, so if two described names differ only in case, the
// earlier test wins. Through `handled` InvokeNative learns whether a null result is an answer or
// means that no operation matched.
JavaObject AndroidCall::Invoke(const std::string& methodName, const std::vector<JavaObject>& args,
                               bool& handled) {
  handled = true;
  // An empty name counts as handled and gets null.
  if (methodName.empty()) return {};
  using C = AndroidClass;
  if (Matches(C::_ILaneOnMethod, methodName)) return On(args);
  if (Matches(C::_ILaneDoMethod, methodName)) return Do(args);
  if (Matches(C::_ILaneIsMethod, methodName)) return Is(args);
  if (Matches(C::_ILaneJumpMethod, methodName)) return Jump(args);
  if (Matches(C::_ILaneSetMethod, methodName)) return Set(args);
  if (Matches(C::_ILaneGetIntMethod, methodName)) return GetInt(args);
  if (Matches(C::_ILaneGetStringMethod, methodName)) return GetString(args);
  if (Matches(C::_ILaneGetLongMethod, methodName)) return GetLong(args);
  if (Matches(C::_ILaneGetFloatMethod, methodName)) return GetFloat(args);
  if (Matches(C::_ILaneGetDoubleMethod, methodName)) return GetDouble(args);
  if (Matches(C::_ILaneGetObjectMethod, methodName)) return GetObject(args);
  handled = false;
  return {};
}

JavaObject AndroidCall::On(const std::vector<JavaObject>& args) {
  auto p = Parse(args, Shape::KeyIntStr, "On");
  // Stops for unusable arguments, which Parse has already reported while logging is on, and for an
  // empty key, which is dropped without a log entry.
  if (!p || p->key.empty()) return {};
  // Logged before the listeners run, so the call shows up in the log even if one of them throws.
  LogCalled("[on]:", *p, args);
  const auto listeners = lists_._onActions;
  for (const auto& l : listeners) l(p->key, p->intValue, p->strValue);
  return {};
}

JavaObject AndroidCall::Do(const std::vector<JavaObject>& args) {
  auto p = Parse(args, Shape::KeyIntBoolStr, "Do");
  if (!p || p->key.empty()) return {};
  LogCalled("[Do]:", *p, args);
  const auto listeners = lists_._doActions;
  for (const auto& l : listeners) l(p->key, p->intValue, p->boolValue, p->strValue);
  return {};
}

JavaObject AndroidCall::Set(const std::vector<JavaObject>& args) {
  auto p = Parse(args, Shape::KeyIntBoolStrObj, "Set");
  if (!p || p->key.empty()) return {};
  LogCalled("[set]:", *p, args);
  const auto listeners = lists_._setActions;
  // When anyObject holds a JavaObject, all listeners refer to the same Java object, so a change
  // one of them makes to it is seen by the next.
  for (const auto& l : listeners) l(p->key, p->intValue, p->boolValue, p->strValue, p->anyObject);
  return {};
}

JavaObject AndroidCall::Is(const std::vector<JavaObject>& args) {
  auto p = Parse(args, Shape::KeyIntStr, "Is");
  // Answers a boxed false and not null, because Java's Proxy throws a NullPointerException when an
  // interface method with a primitive return type is given null.
  if (!p || p->key.empty()) return Box(false);
  const bool answer = Ask<SdkAction::IsAction, bool>(lists_._isActions, *p).value_or(false);
  LogAnswered("[Is]:", *p, args, answer);
  return Box(answer);
}

JavaObject AndroidCall::Jump(const std::vector<JavaObject>& args) {
  auto p = Parse(args, Shape::KeyStrInt, "Jump");
  if (!p || p->key.empty()) return Box(false);
  const bool answer = Ask<SdkAction::JumpAction, bool>(lists_._jumpActions, *p).value_or(false);
  LogAnswered("[jump]:", *p, args, answer);
  return Box(answer);
}

JavaObject AndroidCall::GetInt(const std::vector<JavaObject>& args) {
  auto p = Parse(args, Shape::KeyIntStr, "GetInt");
  if (!p || p->key.empty()) return Box(int32_t{0});
  const int32_t answer =
      Ask<SdkAction::GetIntAction, int32_t>(lists_._getIntActions, *p).value_or(0);
  LogAnswered("[getInt]:", *p, args, answer);
  return Box(answer);
}

JavaObject AndroidCall::GetString(const std::vector<JavaObject>& args) {
  auto p = Parse(args, Shape::KeyIntStr, "GetString");
  if (!p || p->key.empty()) return Box(std::string());
  const std::string answer =
      Ask<SdkAction::GetStringAction, std::string>(lists_._getStringActions, *p).value_or("");
  LogAnswered("[getString]:", *p, args, answer);
  return Box(answer);
}

JavaObject AndroidCall::GetLong(const std::vector<JavaObject>& args) {
  auto p = Parse(args, Shape::KeyIntStr, "GetLong");
  // The int64_t type selects the Long overload of Box. A plain 0 would become an Integer, which
  // Proxy refuses with a ClassCastException for a method that returns long.
  if (!p || p->key.empty()) return Box(int64_t{0});
  const int64_t answer =
      Ask<SdkAction::GetLongAction, int64_t>(lists_._getLongActions, *p).value_or(0);
  LogAnswered("[getLong]:", *p, args, answer);
  return Box(answer);
}

JavaObject AndroidCall::GetFloat(const std::vector<JavaObject>& args) {
  auto p = Parse(args, Shape::KeyIntStr, "GetFloat");
  if (!p || p->key.empty()) return Box(0.0f);
  const float answer =
      Ask<SdkAction::GetFloatAction, float>(lists_._getFloatActions, *p).value_or(0.0f);
  LogAnswered("[getFloat]:", *p, args, answer);
  return Box(answer);
}

JavaObject AndroidCall::GetDouble(const std::vector<JavaObject>& args) {
  auto p = Parse(args, Shape::KeyIntStr, "GetDouble");
  if (!p || p->key.empty()) return Box(0.0);
  // The listeners answer in single precision; widened here.
  const double answer = static_cast<double>(
      Ask<SdkAction::GetDoubleAction, float>(lists_._getDoubleActions, *p).value_or(0.0f));
  LogAnswered("[getDouble]:", *p, args, answer);
  return Box(answer);
}

JavaObject AndroidCall::GetObject(const std::vector<JavaObject>& args) {
  auto p = Parse(args, Shape::KeyIntStr, "GetObject");
  if (!p || p->key.empty()) return {};
  JavaObject answer;
  const auto listeners = lists_._getObjectActions;
  for (const auto& l : listeners) {
    // Each answer is converted before it is judged, so an empty value, or one without a Java form,
    // lets the next listener be asked.
    answer = ToJavaObject(l(p->key, p->intValue, p->strValue));
    if (!answer.IsNull()) break;
  }
  // Tested here as well as inside LogAnswered, because ToString calls into Java and would
  // otherwise run even with logging off.
  if (SdkTest::IsNeedLog()) LogAnswered("[getObject]:", *p, args, answer.ToString());
  return answer;
}

// any_cast matches the exact stored type and converts no numbers: a value stored as int16_t
// matches no branch and ends in the warning. The order of the tests therefore does not matter.
JavaObject ToJavaObject(const SdkObject& value) {
  if (!value.has_value()) return {};
  if (auto* v = std::any_cast<int32_t>(&value)) return Box(*v);
  if (auto* v = std::any_cast<int64_t>(&value)) return Box(*v);
  if (auto* v = std::any_cast<float>(&value)) return Box(*v);
  if (auto* v = std::any_cast<double>(&value)) return Box(*v);
  if (auto* v = std::any_cast<bool>(&value)) return Box(*v);
  if (auto* v = std::any_cast<std::string>(&value)) return Box(*v);
  // The explicit std::string is needed: a bare const char* would convert to bool in preference to
  // std::string and be sent as a Boolean.
  if (auto* v = std::any_cast<const char*>(&value)) return *v ? Box(std::string(*v)) : JavaObject{};
  if (auto* v = std::any_cast<JavaObject>(&value)) return *v;
  if (auto* v = std::any_cast<std::shared_ptr<AndroidCall>>(&value)) {
    return *v ? (*v)->ProxyObject() : JavaObject{};
  }
  if (auto* v = std::any_cast<AndroidCall*>(&value)) return *v ? (*v)->ProxyObject() : JavaObject{};
  SdkLog::LogWarning(true, "a ", value.type().name(), " has no Java form; sent as null");
  return {};
}

// Each unboxer accepts one final Java class, so at most one of them matches. A Short or a
// Character matches none and is passed on as a JavaObject.
SdkObject FromJavaObject(const JavaObject& value) {
  if (value.IsNull()) return {};
  if (auto v = UnboxString(value)) return *v;
  if (auto v = UnboxInt(value)) return *v;
  if (auto v = UnboxLong(value)) return *v;
  if (auto v = UnboxBool(value)) return *v;
  if (auto v = UnboxFloat(value)) return *v;
  if (auto v = UnboxDouble(value)) return *v;
  return value;
}

}  // namespace sdk::android
