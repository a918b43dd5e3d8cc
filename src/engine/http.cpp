/*
 * Tracks HTTP requests from Send to their callback, on top of a replaceable backend. Send files
 * the callback under a new id and either starts the transfer or queues an early failure; Update
 * gathers both kinds of result and runs the callbacks. The map of active requests decides what is
 * still wanted: a result whose id is no longer there is dropped. All of it shares one state object
 * without locking.
 */
#include "engine/http.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/log.h"

namespace engine {

namespace {

struct HttpState {
  std::unique_ptr<HttpBackend> backend;
  bool backendTried = false;
  HttpRequestId nextId = 1;
  std::map<HttpRequestId, HttpCallback> active;
  // Requests that failed before reaching the backend; reported on the next Update.
  std::vector<std::pair<HttpRequestId, HttpResponse>> early;
};

HttpState& TheHttpState() {
  static HttpState state;
  return state;
}

// The size check comes first because std::equal reads as many characters from b as a has. The
// casts matter because tolower is undefined for negative char values other than EOF.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

HttpResponse Failure(HttpError kind, std::string why) {
  HttpResponse r;
  r.errorKind = kind;
  r.error = std::move(why);
  return r;
}

// Creation is tried once; after a failure this keeps returning null without logging again, until
// Reset clears backendTried.
HttpBackend* Backend() {
  HttpState& s = TheHttpState();
  if (!s.backend && !s.backendTried) {
    s.backendTried = true;
    std::string error;
    s.backend = CreateCurlHttpBackend(error);
    if (!s.backend) Debug::LogError("HTTP is unavailable: " + error);
  }
  return s.backend.get();
}

}  // namespace

std::string_view HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "none";
    case HttpError::BadRequest: return "bad request";
    case HttpError::Unreachable: return "unreachable";
    case HttpError::TimedOut: return "timed out";
    case HttpError::TooLarge: return "body too large";
    case HttpError::Truncated: return "truncated";
    case HttpError::Failed: return "failed";
  }
  // Reached just for a value outside the enumerators.
  return "failed";
}

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (EqualsNoCase(key, name)) return value;
  return std::nullopt;
}

HttpRequestId Http::Send(HttpRequest request, HttpCallback callback) {
  HttpState& s = TheHttpState();
  const HttpRequestId id = s.nextId++;
  // Registered before anything can fail, so refused requests also find their callback in Update.
  // The method comparison below is case-sensitive: "get" is refused.
  s.active.emplace(id, std::move(callback));
  static constexpr std::string_view kMethods[] = {"GET", "POST", "PUT", "DELETE", "HEAD"};
  const bool methodOk = std::find(std::begin(kMethods), std::end(kMethods), request.method) !=
                        std::end(kMethods);
  const bool schemeOk = request.url.starts_with("http://") || request.url.starts_with("https://");
  if (!methodOk || !schemeOk) {
    s.early.emplace_back(id, Failure(HttpError::BadRequest,
                                     !methodOk ? "unsupported method " + request.method
                                               : "not an http(s) address: " + request.url));
    return id;
  }
  HttpBackend* backend = Backend();
  if (!backend) {
    s.early.emplace_back(id, Failure(HttpError::Failed, "HTTP is unavailable"));
    return id;
  }
  backend->Start(id, request);
  return id;
}

HttpRequestId Http::Get(std::string url, float timeoutSeconds, HttpCallback callback) {
  HttpRequest request;
  request.url = std::move(url);
  request.timeoutSeconds = timeoutSeconds;
  return Send(std::move(request), std::move(callback));
}

void Http::Cancel(HttpRequestId id) {
  HttpState& s = TheHttpState();
  // An id that has completed, was cancelled or never existed ends here, which makes repeated
  // cancelling harmless.
  if (s.active.erase(id) == 0) return;
  std::erase_if(s.early, [&](const auto& e) { return e.first == id; });
  if (s.backend) s.backend->Cancel(id);
}

void Http::Update() {
  HttpState& s = TheHttpState();
  // Each queued early failure has an entry in active, so an empty map means there is nothing to
  // report.
  if (s.active.empty()) return;
  std::vector<std::pair<HttpRequestId, HttpResponse>> finished = std::move(s.early);
  // A moved-from vector has unspecified contents, so it's emptied explicitly. Failures queued by
  // callbacks below then wait for the next Update.
  s.early.clear();
  if (s.backend)
    s.backend->Poll([&](HttpRequestId id, HttpResponse r) { finished.emplace_back(id, std::move(r)); });
  // Callbacks may start or cancel requests; each finished one is taken out before it runs.
  for (auto& [id, response] : finished) {
    auto it = s.active.find(id);
    if (it == s.active.end()) continue;  // cancelled meanwhile
    // Moved out and erased first, so the callback can change the map freely, and ActiveCount no
    // longer includes this request.
    HttpCallback callback = std::move(it->second);
    s.active.erase(it);
    if (callback) callback(response);
  }
}

size_t Http::ActiveCount() { return TheHttpState().active.size(); }

void Http::SetBackend(std::unique_ptr<HttpBackend> backend) {
  Reset();
  TheHttpState().backend = std::move(backend);
  // Marks creation as tried, so passing null leaves HTTP unavailable instead of bringing up the
  // default backend.
  TheHttpState().backendTried = true;
}

// Callbacks are dropped without running. nextId is kept, so an id from before the reset can't
// match a later request.
void Http::Reset() {
  HttpState& s = TheHttpState();
  s.active.clear();
  s.early.clear();
  s.backend.reset();
  s.backendTried = false;
}

}  // namespace engine
