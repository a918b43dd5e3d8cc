#pragma once
// The account service on HTTP, or HTTPS when given a certificate and its key. Every
// answer, refusals included, is a response record; a request never takes the server down.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "service/account_service.h"

namespace httplib {
class Server;
}

namespace service {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string certFile;
  std::string certKeyFile;
};

// The file below root that a page path ("index.html", "img/card.svg") names, or "" when the
// path is not a plain relative name of a served kind or leaves root.
std::string ResolvePagePath(const std::string& root, const std::string& relative);

class ServiceServer {
 public:
  ServiceServer(AccountService& service, ServerOptions options);
  ~ServiceServer();
  ServiceServer(const ServiceServer&) = delete;
  ServiceServer& operator=(const ServiceServer&) = delete;

  // Binds; answers the port (or -1 when it cannot bind or the certificate does not load).
  int Bind();
  // Serves until Stop (blocking). A Stop from another thread that comes before Run has
  // started listening still ends it.
  void Run();
  void Stop();
  // Serves the payment pages of dir below /pay/ (call before Run).
  void ServePages(const std::string& dir);
  bool IsHttps() const { return https_; }

 private:
  AccountService& service_;
  ServerOptions options_;
  std::unique_ptr<httplib::Server> server_;
  std::function<int()> listenSocket_;  // the bound socket of server_, -1 before Bind
  std::string pagesDir_;
  bool https_ = false;
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> runActive_{false};
};

}  // namespace service
