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

namespace payment {

class NetClient {
 public:
  static constexpr float kTimeoutSeconds = 30.0f;

  // The device clock as Unix milliseconds.
  static int64_t LocalTimeSpan() { return Net::NetEnvelope::LocalTimeStampMill(); }

  // Posts `parameter` (members in insertion order) to url in the signed form envelope and
  // calls resp(success, answer). `authorization`, when not empty, is sent as the
  // "Authorization" header after the envelope's headers (the calls that open orders in the
  // signed-in player's name need it).
  template <class T>
  static void PostWithUrl(const std::string& url, const Net::Json& parameter,
                          std::function<void(bool, const T&)> resp,
                          const std::string& authorization = "") {
    Net::SignedForm form =
        Net::NetEnvelope::BuildSignedForm(parameter, Net::NetSettings::Current(), LocalTimeSpan);
    engine::Debug::Log("NetClient--- 请求接口:" + url + " \n 请求参数:" + form.json);
    engine::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = std::move(form.body);
    request.timeoutSeconds = kTimeoutSeconds;
    for (auto& h : form.headers)
      request.headers.emplace_back(std::move(h.first), std::move(h.second));
    if (!authorization.empty()) request.headers.emplace_back("Authorization", authorization);
    engine::Http::Send(
        std::move(request), [url, resp = std::move(resp)](const engine::HttpResponse& response) {
          std::string text;
          if (response.errorKind == engine::HttpError::None && response.status < 400) {
            text = response.body;
          } else {
            engine::Debug::Log("NetClient--- 收到接口:" + url + " \n 请求失败, code:" +
                               std::to_string(response.status) + ", error:" + response.error);
          }
          auto [ok, answer] = Net::NetDecoder::ReadApiAnswer<T>(url, text);
          if (resp) resp(ok, answer);
        });
  }
};

}  // namespace payment
