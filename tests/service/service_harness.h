#pragma once
// The service on a free local port with its store (SQLite in a temporary folder, or a
// database of the throw-away PostgreSQL server), an outbox folder, a fresh key set and a
// clock the test moves. Requests go over real HTTP.
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "account/net/envelope.h"
#include "account/net/login_net_type.h"
#include "account/net/net_json.h"
#include "service/account_service.h"
#include "service/service_clock.h"
#include "service/service_server.h"

namespace service {

struct HttpReply {
  int status = 0;
  Net::Json body;  // the parsed response record (null when it did not parse)
  std::string text;
};

class ServiceHarness {
 public:
  // store: "sqlite" or "postgres" (the caller checks PostgreSQL is there).
  explicit ServiceHarness(const std::string& store, ServiceLimits limits = {});
  // A second service on the same database as other (as two instances of a deployment share
  // one), with its own port, outbox folder and clock.
  ServiceHarness(const ServiceHarness& other, ServiceLimits limits);
  ~ServiceHarness();

  ManualServiceClock& Clock() { return *clock_; }
  Outbox& Mailbox() { return *outbox_; }
  const ServiceKeys& Keys() const { return keys_; }
  const std::filesystem::path& Dir() const { return dir_; }
  std::vector<std::string> LogLines();
  int Port() const { return port_; }

  // A plain envelope of the record to the call's path.
  HttpReply Call(Net::LoginNetType type, const Net::Json& record, const Net::Headers& extra = {});
  HttpReply PostRaw(const std::string& path, const std::string& body, const Net::Headers& headers);

 private:
  void Start(std::unique_ptr<SqlDb> db, ServiceLimits limits);

  std::filesystem::path dir_;
  std::string store_;     // "sqlite" or "postgres"
  std::string database_;  // the SQLite file or the PostgreSQL conninfo
  std::shared_ptr<ManualServiceClock> clock_;
  std::shared_ptr<Outbox> outbox_;
  ServiceKeys keys_;
  std::unique_ptr<AccountService> service_;
  std::unique_ptr<ServiceServer> server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex logMutex_;
  std::vector<std::string> log_;
};

}  // namespace service
