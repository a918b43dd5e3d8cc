#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding), as the preference store's structured
// records and the bundle-name cipher's text forms use it. Served by OpenSSL.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Master {

class Base64 {
 public:
  Base64() = delete;
  static std::string Encode(const std::vector<uint8_t>& bytes);
  static std::string Encode(std::string_view bytes);
  // nullopt for text that is not padded standard Base64 (white space is not accepted).
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
  static std::optional<std::string> DecodeToString(std::string_view text);
};

}  // namespace Master
