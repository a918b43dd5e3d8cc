#pragma once
// How the service is set up: where it listens, which store it uses, where its outbox and
// key set are. Read from a JSON file; the command line overrides single values.
#include <filesystem>
#include <optional>
#include <string>

#include "service/account_service.h"

namespace service {

struct ServiceConfig {
  std::string host = "127.0.0.1";
  int port = 8787;
  std::string dataDir = "bramble-services-data";
  std::string sqlitePath;  // default: <dataDir>/accounts.sqlite
  std::string postgres;    // libpq conninfo; when set, PostgreSQL is the store
  std::string outboxDir;   // default: <dataDir>/outbox
  std::string keysFile;    // default: <dataDir>/service_keys.json
  std::string certFile;    // with certKeyFile: serve HTTPS
  std::string certKeyFile;

  // Reads {"host","port","data_dir","sqlite_path","postgres","outbox_dir","keys_file",
  // "cert_file","cert_key_file"}; members left out keep their defaults.
  static std::optional<ServiceConfig> Load(const std::filesystem::path& file, std::string* error);
  // Fills the paths left empty from dataDir.
  void ResolveDefaults();
};

// The service's key file: the shared values plus "PRIVATE_KEY_RSA_PEM".
std::optional<ServiceKeys> LoadServiceKeys(const std::filesystem::path& file, std::string* error);

// Writes a fresh key set into dir: net_keys.json (what the game reads) and
// service_keys.json (the same plus the private key), both readable by the user only.
bool WriteNewKeySet(const std::filesystem::path& dir, std::string* error);

}  // namespace service
