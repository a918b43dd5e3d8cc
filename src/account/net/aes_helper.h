#pragma once
// AES-128 in CBC mode with PKCS#7 padding; ciphertexts travel as Base64 text. The key and
// IV are the UTF-8 bytes of 16-character texts.
#include <string>

namespace Net {

class AESHelper {
 public:
  // With the shared AES_KEY of the current settings (NetSettings::Current()).
  static std::string Encrypt(const std::string& str, const std::string& iv);
  static std::string Encrypt(const std::string& str, const std::string& key, const std::string& iv);
  static std::string Decrypt(const std::string& str, const std::string& iv);
  // Raises CryptoError on bad Base64, a key or IV that is not 16 bytes, or bad padding.
  static std::string Decrypt(const std::string& str, const std::string& key, const std::string& iv);

  // keyLength characters from [A-Za-z0-9], uniformly and independently, from the operating
  // system's cryptographic generator (the IV must not be guessable).
  static std::string GenerateIV(int keyLength);
};

}  // namespace Net
