#pragma once
// NetClient: posts the signed form envelope (Net::NetEnvelope::BuildSignedForm) over the
// engine's HTTP and reads the API answer. Main thread only; the answer callback runs on the
// main thread in a later frame and always gets a record (an empty one on failure).
#include <functional>
#include <string>
#include <utility>

#include "account/net/envelope.h"
#include "account/net/net_decoder.h"
#include "account/net/net_settings.h"
#include "engine/http.h"
#include "engine/log.h"
#include "sdk/loom.h"

namespace payment {

class NetClient {
 public:
  static constexpr float kTimeoutSeconds = 30.0f;

  // The device clock as Unix milliseconds.
  static int64_t LocalTimeSpan() { return Net::NetEnvelope::LocalTimeStampMill(); }

  // Why a post answered false.
  enum class Failure {
    None,       // it succeeded
    Request,    // the request could not be built (a missing or broken key set); nothing was sent
    Transport,  // nothing usable came back: no connection, a time-out or an HTTP error status
    Answer,     // the service answered, but refused or with an answer that does not read
  };
  template <class T>
  using Resp = std::function<void(bool, const T&)>;
  template <class T>
  using RespWithFailure = std::function<void(bool, const T&, Failure)>;

  // Posts `parameter` (members in insertion order) to url in the signed form envelope and
  // calls resp(success, answer). `authorization`, when not empty, is sent as the
  // "Authorization" header after the envelope's headers (the calls that open orders in the
  // signed-in player's name need it).
  template <class T>
  static void PostWithUrl(const std::string& url, const Net::Json& parameter, Resp<T> resp,
                          const std::string& authorization = "") {
    PostWithUrl<T>(
        url, parameter,
        RespWithFailure<T>([resp = std::move(resp)](bool ok, const T& answer, Failure) {
          if (resp) resp(ok, answer);
        }),
        authorization);
  }

  // The same, telling the caller why a failed post failed. A request that cannot be built
  // is answered (false, empty, Request) in the next frame, like a request that failed on
  // the way, and the reason logged (never a key): the callers are UI handlers, which must
  // not see an exception, and they close what they opened for the call in the answer.
  template <class T>
  static void PostWithUrl(const std::string& url, const Net::Json& parameter,
                          RespWithFailure<T> resp, const std::string& authorization = "") {
    engine::HttpRequest request;
    try {
      Net::SignedForm form =
          Net::NetEnvelope::BuildSignedForm(parameter, Net::NetSettings::Current(), LocalTimeSpan);
      engine::Debug::Log("NetClient--- 请求接口:" + url + " \n 请求参数:" + form.json);
      request.method = "POST";
      request.url = url;
      request.body = std::move(form.body);
      request.timeoutSeconds = kTimeoutSeconds;
      for (auto& h : form.headers)
        request.headers.emplace_back(std::move(h.first), std::move(h.second));
      if (!authorization.empty()) request.headers.emplace_back("Authorization", authorization);
    } catch (const std::exception& e) {
      engine::Debug::LogError("NetClient: the request to " + url +
                              " could not be built and is not sent: " + e.what());
      AnswerLater([resp = std::move(resp)] {
        if (resp) resp(false, T{}, Failure::Request);
      });
      return;
    }
    engine::Http::Send(
        std::move(request), [url, resp = std::move(resp)](const engine::HttpResponse& response) {
          std::string text;
          const bool arrived = response.errorKind == engine::HttpError::None && response.status < 400;
          if (arrived) {
            text = response.body;
          } else {
            engine::Debug::Log("NetClient--- 收到接口:" + url + " \n 请求失败, code:" +
                               std::to_string(response.status) + ", error:" + response.error);
          }
          auto [ok, answer] = Net::NetDecoder::ReadApiAnswer<T>(url, text);
          const Failure why = ok ? Failure::None : arrived ? Failure::Answer : Failure::Transport;
          if (resp) resp(ok, answer, why);
        });
  }

 private:
  // Runs the answer at the main-thread queue's next run; at once when no world plays.
  static void AnswerLater(std::function<void()> answer) {
    if (sdk::Loom::Current()) {
      sdk::Loom::QueueOnMainThread(std::move(answer));
    } else {
      answer();
    }
  }
};

}  // namespace payment
