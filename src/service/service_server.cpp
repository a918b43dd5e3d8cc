#include "service/service_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "service/plain_http_server.h"

namespace service {
namespace {

std::string LowerHeaderName(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string PageContentType(const std::string& file) {
  const std::string ext = std::filesystem::path(file).extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".js") return "text/javascript; charset=utf-8";
  if (ext == ".svg") return "image/svg+xml";
  return "image/png";
}

// The library's TLS server with its listening socket in reach (see ServiceServer::Bind).
class ServiceTlsServer : public httplib::SSLServer {
 public:
  using httplib::SSLServer::SSLServer;
  int ListenSocket() const { return static_cast<int>(svr_sock_); }
};

// Waiting connections the kernel keeps for the service before it refuses new ones.
constexpr int kListenBacklog = 1024;

}  // namespace

std::string ResolvePagePath(const std::string& root, const std::string& relative) {
  namespace fs = std::filesystem;
  if (relative.empty() || relative.size() > 128) return "";
  // Plain names only: letters, digits, '_', '-', one '.' before the kind, '/' between folders.
  size_t segmentStart = 0;
  for (size_t i = 0; i <= relative.size(); ++i) {
    if (i == relative.size() || relative[i] == '/') {
      const std::string seg = relative.substr(segmentStart, i - segmentStart);
      if (seg.empty() || seg[0] == '.') return "";
      segmentStart = i + 1;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(relative[i]);
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return "";
  }
  const std::string ext = fs::path(relative).extension().string();
  if (ext != ".html" && ext != ".css" && ext != ".js" && ext != ".svg" && ext != ".png") return "";
  std::error_code ec;
  const fs::path base = fs::canonical(root, ec);
  if (ec) return "";
  const fs::path file = fs::canonical(base / relative, ec);
  if (ec || !fs::is_regular_file(file, ec)) return "";
  // A link inside the folder must not lead out of it.
  const auto rel = file.lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") return "";
  return file.string();
}

ServiceServer::ServiceServer(AccountService& service, ServerOptions options)
    : service_(service), options_(std::move(options)) {
  if (!options_.certFile.empty()) {
    auto tls = std::make_unique<ServiceTlsServer>(options_.certFile.c_str(), options_.certKeyFile.c_str());
    listenSocket_ = [s = tls.get()] { return s->ListenSocket(); };
    server_ = std::move(tls);
    https_ = true;
  } else {
    auto plain = std::make_unique<PlainHttpServer>();
    listenSocket_ = [s = plain.get()] { return s->ListenSocket(); };
    server_ = std::move(plain);
  }
  auto& svr = *server_;
  svr.set_payload_max_length(service_.Limits().maxBodyBytes);
  svr.set_read_timeout(10, 0);
  // Each open connection holds a worker while it is kept alive, so the pool is sized for
  // many clients at once, and a kept-alive connection serves many requests.
  svr.new_task_queue = [] { return new httplib::ThreadPool(64); };
  svr.set_keep_alive_max_count(1000);
  // Small answers must not wait for the peer's delayed acknowledgement (Nagle).
  svr.set_tcp_nodelay(true);
  svr.set_write_timeout(10, 0);

  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    ServiceRequest r;
    r.path = req.path;
    r.body = req.body;
    r.remoteAddr = req.remote_addr;
    for (const auto& [k, v] : req.headers) r.headers[LowerHeaderName(k)] = v;
    const ServiceReply reply = service_.Handle(r);
    res.status = reply.httpStatus;
    res.set_content(reply.body, "application/json");
  };
  // One route for every POST: the service knows its paths (and answers unknown ones with a
  // record), and one pattern is cheaper to match than one per call.
  svr.Post(".*", handle);
  svr.Get("/health", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"code":200})", "application/json");
  });
  // Whatever the router or the reader refused (unknown path, oversized body, bad
  // method) still gets a response record.
  svr.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    int32_t code = kBadRequest;
    std::string message = "Bad request.";
    if (res.status == 404) {
      code = kNotFound;
      message = "Not found.";
    } else if (res.status == 413) {
      code = kTooLarge;
      message = "Request too large.";
    }
    res.set_content(service_.ErrorReply(res.status, code, message).body, "application/json");
  });
  svr.set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content(service_.ErrorReply(500, kInternal, "Service error.").body, "application/json");
  });
}

ServiceServer::~ServiceServer() { Stop(); }

void ServiceServer::ServePages(const std::string& dir) {
  pagesDir_ = dir;
  server_->Get("/pay/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string file = ResolvePagePath(pagesDir_, req.matches[1]);
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
      res.status = 404;
      res.set_content("Not found.", "text/plain");
      return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    res.set_header("Content-Security-Policy",
                   "default-src 'self'; img-src 'self' data:; form-action 'none'; frame-ancestors 'none'");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Cache-Control", "no-store");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_content(text.str(), PageContentType(file));
  });
}

int ServiceServer::Bind() {
  if (!server_->is_valid()) return -1;
  const int port = options_.port == 0 ? server_->bind_to_any_port(options_.host)
                                      : (server_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
  // The library listens with a backlog of 5: a burst of new clients (a hundred players
  // claiming at once) overflows it and the kernel drops their connects, which then wait a
  // second or more to be sent again. Listening again on the bound socket only raises it.
  if (port >= 0) ::listen(listenSocket_(), kListenBacklog);
  return port;
}

void ServiceServer::Run() {
  runActive_ = true;
  if (!stopRequested_) server_->listen_after_bind();
  runActive_ = false;
}

void ServiceServer::Stop() {
  stopRequested_ = true;
  if (!server_) return;
  // The listener only takes a stop once it runs; wait for that if Run is on its way in.
  while (runActive_ && !server_->is_running()) std::this_thread::yield();
  server_->stop();
}

}  // namespace service
