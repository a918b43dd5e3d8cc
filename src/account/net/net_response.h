#pragma once
// The answer records: the response record of account calls (LoginNetResponseData), the
// payment layer's (NetResponseData) and the API answer of the signed form (ApiResp).
#include <cstdint>
#include <optional>
#include <string>

#include "account/net/net_json.h"

namespace Net {

inline constexpr int kCodeSuccess = 200;
inline constexpr int kCodeNoAnswer = -1;

template <class T>
struct LoginNetResponseData {
  Json data = nullptr;           // the raw payload as parsed
  std::optional<T> dataObject;   // the payload decoded into T
  int32_t code = kCodeNoAnswer;
  std::string description;
  std::string message;
  int64_t timestamp = 0;
  int64_t goldCoin = 0;

  bool isSuccess() const { return code == kCodeSuccess; }
  bool isRejectLogin() const { return code == 1002501 || code == 1002502 || code == 1002503; }
  bool isForceLogin() const { return code == 1002203; }
  bool isEmailOrPwdError() const { return !isRejectLogin() && !isForceLogin() && !message.empty(); }
};

template <class T>
struct NetResponseData {
  Json data = nullptr;
  std::optional<T> dataObject;
  int32_t code = kCodeNoAnswer;
  std::string description;
  std::string message;
  int64_t timestamp = 0;

  bool isSuccess() const { return code == kCodeSuccess; }
};

struct ApiResp {
  std::string data;
  int64_t code = 0;
  std::string message;
  std::string description;
  int64_t timestamp = 0;
};
NET_RECORD(ApiResp, data, code, message, description, timestamp)

}  // namespace Net
