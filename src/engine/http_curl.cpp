// The libcurl backend of Http: one multi handle, one easy handle per request, advanced by
// curl_multi_perform (which never waits) once per frame. Name resolution runs on libcurl's own
// resolver thread, so a slow or missing DNS answer does not stall the frame either.
#include <curl/curl.h>

#include <map>
#include <memory>
#include <string>

#include "engine/http.h"

namespace engine {

namespace {

class CurlGlobal {
 public:
  CurlGlobal() : ok(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
  ~CurlGlobal() {
    if (ok) curl_global_cleanup();
  }
  const bool ok;
};

// State of one request. libcurl holds raw pointers to it (write data, header data, private
// pointer), so it lives on the heap and must keep its address until its easy handle has left the
// multi handle.
struct Transfer {
  HttpRequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string body;          // request body; must outlive the transfer
  size_t maxBodyBytes = 0;
  bool tooLarge = false;
  HttpResponse response;

  // The easy handle must be off the multi handle by now; Poll, Cancel and the backend's destructor
  // remove it first.
  ~Transfer() {
    if (headerList) curl_slist_free_all(headerList);
    if (easy) curl_easy_cleanup(easy);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Tested before appending, so the stored body does not grow past the limit: with a limit of 1000
  // and 900 bytes held, a chunk of 100 is kept and one of 101 ends the transfer.
  if (t->response.body.size() + n > t->maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // makes libcurl stop with a write error
  }
  t->response.body.append(data, n);
  return n;
}

std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

// libcurl passes one header line per call, not null-terminated, hence the view built from the
// length. Lines without a colon, such as the blank one that ends the headers, are skipped.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  const std::string_view line(data, n);
  // A new status line starts a new response (a redirect or a 100 Continue): keep only the last.
  if (line.starts_with("HTTP/")) {
    t->response.headers.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    // Only the first colon divides name from value, so "Host: a:80" becomes "Host" and "a:80".
    // Repeated names stay separate entries.
    t->response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return n;
}

// CURLE_WRITE_ERROR, which OnBody provokes on an oversized body, would land in Failed here; Poll
// therefore looks at tooLarge first.
HttpError Classify(CURLcode code) {
  switch (code) {
    case CURLE_OK: return HttpError::None;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::BadRequest;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::Unreachable;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::TimedOut;
    case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return HttpError::Truncated;
    default: return HttpError::Failed;
  }
}

// Running requests sit in transfers_, those that could not begin in failed_; either way the
// outcome reaches the caller through Poll.
class CurlHttpBackend final : public HttpBackend {
 public:
  explicit CurlHttpBackend(CURLM* multi) : multi_(multi) {}
  // Easy handles leave the multi handle, are then cleaned up by clear(), and the multi handle goes
  // last, the order libcurl asks for. No callback is made for what was still running.
  ~CurlHttpBackend() override {
    for (auto& [id, t] : transfers_) curl_multi_remove_handle(multi_, t->easy);
    transfers_.clear();
    curl_multi_cleanup(multi_);
  }

  // Only sets the transfer up; a failure is queued for the next Poll instead of being returned.
  void Start(HttpRequestId id, const HttpRequest& request) override {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->easy = curl_easy_init();
    t->maxBodyBytes = request.maxBodyBytes;
    t->body = request.body;
    CURL* e = t->easy;
    if (!e) {
      Fail(std::move(t), HttpError::Failed, "the transfer could not be created");
      return;
    }
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // libcurl reads at most about a hundred buffers per transfer in one pump; with its default
    // 16 KiB buffer that bounds a frame's share of a big download to about 1.6 MB.
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // Refuses early when the server announces a larger size; OnBody covers bodies whose size is
    // not known beforehand.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    // Limits the whole transfer: 1.5 becomes 1500 ms. Zero or less leaves libcurl's default of no
    // overall limit.
    if (request.timeoutSeconds > 0)
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    if (request.method == "HEAD") {
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (request.method == "POST" || request.method == "PUT") {
      // PUT goes out as a POST with its verb replaced, so both take the body from memory. GET
      // needs no branch, being libcurl's default.
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      // libcurl does not copy this data, so it must point into the Transfer's own string, not into
      // the request.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
      if (request.method == "PUT") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
    } else if (request.method == "DELETE") {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
    }
    for (const auto& [name, value] : request.headers)
      t->headerList = curl_slist_append(t->headerList, (name + ": " + value).c_str());
    // libcurl would otherwise add "Expect: 100-continue" to larger bodies and wait for it.
    t->headerList = curl_slist_append(t->headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
      Fail(std::move(t), HttpError::Failed, "the transfer could not be started");
      return;
    }
    transfers_.emplace(id, std::move(t));
  }

  void Poll(const std::function<void(HttpRequestId, HttpResponse)>& done) override {
    for (auto& [id, response] : failed_) done(id, std::move(response));
    failed_.clear();
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      // Read before the handle is removed, because removal invalidates msg.
      const CURLcode code = msg->data.result;
      curl_multi_remove_handle(multi_, msg->easy_handle);
      auto it = transfers_.find(raw->id);
      std::unique_ptr<Transfer> t = std::move(it->second);
      // t keeps the Transfer, and with it the easy handle, alive for the status query and the
      // callback below.
      transfers_.erase(it);
      HttpResponse r = std::move(t->response);
      if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = static_cast<int32_t>(status);
        r.errorKind = HttpError::None;
        r.error.clear();
      } else {
        r.errorKind = t->tooLarge ? HttpError::TooLarge : Classify(code);
        r.error = t->tooLarge ? std::string("the body passed the limit of ") +
                                    std::to_string(t->maxBodyBytes) + " bytes"
                              : curl_easy_strerror(code);
        r.status = 0;
        r.body.clear();
      }
      done(t->id, std::move(r));
    }
  }

  // No callback follows for this id, whether it was running or waiting in failed_.
  void Cancel(HttpRequestId id) override {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) {
      std::erase_if(failed_, [&](const auto& f) { return f.first == id; });
      return;
    }
    curl_multi_remove_handle(multi_, it->second->easy);
    transfers_.erase(it);
  }

 private:
  // The Transfer is freed on return, which needs no removal first: its easy handle never joined
  // the multi handle.
  void Fail(std::unique_ptr<Transfer> t, HttpError kind, std::string why) {
    HttpResponse r;
    r.errorKind = kind;
    r.error = std::move(why);
    failed_.emplace_back(t->id, std::move(r));
  }

  CURLM* multi_;
  std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
  std::vector<std::pair<HttpRequestId, HttpResponse>> failed_;
};

}  // namespace

std::optional<int64_t> ParseHttpDate(std::string_view text) {
  // curl_getdate needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  if (copy.empty()) return std::nullopt;
  const time_t t = curl_getdate(copy.c_str(), nullptr);
  if (t == static_cast<time_t>(-1)) return std::nullopt;
  return static_cast<int64_t>(t);
}

std::unique_ptr<HttpBackend> CreateCurlHttpBackend(std::string& error) {
  // Set up once, on the first call; a failed start-up is remembered, so later calls return null
  // with the same error.
  static CurlGlobal global;
  if (!global.ok) {
    error = "libcurl could not be initialised";
    return nullptr;
  }
  CURLM* multi = curl_multi_init();
  if (!multi) {
    error = "libcurl's multi interface could not be created";
    return nullptr;
  }
  return std::make_unique<CurlHttpBackend>(multi);
}

}  // namespace engine
