#pragma once
// The three request envelopes: plain (the record in a fixed JSON shell), signed form (AES
// under a fresh IV, the IV wrapped with RSA, an MD5 signature over the shared salt, posted
// as a URL-encoded form) and signed JSON (the same inside a JSON body).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "account/net/login_net_type.h"
#include "account/net/net_json.h"
#include "account/net/net_settings.h"

namespace Net {

inline constexpr const char* kEnvelopeVersion = "s0514";
inline constexpr int kProductId = 495;

struct EncryptionData {
  std::string strData;    // the body text to send
  std::string rsaEncKey;  // Base64 of the RSA-wrapped IV; "" for a plain envelope
  std::string sign;       // 32 upper-case hex digits; "" for a plain envelope
  std::string strStamp;   // the signed timestamp in decimal milliseconds; "" for a plain envelope
};

// The plain envelope's shell.
template <class T>
struct LoginNetRequestData {
  T requestData;
  std::string request_data;
  std::string sign;
  int64_t timestamp = 0;
};

// The signed JSON envelope's shell.
struct RequestData {
  std::string sign;
  int64_t timestamp = 0;
  Json requestData = "";
  std::string request_data;
};
NET_RECORD(RequestData, sign, timestamp, requestData, request_data)

using Headers = std::vector<std::pair<std::string, std::string>>;

// The signed form envelope ready to post.
struct SignedForm {
  std::string json;  // the parameters as sent (before encryption); for the request log only
  std::string enc;
  std::string rsa;
  std::string ts;
  std::string sign;
  std::string body;      // "request_data=" + the form-encoded enc
  Headers headers;       // content type first, then the s-encode headers and REQ_POST_ID
};

class NetEnvelope {
 public:
  using Clock = std::function<int64_t()>;  // Unix milliseconds

  // The device clock's current UTC time as Unix milliseconds.
  static int64_t LocalTimeStampMill();

  // Salt, ciphertext, salt, timestamp, salt, nothing between; MD5 in upper-case hex.
  static std::string Sign(const std::string& signKey, const std::string& enc, const std::string& stamp);

  // Plain envelope of a record: its "basic" becomes {"product_id": 495}.
  template <class T>
  static EncryptionData RequestDataToJson(T* record) {
    Json shell = Json::object();
    if (record) {
      record->basic = Json{{"product_id", kProductId}};
      shell["requestData"] = *record;
    } else {
      shell["requestData"] = nullptr;
    }
    shell["request_data"] = "";
    shell["sign"] = "";
    shell["timestamp"] = 0;
    return EncryptionData{shell.dump(), "", "", ""};
  }

  // Signed JSON envelope of a parameter dictionary; "basic" is added from basicDict when
  // the dictionary has none.
  static EncryptionData RequestDataToJson(Json dict, const Json& basicDict, const NetSettings& settings,
                                          const Clock& clock = LocalTimeStampMill);

  // Signed form envelope of a parameter dictionary.
  static SignedForm BuildSignedForm(const Json& parameter, const NetSettings& settings,
                                    const Clock& clock = LocalTimeStampMill);

  // The headers of a request sent with the engine's HTTP request: the content type, the
  // s-encode headers when the envelope is signed, and "Authorization" with the token (as
  // it is, no scheme) for the calls that act on a session.
  static Headers RequestHeaders(const EncryptionData& data, LoginNetType type, const std::string& loginToken);

  // The text of a request or answer for the log, the values of the named members masked.
  static std::string MaskForLog(const std::string& text, const std::vector<std::string>& members);
  // Request bodies hide "password", "newPassword" and the secure code ("captcha"); answers
  // hide "token".
  static std::string MaskRequestForLog(const std::string& text);
  static std::string MaskAnswerForLog(const std::string& text);
  // A query parameter that carries a secret: the login token ("ee", "token",
  // "access_token") or a payment page's key ("ks"); names compared without regard to case.
  static bool IsSecretUrlParameter(const std::string& name);
  // Text that may hold page addresses, for the log: the values of their secret parameters
  // (in a query or a fragment) become "***", everything else stays as it is.
  static std::string MaskUrlForLog(const std::string& text);

  static std::string FormEncode(const std::string& value);
};

}  // namespace Net
