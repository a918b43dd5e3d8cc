#pragma once
// The seam between the envelopes and a transport. The game's HTTP layer implements it for
// the account and payment senders; tests implement it inside one class's unit tests.
#include <functional>
#include <optional>
#include <string>

#include "account/net/envelope.h"

namespace Net {

struct NetPost {
  std::string url;
  std::string body;
  Headers headers;
  int timeoutSeconds = 15;
};

struct NetAnswer {
  bool connected = false;  // false: no connection, time-out or another transport error
  int status = 0;          // HTTP status
  std::string body;
  std::string error;
};

class INetSender {
 public:
  virtual ~INetSender() = default;
  // Completion runs on the caller's main thread.
  virtual void Post(const NetPost& post, std::function<void(const NetAnswer&)> done) = 0;
};

// The answer bytes of a completed request: the body only when the request completed and
// the status is below 400; an error status's body is not read.
inline std::optional<std::string> AnswerBytes(const NetAnswer& answer) {
  if (!answer.connected || answer.status >= 400) return std::nullopt;
  return answer.body;
}

}  // namespace Net
