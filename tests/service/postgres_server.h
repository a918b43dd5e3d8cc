#pragma once
// A throw-away PostgreSQL server for the store tests: Debian's initdb into a temporary
// folder and pg_ctl on a private unix socket, started once per test binary and removed at
// its end. Each test gets a database of its own.
#include <filesystem>
#include <string>

namespace service {

class PostgresTestServer {
 public:
  // The running server, started on first use; nullptr when the binaries are missing or it
  // does not start (Why() tells).
  static PostgresTestServer* Get();
  static const std::string& Why();

  // A new empty database; answers its conninfo.
  std::string NewDatabase();
  ~PostgresTestServer();

 private:
  PostgresTestServer() = default;
  bool Start(std::string* why);

  std::filesystem::path bin_;
  std::filesystem::path dir_;
  std::string asUser_;  // runuser prefix when the tests run as root
  int port_ = 0;
  int databases_ = 0;
  bool running_ = false;
};

}  // namespace service
