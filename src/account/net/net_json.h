#pragma once
// Records on the wire keep their members in declaration order, so the envelope code works
// in nlohmann's insertion-ordered JSON throughout.
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace Net {

using Json = nlohmann::ordered_json;

// One member of a record read into `out` (`fallback` when the answer has no such member), as
// nlohmann's value() would, except that a number out of range for an integer member raises
// type_error instead of being converted (undefined for a fraction or exponent form, wrapped
// for an integer).
template <class T>
void ReadMember(const Json& j, const char* key, T& out, const T& fallback) {
  if (!j.is_object()) throw Json::type_error::create(306, "cannot use value() with " + std::string(j.type_name()), &j);
  const auto it = j.find(key);
  if (it == j.end()) {
    out = fallback;
    return;
  }
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    if (it->is_number_float()) {
      const double d = it->template get<double>();
      // [min, max + 1) of T, both powers of two and so exact as doubles.
      const double low = static_cast<double>(std::numeric_limits<T>::min());
      const double high = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
      if (!(d >= low && d < high)) {
        throw Json::type_error::create(302, std::string("member ") + key + " is out of range", &*it);
      }
    } else if (it->is_number_unsigned()) {
      if (it->template get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
        throw Json::type_error::create(302, std::string("member ") + key + " is out of range", &*it);
      }
    } else if (it->is_number_integer()) {
      const int64_t v = it->template get<int64_t>();
      if (std::cmp_less(v, std::numeric_limits<T>::min()) || std::cmp_greater(v, std::numeric_limits<T>::max())) {
        throw Json::type_error::create(302, std::string("member ") + key + " is out of range", &*it);
      }
    }
  }
  out = it->template get<T>();
}

}  // namespace Net

#define NET_JSON_FROM(v1) ::Net::ReadMember(nlohmann_json_j, #v1, nlohmann_json_t.v1, nlohmann_json_default_obj.v1);

// NET_RECORD(Type, fields...): to_json/from_json for a wire record; members absent from an
// answer keep the record's defaults, members of the wrong type raise (the decoders catch).
#define NET_RECORD(Type, ...)                                                                        \
  inline void to_json(::Net::Json& nlohmann_json_j, const Type& nlohmann_json_t) {                  \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                        \
  }                                                                                                  \
  inline void from_json(const ::Net::Json& nlohmann_json_j, Type& nlohmann_json_t) {                \
    const Type nlohmann_json_default_obj{};                                                          \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NET_JSON_FROM, __VA_ARGS__))                          \
  }

// A record without fields of its own.
#define NET_EMPTY_RECORD(Type)                                                                       \
  inline void to_json(::Net::Json& j, const Type&) { j = ::Net::Json::object(); }                   \
  inline void from_json(const ::Net::Json& j, Type&) {                                               \
    if (!j.is_object()) throw ::Net::Json::type_error::create(302, "record is not an object", &j);   \
  }
