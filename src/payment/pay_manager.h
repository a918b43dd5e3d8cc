#pragma once
// PayManager: builds the payment configuration and payment link requests and posts them in
// the signed form envelope (NetClient::PostWithUrl) to the account client's endpoints.
// PayConfig holds the requests' fixed defaults. Main thread only; callbacks always run on
// the main thread and always receive a record (an empty one on failure).
#include <cstdint>
#include <functional>
#include <string>

#include "account/net/net_json.h"
#include "payment/net_client.h"
#include "payment/pay_records.h"

namespace payment {

// The fixed defaults of the configuration and link requests. Nothing changes them, except
// IP and the placeholder GUID, which are settings: read from settings/pay_config.json on
// first use (members "IP" and "PlaceholderUuid"), built-in values otherwise.
struct PayConfig {
  static inline const std::string type = "RECHARGE";
  static inline const std::string Platform = "approval";
  static constexpr int32_t ProductId = 495;
  static constexpr int32_t VersionCode = 1;
  static inline const std::string MediaSource = "approval";
  static inline const std::string Country = "US";
  static inline const std::string Currency = "USD";
  static inline const std::string Language = "en-US";
  static inline const std::string H5Theme = "approval_def";
  static inline const std::string DeviceId = "";
  static inline const std::string CreateTime = "1698740928";
  static inline const std::string Role = "PRIVATE";
  static inline const std::string Birthday = "1980-12-23";
  static inline const std::string UserAgent = "postman";

  // The IPv4 address in dotted text sent in "connection_info".
  static const std::string& IP();
  static void SetIP(const std::string& ip);
  // The placeholder in GUID layout (36 characters) sent as "uuid" and "idfa".
  static const std::string& PlaceholderUuid();
  static void SetPlaceholderUuid(const std::string& uuid);
  // Read the settings again on next use (tests).
  static void ResetSettings();
};

class PayManager {
 public:
  using ConfigCallback = std::function<void(bool, const PayConfigResp&)>;
  using LinkCallback = std::function<void(bool, const PayLinkResp&)>;
  // The same with the reason of a failure (the purchase dialogs tell a lost network apart).
  using ConfigCallbackWithFailure =
      std::function<void(bool, const PayConfigResp&, NetClient::Failure)>;
  using LinkCallbackWithFailure = std::function<void(bool, const PayLinkResp&, NetClient::Failure)>;

  // Posts GetDic to the configuration endpoint; the callback gets (success, answer).
  static void GetPayConfig(ConfigCallback callback);
  static void GetPayConfig(ConfigCallbackWithFailure callback);
  // The configuration request's dictionary, members in the order the service reads them.
  static Net::Json GetDic();
  // Posts the link request for a chosen method; the callback gets (success, answer).
  static void GetPayLink(const PaymentComponentData& paymentComponentData,
                         const std::string& amount, const std::string& type,
                         const std::string& channelName, const PayConfigResp& resp,
                         LinkCallback callback);
  static void GetPayLink(const PaymentComponentData& paymentComponentData,
                         const std::string& amount, const std::string& type,
                         const std::string& channelName, const PayConfigResp& resp,
                         LinkCallbackWithFailure callback);
  // The link request's dictionary (what GetPayLink posts).
  static Net::Json GetLinkDic(const PaymentComponentData& paymentComponentData,
                              const std::string& amount, const std::string& type,
                              const std::string& channelName, const PayConfigResp& resp);
};

}  // namespace payment
