#pragma once
// Standard Base64 (RFC 4648 alphabet, with "=" padding, no line breaks).
#include <optional>
#include <string>
#include <string_view>

namespace Net {

std::string Base64Encode(std::string_view bytes);
// Strict: only the standard alphabet, a length that is a multiple of 4 and padding at the
// end only; anything else raises CryptoError.
std::string Base64Decode(std::string_view text);
// The same rules, answering nullopt instead of raising (for stored records read as data).
std::optional<std::string> TryBase64Decode(std::string_view text);

}  // namespace Net
