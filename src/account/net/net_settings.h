#pragma once
// The key set the game shares with its services: the signature salt, the RSA public key
// that wraps each request's IV, and the AES key and answer IV. They are settings, read from
// a small JSON file with the configuration, so a new key set needs no rebuild:
//   {"SIGN_KEY": "...", "PUBLIC_KEY_RSA_XML": "<RSAKeyValue>...", "AES_KEY": "...",
//    "AES_INITVECTOR": "..."}
// The service's file holds the same members plus "PRIVATE_KEY_RSA_PEM".
#include <filesystem>
#include <optional>
#include <string>

namespace Net {

struct NetSettings {
  std::string signKey;          // SIGN_KEY: 15 printable ASCII characters
  std::string publicKeyRsaXml;  // PUBLIC_KEY_RSA_XML
  std::string aesKey;           // AES_KEY: 16 letters and digits
  std::string aesInitVector;    // AES_INITVECTOR: 16 letters and digits

  // "" when every value has its form, else what is wrong (never the values themselves).
  std::string Check() const;

  // The process-wide key set the helpers use when no key is passed.
  static NetSettings Current();
  static void SetCurrent(const NetSettings& settings);

  // Parses the settings text; nullopt and *error on a missing member or a bad form.
  static std::optional<NetSettings> Parse(const std::string& jsonText, std::string* error);
  static std::optional<NetSettings> Load(const std::filesystem::path& file, std::string* error);
};

}  // namespace Net
