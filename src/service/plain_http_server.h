#pragma once
// The library's HTTP server with its own handling of a plain (not TLS) connection. The
// library reads and parses each request as before; what differs is the transport around it:
// the connection keeps one read buffer for all its requests, its addresses are read once,
// and everything one response writes (status line, headers, body) leaves in one send instead
// of a readiness check and a send for each part. Small calls answer in about a quarter of
// the system calls, and the client gets one packet per answer.
#include <httplib.h>

namespace service {

class PlainHttpServer : public httplib::Server {
 public:
  int ListenSocket() const { return static_cast<int>(svr_sock_); }

 private:
  bool process_and_close_socket(socket_t sock) override;
  // Waits until the kept-alive connection has a request, the server stops, or the idle
  // time runs out.
  bool AwaitRequest(socket_t sock) const;
};

}  // namespace service
