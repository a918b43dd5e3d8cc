#include "service/plain_http_server.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace service {
namespace {

int64_t PlainTimeoutMs(time_t sec, time_t usec) { return static_cast<int64_t>(sec) * 1000 + usec / 1000; }

// True when one of events (or a hang-up or error, which the next call then reports) came
// within timeoutMs.
bool PlainPoll(int sock, short events, int64_t timeoutMs) {
  pollfd p{sock, events, 0};
  for (;;) {
    const int r = ::poll(&p, 1, static_cast<int>(std::clamp<int64_t>(timeoutMs, 0, INT32_MAX)));
    if (r < 0 && errno == EINTR) continue;
    return r > 0;
  }
}

void PlainAddress(int sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  auto* sa = reinterpret_cast<sockaddr*>(&addr);
  if ((peer ? ::getpeername(sock, sa, &len) : ::getsockname(sock, sa, &len)) != 0) return;
  char host[NI_MAXHOST];
  if (::getnameinfo(sa, len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) == 0) ip = host;
  if (addr.ss_family == AF_INET) port = ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
  if (addr.ss_family == AF_INET6) port = ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
}

// One connection's stream, kept for all its requests. Reads come through a buffer; writes
// are gathered and sent when the response is complete, when a large one has gathered
// enough, or before the stream waits for input (an interim "100 Continue" must reach the
// client before its body is read).
class PlainConnectionStream final : public httplib::Stream {
 public:
  PlainConnectionStream(int sock, int64_t readTimeoutMs, int64_t writeTimeoutMs)
      : sock_(sock), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {
    PlainAddress(sock, true, remoteIp_, remotePort_);
    PlainAddress(sock, false, localIp_, localPort_);
  }

  bool is_readable() const override {
    if (begin_ < end_) return true;
    return Flush() && PlainPoll(sock_, POLLIN, readTimeoutMs_);
  }
  bool is_writable() const override { return true; }  // gathered; Flush waits for the socket

  ssize_t read(char* ptr, size_t size) override {
    if (begin_ == end_) {
      // What has arrived is taken at once; only an empty socket is waited for.
      if (!Flush()) return -1;
      ssize_t n = 0;
      do {
        n = ::recv(sock_, in_, sizeof in_, MSG_DONTWAIT);
      } while (n < 0 && errno == EINTR);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!PlainPoll(sock_, POLLIN, readTimeoutMs_)) return -1;
        do {
          n = ::recv(sock_, in_, sizeof in_, MSG_DONTWAIT);
        } while (n < 0 && errno == EINTR);
      }
      if (n <= 0) return n;
      begin_ = 0;
      end_ = static_cast<size_t>(n);
    }
    const size_t n = std::min(size, end_ - begin_);
    std::memcpy(ptr, in_ + begin_, n);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    out_.append(ptr, size);
    if (out_.size() >= kFlushAt && !Flush()) return -1;
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = remoteIp_;
    port = remotePort_;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = localIp_;
    port = localPort_;
  }
  socket_t socket() const override { return sock_; }

  bool HasBuffered() const { return begin_ < end_; }

  // Sends what was gathered; false when the client is gone or stopped reading for longer
  // than the write timeout.
  bool Flush() const {
    size_t sent = 0;
    bool ok = true;
    while (sent < out_.size()) {
      const ssize_t n = ::send(sock_, out_.data() + sent, out_.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sent += static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && PlainPoll(sock_, POLLOUT, writeTimeoutMs_)) {
        continue;
      } else {
        ok = false;
        break;
      }
    }
    out_.clear();
    return ok;
  }

 private:
  static constexpr size_t kFlushAt = 64 * 1024;
  int sock_;
  int64_t readTimeoutMs_;
  int64_t writeTimeoutMs_;
  std::string remoteIp_, localIp_;
  int remotePort_ = -1, localPort_ = -1;
  char in_[16 * 1024];
  size_t begin_ = 0;
  size_t end_ = 0;
  mutable std::string out_;
};

}  // namespace

bool PlainHttpServer::AwaitRequest(socket_t sock) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
  // In slices, so that a stopping server ends its idle connections soon.
  while (svr_sock_ != INVALID_SOCKET) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    if (PlainPoll(sock, POLLIN, std::min<int64_t>(left, 100))) return true;
  }
  return false;
}

bool PlainHttpServer::process_and_close_socket(socket_t sock) {
  bool ok = false;
  {
    PlainConnectionStream stream(sock, PlainTimeoutMs(read_timeout_sec_, read_timeout_usec_),
                                 PlainTimeoutMs(write_timeout_sec_, write_timeout_usec_));
    for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
      // Bytes of a next request already read with the last one need no wait.
      if (!stream.HasBuffered() && !AwaitRequest(sock)) break;
      bool closed = false;
      ok = process_request(stream, left == 1, closed, nullptr);
      if (!stream.Flush()) ok = false;
      if (!ok || closed) break;
    }
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace service
