#pragma once
// Records on the wire keep their members in declaration order, so the envelope code works
// in nlohmann's insertion-ordered JSON throughout.
#include <nlohmann/json.hpp>

namespace Net {

using Json = nlohmann::ordered_json;

}  // namespace Net

// NET_RECORD(Type, fields...): to_json/from_json for a wire record; members absent from an
// answer keep the record's defaults, members of the wrong type raise (the decoders catch).
#define NET_RECORD(Type, ...)                                                                        \
  inline void to_json(::Net::Json& nlohmann_json_j, const Type& nlohmann_json_t) {                  \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                        \
  }                                                                                                  \
  inline void from_json(const ::Net::Json& nlohmann_json_j, Type& nlohmann_json_t) {                \
    const Type nlohmann_json_default_obj{};                                                          \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))         \
  }

// A record without fields of its own.
#define NET_EMPTY_RECORD(Type)                                                                       \
  inline void to_json(::Net::Json& j, const Type&) { j = ::Net::Json::object(); }                   \
  inline void from_json(const ::Net::Json& j, Type&) {                                               \
    if (!j.is_object()) throw ::Net::Json::type_error::create(302, "record is not an object", &j);   \
  }
