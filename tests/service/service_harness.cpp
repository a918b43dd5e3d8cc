/*
 * Builds a complete service inside the test process and talks to it as an HTTP client. Both
 * constructors choose a database and a folder, then Start wires outbox, store, service and server
 * together and runs the server on its own thread. PostRaw sends a body as it is and turns the
 * answer into an HttpReply; Call wraps a record in a plain envelope first.
 */
#include "service_harness.h"

#include <stdlib.h>

#include "account/net/rsa_helper.h"
#include "postgres_server.h"

namespace service {

namespace {

// The key pair is generated once and shared by every harness in the binary. The first call also
// makes these keys the current client settings, so both sides agree.
const ServiceKeys& HarnessKeys() {
  static const ServiceKeys keys = [] {
    const auto pair = Net::RSAHelper::Generate(512);
    ServiceKeys k;
    k.shared.signKey = "T3st-s1gn!key#9";
    k.shared.publicKeyRsaXml = pair.publicKeyXml;
    k.shared.aesKey = "AepQofJbbQjsyp68";
    k.shared.aesInitVector = "AnswerIvForTest1";
    k.privateKeyPem = pair.privateKeyPem;
    Net::NetSettings::SetCurrent(k.shared);
    return k;
  }();
  return keys;
}

}  // namespace

// The clock starts at a fixed moment, 23 December 2026 UTC, so results do not depend on the day of
// the run.
ServiceHarness::ServiceHarness(const std::string& store, ServiceLimits limits)
    : store_(store), clock_(std::make_shared<ManualServiceClock>(1798000000000)), keys_(HarnessKeys()) {
  char tmpl[] = "/tmp/bw-service-test-XXXXXX";
  dir_ = mkdtemp(tmpl);
  std::unique_ptr<SqlDb> db;
  if (store == "postgres") {
    database_ = PostgresTestServer::Get()->NewDatabase();
    db = OpenPostgresDb(database_);
  } else {
    database_ = (dir_ / "accounts.sqlite").string();
    db = OpenSqliteDb(database_);
  }
  Start(std::move(db), limits);
}

// On SQLite the shared file lies in the other harness's folder, so the other must outlive this
// one.
ServiceHarness::ServiceHarness(const ServiceHarness& other, ServiceLimits limits)
    : store_(other.store_),
      database_(other.database_),
      clock_(std::make_shared<ManualServiceClock>(other.clock_->NowMs())),
      keys_(other.keys_) {
  char tmpl[] = "/tmp/bw-service-test-XXXXXX";
  dir_ = mkdtemp(tmpl);
  Start(store_ == "postgres" ? OpenPostgresDb(database_) : OpenSqliteDb(database_), limits);
}

void ServiceHarness::Start(std::unique_ptr<SqlDb> db, ServiceLimits limits) {
  outbox_ = std::make_shared<Outbox>(dir_ / "outbox");
  service_ = std::make_unique<AccountService>(std::make_unique<AccountStore>(std::move(db)), outbox_, keys_, clock_,
                                              limits);
  service_->SetLog([this](const std::string& line) {
    // Lines can arrive from server threads while a test reads them.
    std::lock_guard lock(logMutex_);
    log_.push_back(line);
  });
  server_ = std::make_unique<ServiceServer>(*service_, ServerOptions{"127.0.0.1", 0, "", ""});
  server_->ServePages(std::string(BW_CONTENT_DIR) + "/pay_pages");
  // Port 0 lets the system pick a free one. Binding before the thread starts means the port is
  // known when the constructor returns.
  port_ = server_->Bind();
  thread_ = std::thread([this] { server_->Run(); });
}

ServiceHarness::~ServiceHarness() {
  // Stop lets Run return so the join can finish. The server goes before the service it refers to,
  // and the folder last, once the store is closed.
  server_->Stop();
  thread_.join();
  server_.reset();
  service_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::vector<std::string> ServiceHarness::LogLines() {
  std::lock_guard lock(logMutex_);
  return log_;
}

HttpReply ServiceHarness::PostRaw(const std::string& path, const std::string& body, const Net::Headers& headers) {
  httplib::Client client("127.0.0.1", port_);
  httplib::Headers h;
  std::string contentType = "application/json";
  for (const auto& [k, v] : headers) {
    // The client takes the content type as an argument of its own, so it is kept out of the header
    // list.
    if (k == "Content-Type") {
      contentType = v;
    } else {
      h.emplace(k, v);
    }
  }
  auto res = client.Post(path, h, body, contentType);
  HttpReply reply;
  // No answer at all leaves status 0 and a null body.
  if (!res) return reply;
  reply.status = res->status;
  reply.text = res->body;
  reply.body = Net::Json::parse(res->body, nullptr, false);
  if (reply.body.is_discarded()) reply.body = nullptr;
  return reply;
}

HttpReply ServiceHarness::Call(Net::LoginNetType type, const Net::Json& record, const Net::Headers& extra) {
  Net::Json shell{{"requestData", record}, {"request_data", ""}, {"sign", ""}, {"timestamp", 0}};
  return PostRaw(std::string(Net::LoginNetPath(type)), shell.dump(), extra);
}

}  // namespace service
