/*
 * Converts between bytes and Base64 text through OpenSSL's block calls, with sizes and padding
 * worked out here; the other overloads only change the container.
 */
#include "framework/base64.h"

#include <openssl/evp.h>

namespace Master {

std::string Base64::Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Each started group of 3 bytes takes 4 characters: 4 bytes give 4 * (6 / 3) = 8. The call also
  // writes a closing zero, which lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Base64::Encode(const std::vector<uint8_t>& bytes) {
  return Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
  if (text.empty()) return std::vector<uint8_t>{};
  if (text.size() % 4 != 0) return std::nullopt;
  // EVP_DecodeBlock checks the alphabet but not the padding's place, and keeps the padding
  // bytes as zeros; both are settled here.
  size_t pad = 0;
  while (pad < 2 && text[text.size() - 1 - pad] == '=') ++pad;
  // "A===" is refused here: only two of its signs count as padding, and the third is found in the
  // rest.
  if (text.substr(0, text.size() - pad).find('=') != std::string_view::npos) return std::nullopt;
  std::vector<uint8_t> out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // "TQ==" decodes to 3 bytes with pad 2, which leaves the single byte "M".
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

std::optional<std::string> Base64::DecodeToString(std::string_view text) {
  auto bytes = Decode(text);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace Master
