#pragma once
// Standard Base64 (RFC 4648, "+/" with "=" padding), the wrapping of the framework's stored
// records.
#include <optional>
#include <string>
#include <string_view>

namespace Master {

std::string Base64Encode(std::string_view bytes);
// Nullopt for text that is not canonical padded Base64 (wrong length, foreign characters).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace Master
