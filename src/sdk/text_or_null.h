#pragma once
// A property value of the analytics and ad event builders: text, an int shown as its decimal
// text, or null (nothing). Converts implicitly so callers pass 3, "a" or nullptr.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

class TextOrNull {
 public:
  TextOrNull(std::nullptr_t) {}                                 // NOLINT: null converts
  TextOrNull(int32_t v) : value_(std::to_string(v)) {}          // NOLINT: ints convert
  TextOrNull(const char* v) {                                   // NOLINT: texts convert
    if (v) value_ = v;
  }
  TextOrNull(std::string v) : value_(std::move(v)) {}           // NOLINT
  TextOrNull(std::optional<std::string> v) : value_(std::move(v)) {}  // NOLINT

  bool IsNull() const { return !value_.has_value(); }
  const std::optional<std::string>& Value() const { return value_; }

 private:
  std::optional<std::string> value_;
};

// Ordered string pairs (the design's string map, kept in its order); a null pointer stands for a
// null map.
using KeyValues = std::vector<std::pair<std::string, std::string>>;

}  // namespace sdk
