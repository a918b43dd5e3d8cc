// The account client's crypto readers of outside text: Base64, AES-128-CBC decryption of
// arbitrary ciphertext (bad Base64, bad length, bad padding), and the RSA public key in its
// XML key-value form. Each either answers or raises CryptoError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "account/net/aes_helper.h"
#include "account/net/base64.h"
#include "account/net/crypto_error.h"
#include "account/net/rsa_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    // What decodes encodes and decodes back to the same bytes (the reader does not insist on
    // zero bits after the last byte, so the text itself need not come back).
    const std::string bytes = Net::Base64Decode(text);
    const std::string again = Net::Base64Encode(bytes);
    if (again.size() != text.size() || Net::Base64Decode(again) != bytes) __builtin_trap();
  } catch (const Net::CryptoError&) {
  }
  try {
    (void)Net::AESHelper::Decrypt(text, "AesKeyForFuzz001", "AnswerIvForFuzz1");
  } catch (const Net::CryptoError&) {
  }
  // A key and IV of any length come from the settings file.
  if (size >= 2) {
    const size_t k = data[0] % 24, v = data[1] % 24;
    if (size >= 2 + k + v) {
      const std::string key = text.substr(2, k), iv = text.substr(2 + k, v);
      try {
        (void)Net::AESHelper::Decrypt(text.substr(2 + k + v), key, iv);
      } catch (const Net::CryptoError&) {
      }
    }
  }
  const bool readable = Net::RSAHelper::IsPublicKeyXml(text);
  try {
    (void)Net::RSAHelper::Encrypt("0123456789abcdef", text);
    if (!readable) __builtin_trap();
  } catch (const Net::CryptoError&) {
  }
  return 0;
}
