#pragma once
// Reading JSON text from outside (content files, driver requests). Every failure of every
// kind, bad syntax, a number too large for a double, nesting too deep, comes back as one
// JsonReadFailure that names the field where it happened, so callers can say which file or
// request and which field. Nesting is capped while reading: a value that deep is never built,
// so nothing later (building objects, writing answers) has to walk it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper than any authored file needs (the deepest scene is under 20 levels) and shallow
// enough that every recursive reader and writer of the value stays cheap.
inline constexpr size_t kMaxJsonDepth = 100;

struct JsonReadFailure {
  // Dotted path of the value being read when it failed ("components[2].speed"); empty at
  // the top level.
  std::string field;
  // What went wrong, without the field.
  std::string message;
};

// The parsed value, or nullopt with `failure` filled in.
std::optional<nlohmann::json> ReadJson(std::string_view text, JsonReadFailure& failure,
                                       size_t maxDepth = kMaxJsonDepth);

}  // namespace engine
