#pragma once
// AdEvent: the analytics properties that travel with an ad command as JSON text: string entries
// kept in insertion order, a null value included (written as JSON null). Putting a key that is
// already there replaces its value in place. Expand::CheckToJson gives the text, "{}" for no
// event.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/text_or_null.h"

namespace sdk::ad {

class AdEvent {
 public:
  static constexpr std::string_view ExtKey1 = "ext_key1";
  static constexpr std::string_view ExtKey2 = "ext_key2";

  // An empty key is ignored; a null value is kept as null.
  AdEvent& Put(const std::string& key, const TextOrNull& value);
  AdEvent& Put(const std::string& key, const std::string& value) {
    return Put(key, TextOrNull(value));
  }
  AdEvent& Put(const std::string& key, const char* value) { return Put(key, TextOrNull(value)); }
  AdEvent& Put(const std::string& key, std::nullptr_t) { return Put(key, TextOrNull(nullptr)); }
  AdEvent& Put(const std::string& key, int32_t value) { return Put(key, int64_t{value}); }
  AdEvent& Put(const std::string& key, int64_t value);
  AdEvent& Put(const std::string& key, bool value);
  // Every pair in order; a null or empty map is ignored.
  AdEvent& Put(const KeyValues* keyValues);
  AdEvent& Put1(const TextOrNull& value);
  AdEvent& Put2(const TextOrNull& value);
  // "ext_key1" when value1 is not null, "ext_key2" when value2 is not null.
  AdEvent& Put12(const TextOrNull& value1, const TextOrNull& value2);

  nlohmann::ordered_json ToJson() const;
  std::string ToString() const { return ToJson().dump(); }

  const std::vector<std::pair<std::string, std::optional<std::string>>>& Entries() const {
    return _dictionary;
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _dictionary;
};

struct Expand {
  Expand() = delete;
  // The event's text, or "{}" for a null event.
  static std::string CheckToJson(const AdEvent* adEvent);
};

}  // namespace sdk::ad
