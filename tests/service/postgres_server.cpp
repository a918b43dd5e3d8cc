/*
 * Runs one private PostgreSQL server for the test binary by calling initdb and pg_ctl through the
 * shell. Get starts it once and keeps the result, good or bad; Start leaves the reason for a
 * failure where Why reads it. NewDatabase then needs a started server, and the destructor stops it
 * and deletes its folder.
 */
#include "postgres_server.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "service/sql_db.h"

namespace service {
namespace {

std::string& PgWhy() {
  static std::string why;
  return why;
}

std::filesystem::path FindPgBin() {
  const std::filesystem::path root = "/usr/lib/postgresql";
  // With an error code, a missing root gives an empty loop instead of an exception, and the empty
  // result tells Start that nothing was found.
  std::error_code ec;
  std::filesystem::path best;
  for (const auto& e : std::filesystem::directory_iterator(root, ec)) {
    if (std::filesystem::exists(e.path() / "bin" / "initdb") && (best.empty() || e.path() > best)) {
      best = e.path() / "bin";
    }
  }
  return best;
}

int RunQuiet(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }

}  // namespace

PostgresTestServer* PostgresTestServer::Get() {
  // The static is initialised once, even with several threads, so a failed start is remembered as
  // null and not tried again.
  static std::unique_ptr<PostgresTestServer> server = [] {
    std::unique_ptr<PostgresTestServer> s(new PostgresTestServer());
    if (!s->Start(&PgWhy())) s.reset();
    return s;
  }();
  return server.get();
}

const std::string& PostgresTestServer::Why() { return PgWhy(); }

bool PostgresTestServer::Start(std::string* why) {
  bin_ = FindPgBin();
  if (bin_.empty()) {
    *why = "PostgreSQL server binaries (initdb, pg_ctl) not found under /usr/lib/postgresql/*/bin";
    return false;
  }
  char tmpl[] = "/tmp/bw-pg-XXXXXX";
  if (!mkdtemp(tmpl)) {
    *why = "cannot make a temporary folder";
    return false;
  }
  dir_ = tmpl;
  // initdb refuses to run as root; the tests then run the server as the postgres user.
  if (geteuid() == 0) {
    const passwd* pw = getpwnam("postgres");
    if (!pw) {
      *why = "running as root and there is no postgres user to run the server as";
      return false;
    }
    // mkdtemp makes the folder for its owner alone, so the postgres user could not write there
    // without this.
    if (chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      *why = "cannot hand the temporary folder to the postgres user";
      return false;
    }
    asUser_ = "runuser -u postgres -- ";
  }
  // Gives 40000 to 59999; process 123456 gets 43456. With TCP off, the number only names the
  // socket file.
  port_ = 40000 + static_cast<int>(getpid() % 20000);
  const std::string data = (dir_ / "data").string();
  if (RunQuiet(asUser_ + (bin_ / "initdb").string() + " -D " + data + " -A trust -U bw -E UTF8 --no-sync") != 0) {
    *why = "initdb failed";
    return false;
  }
  // The durability settings are off because the data is thrown away anyway.
  const std::string opts = "-k " + dir_.string() + " -p " + std::to_string(port_) +
                           " -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
  // With -w, pg_ctl returns once the server is ready, or fails after 30 seconds.
  if (RunQuiet(asUser_ + (bin_ / "pg_ctl").string() + " -D " + data + " -l " + (dir_ / "log").string() + " -o \"" +
               opts + "\" -w -t 30 start") != 0) {
    *why = "pg_ctl could not start the server (see " + (dir_ / "log").string() + ")";
    return false;
  }
  running_ = true;
  return true;
}

std::string PostgresTestServer::NewDatabase() {
  const std::string base = "host=" + dir_.string() + " port=" + std::to_string(port_) + " user=bw";
  const std::string name = "bw_test_" + std::to_string(++databases_);
  // CREATE DATABASE needs a connection to an existing database, here postgres.
  auto admin = OpenPostgresDb(base + " dbname=postgres");
  admin->ExecScript("CREATE DATABASE " + name);
  return base + " dbname=" + name;
}

PostgresTestServer::~PostgresTestServer() {
  // An immediate stop skips the final checkpoint, and -w waits until the server is gone before its
  // folder is removed.
  if (running_) RunQuiet(asUser_ + (bin_ / "pg_ctl").string() + " -D " + (dir_ / "data").string() + " -m immediate -w stop");
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

}  // namespace service
