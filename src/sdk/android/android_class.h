#pragma once
// AndroidClass: what the app's activity says about the native SDK. The activity's text form
// (its toString) is a JSON document naming the Java class and static field that hold the
// native bridge instance, the bridge's eleven method names ("bridge"), and the Java interface
// the game's callback object implements with its eleven method names ("ILane"). Neither the
// Java class names nor the method names are built into the game.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sdk::android {

class AndroidClass {
 public:
  AndroidClass() = delete;

  // The engine's Java player class, whose static field "currentActivity" holds the activity.
  static constexpr const char* kPlayerClass = "bramblewatch.engine.GamePlayer";

  // Reads and parses the self-description; a second build overwrites what the first read.
  // Throws (JavaException, or nlohmann::json::parse_error for text that is not JSON, std::runtime_error for JSON
  // that is not an object)
  // when the activity cannot be read or its text is not a JSON object.
  static void build();
  // The parsed document (not forced), or a forced warning with the raw text.
  static void Log();

  static std::optional<nlohmann::json> jObject;
  static std::string _jsonString;
  // A member missing from the document (or not a text) leaves its field empty (null).
  static std::optional<std::string> _BridgeClass, _BridgeInstance;
  static std::optional<std::string> _BridgeOnMethod, _BridgeDoMethod, _BridgeIsMethod,
      _BridgeJumpMethod, _BridgeSetMethod, _BridgeGetIntMethod, _BridgeGetStringMethod,
      _BridgeGetLongMethod, _BridgeGetFloatMethod, _BridgeGetDoubleMethod, _BridgeGetObjectMethod;
  static std::optional<std::string> _ILaneClass;
  static std::optional<std::string> _ILaneOnMethod, _ILaneDoMethod, _ILaneIsMethod,
      _ILaneJumpMethod, _ILaneSetMethod, _ILaneGetIntMethod, _ILaneGetStringMethod,
      _ILaneGetLongMethod, _ILaneGetFloatMethod, _ILaneGetDoubleMethod, _ILaneGetObjectMethod;
};

}  // namespace sdk::android
