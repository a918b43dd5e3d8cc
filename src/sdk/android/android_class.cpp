/*
 * Asks Java for the current activity, takes its text as JSON and spreads the names in it over
 * static fields. The bridge then uses the "bridge" names to call out, and AndroidCall uses the
 * "ILane" names to recognise calls coming in. The fields are process-wide state without a lock, so
 * build() has to finish before either side reads them.
 */
#include "sdk/android/android_class.h"

#include <stdexcept>

#include "sdk/android/java_interop.h"
#include "sdk/bridge/sdk_const.h"
#include "sdk/bridge/sdk_log.h"

namespace sdk::android {

using bridge::SdkConst;
using bridge::SdkLog;
using std::optional;
using std::string;

// Filled only after the checks in build() have passed; empty means that no build has run or that
// the last one failed at or after parsing.
optional<nlohmann::json> AndroidClass::jObject;
// Kept apart from jObject so that the raw text is still at hand when it does not parse.
string AndroidClass::_jsonString;
optional<string> AndroidClass::_BridgeClass, AndroidClass::_BridgeInstance;
optional<string> AndroidClass::_BridgeOnMethod, AndroidClass::_BridgeDoMethod,
    AndroidClass::_BridgeIsMethod, AndroidClass::_BridgeJumpMethod, AndroidClass::_BridgeSetMethod,
    AndroidClass::_BridgeGetIntMethod, AndroidClass::_BridgeGetStringMethod,
    AndroidClass::_BridgeGetLongMethod, AndroidClass::_BridgeGetFloatMethod,
    AndroidClass::_BridgeGetDoubleMethod, AndroidClass::_BridgeGetObjectMethod;
optional<string> AndroidClass::_ILaneClass;
optional<string> AndroidClass::_ILaneOnMethod, AndroidClass::_ILaneDoMethod,
    AndroidClass::_ILaneIsMethod, AndroidClass::_ILaneJumpMethod, AndroidClass::_ILaneSetMethod,
    AndroidClass::_ILaneGetIntMethod, AndroidClass::_ILaneGetStringMethod,
    AndroidClass::_ILaneGetLongMethod, AndroidClass::_ILaneGetFloatMethod,
    AndroidClass::_ILaneGetDoubleMethod, AndroidClass::_ILaneGetObjectMethod;

namespace {

// Looks up a member two levels down without throwing: a missing or non-object group, a missing
// member and a non-string value all give nullopt. From {"bridge":{"on":5}} the member "on" gives
// nothing, because 5 is not a text. An empty text is returned as it is.
optional<string> TextAt(const nlohmann::json& doc, const char* group, std::string_view member) {
  auto g = doc.find(group);
  if (g == doc.end() || !g->is_object()) return std::nullopt;
  auto m = g->find(member);
  if (m == g->end() || !m->is_string()) return std::nullopt;
  return m->get<string>();
}

}  // namespace

void AndroidClass::build() {
  const AndroidJavaClass player(kPlayerClass);
  const JavaObject activity = player.GetStatic("currentActivity");
  if (activity.IsNull()) {
    // This is valid JSON but not an object, so a missing activity ends in the runtime_error below
    // and not in a parse error.
    _jsonString = "null";
  } else {
    // toString declares String; read it as an object so that a null text stays null.
    const AndroidJavaObject a(activity);
    const JavaObject text = a.Call<JavaObject>(a.ResolveSignature("toString", "()Ljava/lang/String;"));
    const auto s = UnboxString(text);
    _jsonString = s ? *s : "null";
  }
  // Cleared before parsing, so that after a failure Log() shows the new raw text and not an older
  // document.
  jObject.reset();
  nlohmann::json doc = nlohmann::json::parse(_jsonString);  // throws for text that is not JSON
  if (!doc.is_object()) {
    throw std::runtime_error("the activity's self-description is not a JSON object: " +
                             _jsonString);
  }
  jObject = doc;
  const nlohmann::json& d = *jObject;
  // Nothing is required from here on: absent names become empty fields, and it is the bridge
  // constructor that insists on the ones it needs.
  _BridgeClass = TextAt(d, "bridge", "clazz");
  _BridgeInstance = TextAt(d, "bridge", "instance");
  _BridgeOnMethod = TextAt(d, "bridge", SdkConst::METHOD_ON);
  _BridgeDoMethod = TextAt(d, "bridge", SdkConst::METHOD_DO);
  _BridgeIsMethod = TextAt(d, "bridge", SdkConst::METHOD_IS);
  _BridgeJumpMethod = TextAt(d, "bridge", SdkConst::METHOD_JUMP);
  _BridgeSetMethod = TextAt(d, "bridge", SdkConst::METHOD_SET);
  _BridgeGetIntMethod = TextAt(d, "bridge", SdkConst::METHOD_GET_INT);
  _BridgeGetStringMethod = TextAt(d, "bridge", SdkConst::METHOD_GET_STRING);
  _BridgeGetLongMethod = TextAt(d, "bridge", SdkConst::METHOD_GET_LONG);
  _BridgeGetFloatMethod = TextAt(d, "bridge", SdkConst::METHOD_GET_FLOAT);
  _BridgeGetDoubleMethod = TextAt(d, "bridge", SdkConst::METHOD_GET_DOUBLE);
  _BridgeGetObjectMethod = TextAt(d, "bridge", SdkConst::METHOD_GET_OBJECT);
  _ILaneClass = TextAt(d, "ILane", "clazz");
  // The same member names are looked up in both groups, so an operation can have one Java name on
  // the bridge and another on the callback interface.
  _ILaneOnMethod = TextAt(d, "ILane", SdkConst::METHOD_ON);
  _ILaneDoMethod = TextAt(d, "ILane", SdkConst::METHOD_DO);
  _ILaneIsMethod = TextAt(d, "ILane", SdkConst::METHOD_IS);
  _ILaneJumpMethod = TextAt(d, "ILane", SdkConst::METHOD_JUMP);
  _ILaneSetMethod = TextAt(d, "ILane", SdkConst::METHOD_SET);
  _ILaneGetIntMethod = TextAt(d, "ILane", SdkConst::METHOD_GET_INT);
  _ILaneGetStringMethod = TextAt(d, "ILane", SdkConst::METHOD_GET_STRING);
  _ILaneGetLongMethod = TextAt(d, "ILane", SdkConst::METHOD_GET_LONG);
  _ILaneGetFloatMethod = TextAt(d, "ILane", SdkConst::METHOD_GET_FLOAT);
  _ILaneGetDoubleMethod = TextAt(d, "ILane", SdkConst::METHOD_GET_DOUBLE);
  _ILaneGetObjectMethod = TextAt(d, "ILane", SdkConst::METHOD_GET_OBJECT);
}

void AndroidClass::Log() {
  if (jObject) {
    SdkLog::Log(false, "clazz: ", jObject->dump());
  } else {
    SdkLog::LogWarning(true, "clazz: ", _jsonString);
  }
}

}  // namespace sdk::android
