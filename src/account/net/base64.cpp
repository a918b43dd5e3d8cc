/*
 * Encodes bytes as Base64 and decodes the text strictly. TryBase64Decode holds the rules and
 * answers nullopt on a breach; Base64Decode calls it and turns that into a CryptoError. Empty
 * input gives empty output both ways and is no error.
 */
#include "account/net/base64.h"

#include <openssl/evp.h>

#include <utility>
#include <vector>

#include "account/net/crypto_error.h"

namespace Net {
namespace {

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Four characters for each started group of 3 bytes, plus the NUL that EVP_EncodeBlock appends:
  // 5 bytes need 4 * 2 + 1 = 9. The returned count leaves the NUL out.
  std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
  const int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(n));
}

// OpenSSL's block coder does the work; the checks around it keep decoding strict, since the
// block decoder itself skips blanks and reads past misplaced padding.
std::optional<std::string> TryBase64Decode(std::string_view text) {
  if (text.empty()) return std::string();
  if (text.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  if (text.back() == '=') pad = (text[text.size() - 2] == '=') ? 2 : 1;
  for (size_t i = 0; i < text.size() - pad; ++i)
    if (!IsBase64Char(text[i])) return std::nullopt;  // foreign characters, data after padding
  std::vector<unsigned char> out(3 * (text.size() / 4));
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  // EVP_DecodeBlock counts padding as zero bytes: "QQ==" gives n = 3, and taking off pad = 2
  // leaves the single byte 'A'.
  if (n < 0 || static_cast<size_t>(n) < pad) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(n) - pad);
}

std::string Base64Decode(std::string_view text) {
  // Tested ahead of the shared rules only to give a wrong length its own message.
  if (text.size() % 4 != 0) throw CryptoError("Base64 text length is not a multiple of 4");
  std::optional<std::string> bytes = TryBase64Decode(text);
  if (!bytes) throw CryptoError("Base64 text does not decode");
  return std::move(*bytes);
}

}  // namespace Net
