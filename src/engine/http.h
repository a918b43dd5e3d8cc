#pragma once
// HTTP for the whole client. A request is started with Http::Send and never blocks: the
// transfers run inside the backend, which the frame loop pumps once per frame (World::Tick
// calls Http::Update), and each request's completion callback runs on the main thread during a
// later pump, never inside Send. Every request ends exactly once: with a response, with an error
// (refused, unreachable, time-out, body too large, cut short) or, when cancelled, silently.
//
// The default backend is libcurl's multi interface (http_curl.cpp); it is created on the first
// request, so a process that never talks HTTP never starts it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";  // "GET", "POST", "PUT", "DELETE", "HEAD"
  std::string url;
  HttpHeaders headers;
  std::string body;            // sent for POST and PUT
  // Whole-transfer limit in seconds; 0 or less means none.
  float timeoutSeconds = 0;
  // A response body longer than this fails the request ("body too large").
  size_t maxBodyBytes = 64u << 20;
};

enum class HttpError {
  None,           // a response arrived (any status)
  BadRequest,     // the request itself was unusable (empty or malformed address, bad method)
  Unreachable,    // no connection: refused, host unknown, no route
  TimedOut,       // the time-out ran out
  TooLarge,       // the body passed maxBodyBytes
  Truncated,      // the connection ended before the announced body was complete
  Failed,         // any other transport failure
};

std::string_view HttpErrorName(HttpError error);

struct HttpResponse {
  HttpError errorKind = HttpError::Failed;
  std::string error;       // empty when a response arrived; else a one-line reason
  int32_t status = 0;      // HTTP status; 0 when no response arrived
  HttpHeaders headers;     // as received (the last response's, after redirects)
  std::string body;

  // A response arrived and its status is 2xx.
  bool Ok() const { return errorKind == HttpError::None && status >= 200 && status < 300; }
  // First header of that name, compared without regard to case.
  std::optional<std::string> Header(std::string_view name) const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;
using HttpRequestId = uint64_t;

// The transport under Http. Start takes a request and an id; Poll advances the transfers
// without blocking and reports finished ones through `done`; Cancel drops one silently.
class HttpBackend {
 public:
  virtual ~HttpBackend() = default;
  virtual void Start(HttpRequestId id, const HttpRequest& request) = 0;
  virtual void Poll(const std::function<void(HttpRequestId, HttpResponse)>& done) = 0;
  virtual void Cancel(HttpRequestId id) = 0;
};

// Unix seconds of an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT" and the older forms);
// nullopt for text that is not a date.
std::optional<int64_t> ParseHttpDate(std::string_view text);

// libcurl's multi interface; null (and the reason in error) when libcurl cannot start.
std::unique_ptr<HttpBackend> CreateCurlHttpBackend(std::string& error);

class Http {
 public:
  // Starts a request; callback (may be empty) runs on the main thread in a later Update.
  static HttpRequestId Send(HttpRequest request, HttpCallback callback);
  static HttpRequestId Get(std::string url, float timeoutSeconds, HttpCallback callback);
  // Drops a request that has not completed; its callback never runs.
  static void Cancel(HttpRequestId id);
  // Pumps the backend once and runs the callbacks of the requests that finished.
  static void Update();
  // Requests started and not yet completed or cancelled.
  static size_t ActiveCount();

  // Replaces the backend (tests); requests under way on the old one are cancelled silently.
  static void SetBackend(std::unique_ptr<HttpBackend> backend);
  // Cancels everything and drops the backend (tests, shutdown).
  static void Reset();
};

}  // namespace engine
