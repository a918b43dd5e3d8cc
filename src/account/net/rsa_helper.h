#pragma once
// The RSA step of the signed envelopes: PKCS#1 v1.5 padding (the peers' format, not OAEP)
// under a public key held as text in the XML key-value form
// <RSAKeyValue><Modulus>Base64</Modulus><Exponent>Base64</Exponent></RSAKeyValue>.
// The service side holds the private key as PEM.
#include <string>
#include <string_view>

namespace Net {

class RSAHelper {
 public:
  // Base64 of the ciphertext of the bytes of text. Raises CryptoError on a bad key.
  static std::string Encrypt(std::string_view text, const std::string& publicKeyXml);
  // The service's half: Base64 ciphertext -> plaintext. Raises CryptoError.
  static std::string Decrypt(std::string_view base64, const std::string& privateKeyPem);

  // True when the text is a readable public key in the XML form.
  static bool IsPublicKeyXml(const std::string& publicKeyXml);

  struct KeyPair {
    std::string publicKeyXml;
    std::string privateKeyPem;
  };
  // A new key pair (the shared settings use a 512-bit modulus).
  static KeyPair Generate(int bits);
};

}  // namespace Net
