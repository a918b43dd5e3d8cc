/*
 * Gives an HTTP client under test fixed answers to fetch. Accept hands each new socket to a Serve
 * call, which reads one whole request, picks the answer by path and writes it through Send. The
 * waits on sockets are polls of 20 ms, so the loops see stop_ soon after it is set. Threads share
 * stop_ and requests_ as atomics, and mutex_ guards workers_. The port is known when the
 * constructor returns, so Url can be used at once.
 */
#pragma once
// A tiny HTTP/1.1 server on a loopback port for the HTTP tests. One thread accepts, one thread
// serves each connection; every answer closes its connection. Paths:
//   /ok          200, a Date header, body "hello"
//   /date/N      200 with "Date: <N as an HTTP date>"
//   /nodate      200 without a Date header
//   /500         500 with a short body
//   /slow        never answers (held open until the client leaves or the server stops)
//   /truncated   announces 1000 bytes, sends 10, closes
//   /huge/N      200 with N bytes of body
//   /echo        200 echoing the method, the X-Test header and the request body
// The server stops (and joins its threads) when destroyed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bwtest {

class HttpTestServer {
 public:
  HttpTestServer() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which.
    addr.sin_port = 0;
    bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listen_, 64);
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, in the body: Accept uses listen_, mutex_ and workers_, which are all ready by
    // now.
    acceptor_ = std::thread([this] { Accept(); });
  }
  ~HttpTestServer() {
    // The order matters: with the flag set and the acceptor joined, no worker can be added while
    // the list is joined. Serve does not take mutex_, so holding it here cannot deadlock, and
    // listen_ closes only once nothing polls it.
    stop_ = true;
    acceptor_.join();
    std::lock_guard lock(mutex_);
    for (std::thread& t : workers_) t.join();
    close(listen_);
  }
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  uint16_t port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int requests() const { return requests_.load(); }

  // A loopback address on which nothing listens (connections are refused).
  static std::string RefusedUrl() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);  // bound, never listened on, closed: the port refuses
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  }

  static std::string HttpDate(int64_t t) {
    const time_t tt = static_cast<time_t>(t);
    std::tm tm{};
    // gmtime_r fills a local tm, so workers can format dates at the same time. 784111777 gives
    // "Sun, 06 Nov 1994 08:49:37 GMT".
    gmtime_r(&tt, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return buf;
  }

 private:
  void Accept() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const int c = accept(listen_, nullptr, nullptr);
      if (c < 0) continue;
      std::lock_guard lock(mutex_);
      workers_.emplace_back([this, c] { Serve(c); });
    }
  }

  bool WaitReadable(int c, int ms) {
    pollfd p{c, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
  }

  void Serve(int c) {
    std::string req;
    char buf[4096];
    // Head, then as much body as Content-Length announces.
    size_t headEnd = std::string::npos;
    size_t want = 0;
    while (!stop_) {
      if (!WaitReadable(c, 20)) continue;
      const ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      req.append(buf, static_cast<size_t>(n));
      // Searches all that has come so far, as the blank line may be split between two reads; the
      // head is parsed only once.
      if (headEnd == std::string::npos && (headEnd = req.find("\r\n\r\n")) != std::string::npos) {
        const std::string head = Lower(req.substr(0, headEnd));
        const size_t cl = head.find("content-length:");
        // 15 is the length of "content-length:", and stoul skips the space after it. Without the
        // header want stays 0 and the request ends with its head.
        if (cl != std::string::npos) want = std::stoul(head.substr(cl + 15));
      }
      // The 4 is the blank line: a 100-byte head with a 9-byte body is whole at 113 bytes.
      if (headEnd != std::string::npos && req.size() >= headEnd + 4 + want) break;
    }
    // The client left or the server is stopping before a full head came: no answer, and not
    // counted.
    if (headEnd == std::string::npos) {
      close(c);
      return;
    }
    ++requests_;
    const std::string method = req.substr(0, req.find(' '));
    // For "GET /ok HTTP/1.1" p0 is 4, and the path is the 3 characters up to the next space.
    const size_t p0 = req.find(' ') + 1;
    const std::string path = req.substr(p0, req.find(' ', p0) - p0);
    const std::string now = HttpDate(static_cast<int64_t>(std::time(nullptr)));
    if (path == "/ok") {
      Send(c, "HTTP/1.1 200 OK\r\nDate: " + now + "\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
    } else if (path.starts_with("/date/")) {
      Send(c, "HTTP/1.1 200 OK\r\nDate: " + HttpDate(std::stoll(path.substr(6))) +
                  "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    } else if (path == "/nodate") {
      Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    } else if (path == "/500") {
      Send(c, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\nConnection: close\r\n\r\noops");
    } else if (path == "/slow") {
      while (!stop_) {
        if (WaitReadable(c, 20) && recv(c, buf, sizeof buf, 0) <= 0) break;  // client left
      }
    } else if (path == "/truncated") {
      Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n0123456789");
    } else if (path.starts_with("/huge/")) {
      const size_t n = std::stoul(path.substr(6));
      Send(c, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(n) + "\r\nConnection: close\r\n\r\n");
      std::string chunk(64 * 1024, 'x');
      for (size_t sent = 0; sent < n && !stop_;) {
        const size_t k = std::min(chunk.size(), n - sent);
        if (!Send(c, chunk.substr(0, k))) break;
        sent += k;
      }
    } else if (path == "/echo") {
      const std::string head = req.substr(0, headEnd);
      std::string xtest;
      // Lowering keeps the length, so h fits head too, and the value is cut from there with its
      // case intact.
      const size_t h = Lower(head).find("x-test:");
      if (h != std::string::npos) {
        const size_t e = head.find("\r\n", h);
        // If X-Test is the last header, e is npos, as head stops before the blank line; the count
        // is then huge and substr stops at the end of head.
        xtest = head.substr(h + 7, e - h - 7);
        while (!xtest.empty() && xtest.front() == ' ') xtest.erase(0, 1);
      }
      const std::string body = method + "|" + xtest + "|" + req.substr(headEnd + 4);
      Send(c, "HTTP/1.1 200 OK\r\nX-Reply: yes\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\nConnection: close\r\n\r\n" + body);
    } else {
      Send(c, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    shutdown(c, SHUT_WR);
    close(c);
  }

  static std::string Lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  }

  bool Send(int c, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
      if (stop_) return false;
      pollfd p{c, POLLOUT, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      // May take only part of the data, so off advances by what went out. MSG_NOSIGNAL turns a
      // departed client into an error return, where SIGPIPE would by default end the process.
      const ssize_t n = send(c, data.data() + off, data.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return false;
      off += static_cast<size_t>(n);
    }
    return true;
  }

  int listen_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> workers_;
};

}  // namespace bwtest
