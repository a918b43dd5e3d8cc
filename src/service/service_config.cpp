/*
 * Reads the service's settings and key set from JSON files, and can generate a new key set. Load
 * lays the file's values over the built-in defaults; ResolveDefaults is a separate step that
 * derives the paths still empty from dataDir. WriteNewKeySet produces service_keys.json, the name
 * ResolveDefaults falls back to, and LoadServiceKeys accepts a key file only after a trial
 * encryption. Both loaders return an empty optional on failure.
 */
#include "service/service_config.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "account/net/aes_helper.h"
#include "account/net/net_json.h"
#include "account/net/rsa_helper.h"

namespace service {
namespace {

std::optional<std::string> ReadConfigText(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool WritePrivateFile(const std::filesystem::path& file, const std::string& text) {
  // A new file gets its mode when it is opened: 0666 masked by 077 leaves 0600, owner only. The
  // old mask can therefore return before the text is written.
  const mode_t old = umask(077);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  umask(old);
  out << text;
  return static_cast<bool>(out);
}

// 15 printable characters for the signature salt, from the system generator.
std::string NewSignKey() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&*+-.:=?@^_~";
  const std::string pool = Net::AESHelper::GenerateIV(64);
  std::string key;
  for (size_t i = 0; i < 15; ++i) {
    const unsigned char c = static_cast<unsigned char>(pool[i]);
    // Every third character is a symbol, five of the 15: index 62 skips the letters and digits,
    // and 16 symbols follow. At i = 2 a pool character 'A' (65) gives 65 % 16 = 1, so kChars[63],
    // '#'.
    key.push_back(i % 3 == 2 ? kChars[62 + c % 16] : static_cast<char>(c));
  }
  return key;
}

}  // namespace

std::optional<ServiceConfig> ServiceConfig::Load(const std::filesystem::path& file, std::string* error) {
  const auto text = ReadConfigText(file, error);
  if (!text) return std::nullopt;
  const auto doc = Net::Json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (error) *error = file.string() + " is not a JSON object";
    return std::nullopt;
  }
  ServiceConfig c;
  try {
    // A missing key keeps the default already in c, but a present key of the wrong type, such as a
    // number for sqlite_path, throws and fails the whole load.
    c.host = doc.value("host", c.host);
    c.port = doc.value("port", c.port);
    c.dataDir = doc.value("data_dir", c.dataDir);
    c.sqlitePath = doc.value("sqlite_path", c.sqlitePath);
    c.postgres = doc.value("postgres", c.postgres);
    c.outboxDir = doc.value("outbox_dir", c.outboxDir);
    c.keysFile = doc.value("keys_file", c.keysFile);
    c.certFile = doc.value("cert_file", c.certFile);
    c.certKeyFile = doc.value("cert_key_file", c.certKeyFile);
  } catch (const std::exception& e) {
    if (error) *error = file.string() + ": " + e.what();
    return std::nullopt;
  }
  return c;
}

void ServiceConfig::ResolveDefaults() {
  const std::filesystem::path dir(dataDir);
  // Only empty paths are filled, so explicit settings win. A later change of dataDir does not move
  // a path filled here.
  if (sqlitePath.empty()) sqlitePath = (dir / "accounts.sqlite").string();
  if (outboxDir.empty()) outboxDir = (dir / "outbox").string();
  if (keysFile.empty()) keysFile = (dir / "service_keys.json").string();
}

std::optional<ServiceKeys> LoadServiceKeys(const std::filesystem::path& file, std::string* error) {
  const auto text = ReadConfigText(file, error);
  if (!text) return std::nullopt;
  auto shared = Net::NetSettings::Parse(*text, error);
  if (!shared) return std::nullopt;
  const auto doc = Net::Json::parse(*text, nullptr, false);
  // The contains test must come first, since operator[] on a const document may not be used with
  // an absent key.
  if (!doc.contains("PRIVATE_KEY_RSA_PEM") || !doc["PRIVATE_KEY_RSA_PEM"].is_string()) {
    if (error) *error = file.string() + " lacks PRIVATE_KEY_RSA_PEM";
    return std::nullopt;
  }
  ServiceKeys keys{*shared, doc["PRIVATE_KEY_RSA_PEM"].get<std::string>()};
  // The pair must match: the IV the game wraps has to open here.
  try {
    const std::string probe = Net::AESHelper::GenerateIV(16);
    // A wrong key may make Decrypt throw or return other bytes; the throw below sends both cases
    // to the same handler.
    if (Net::RSAHelper::Decrypt(Net::RSAHelper::Encrypt(probe, shared->publicKeyRsaXml), keys.privateKeyPem) != probe) {
      throw std::runtime_error("mismatch");
    }
  } catch (const std::exception&) {
    if (error) *error = file.string() + ": the private key does not match PUBLIC_KEY_RSA_XML";
    return std::nullopt;
  }
  return keys;
}

bool WriteNewKeySet(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  // The error code is not examined here: if the directory is absent, the writes below fail and
  // report it.
  std::filesystem::create_directories(dir, ec);
  const auto pair = Net::RSAHelper::Generate(512);
  Net::Json shared{{"SIGN_KEY", NewSignKey()},
                   {"PUBLIC_KEY_RSA_XML", pair.publicKeyXml},
                   {"AES_KEY", Net::AESHelper::GenerateIV(16)},
                   {"AES_INITVECTOR", Net::AESHelper::GenerateIV(16)}};
  // A copy, so that the private key goes into service_keys.json and stays out of net_keys.json.
  Net::Json full = shared;
  full["PRIVATE_KEY_RSA_PEM"] = pair.privateKeyPem;
  if (!WritePrivateFile(dir / "net_keys.json", shared.dump(2) + "\n") ||
      !WritePrivateFile(dir / "service_keys.json", full.dump(2) + "\n")) {
    if (error) *error = "cannot write the key set into " + dir.string();
    return false;
  }
  return true;
}

}  // namespace service
