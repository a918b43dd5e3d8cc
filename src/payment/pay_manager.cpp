/*
 * Two requests to the account service are composed and posted here: first the payment
 * configuration, then the payment link, whose dictionary carries the lists and versions of the
 * configuration answer back to the service. Both take their endpoint and the player's id from the
 * LoginNetManager singleton at the moment of the call, so a change of account shows in the next
 * request. The forms whose callback has no failure reason wrap it and run the fuller form. Two of
 * the request values live in one settings slot, loaded on first access and shared by the getters,
 * the setters and the reset.
 */
#include "payment/pay_manager.h"

#include <utility>

#include "account/login_net_manager.h"
#include "engine/content.h"
#include "engine/log.h"
#include "payment/net_client.h"

namespace payment {

namespace {

// Built-in values of the two settings; settings/pay_config.json replaces them.
const std::string kDefaultIp = "192.0.2.10";
const std::string kDefaultUuid = "00000000-0000-4000-8000-000000000000";
constexpr std::string_view kPaySettingsName = "pay_config";

struct PaySettingsSlot {
  bool loaded = false;
  std::string ip = kDefaultIp;
  std::string uuid = kDefaultUuid;
};

// Reads the file on the first call and hands out the same slot afterwards. The setters go through
// here too, so the file is read before a set value is stored and cannot overwrite it later. There
// is no lock, hence the main thread rule.
PaySettingsSlot& PaySettings() {
  static PaySettingsSlot slot;
  if (!slot.loaded) {
    // Marked before the reading, so a file that is absent or throws is tried once and not again on
    // each access.
    slot.loaded = true;
    // A member that is missing or not text keeps its built-in value, with a warning.
    try {
      if (engine::Content::Exists("settings", kPaySettingsName)) {
        const auto& doc = engine::Content::Load("settings", kPaySettingsName);
        // find is called only on an object; for a document of another kind, such as an array, both
        // names end in the warning branch.
        const auto read = [&](const char* name, std::string& out) {
          const auto it = doc.is_object() ? doc.find(name) : doc.end();
          if (doc.is_object() && it != doc.end() && it->is_string()) {
            out = it->get<std::string>();
          } else {
            engine::Debug::LogWarning(engine::Content::DisplayPath("settings", kPaySettingsName) +
                                      ": " + name + " is not set; the built-in value stays");
          }
        };
        read("IP", slot.ip);
        read("PlaceholderUuid", slot.uuid);
      }
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("payment settings: ") + e.what());
    }
  }
  return slot;
}

}  // namespace

// The reference points into the shared slot, so a later SetIP or ResetSettings changes what the
// holder sees; copy the text to keep it.
const std::string& PayConfig::IP() {
  return PaySettings().ip;
}
void PayConfig::SetIP(const std::string& ip) {
  PaySettings().ip = ip;
}
const std::string& PayConfig::PlaceholderUuid() {
  return PaySettings().uuid;
}
void PayConfig::SetPlaceholderUuid(const std::string& uuid) {
  PaySettings().uuid = uuid;
}
// The fresh slot also has loaded at false, so values given to the setters are dropped and the next
// access reads the file again.
void PayConfig::ResetSettings() {
  PaySettings() = PaySettingsSlot{};
}

void PayManager::GetPayConfig(ConfigCallback callback) {
  GetPayConfig(ConfigCallbackWithFailure(
      [callback = std::move(callback)](bool ok, const PayConfigResp& resp, NetClient::Failure) {
        // An empty callback is tolerated here; the other overload hands its callback to
        // PostWithUrl as it is.
        if (callback) callback(ok, resp);
      }));
}

void PayManager::GetPayConfig(ConfigCallbackWithFailure callback) {
  const std::string url =
      UserLogin::LoginNetManager::Instance().UrlOf(Net::LoginNetType::GetPayConfig);
  NetClient::PostWithUrl<PayConfigResp>(url, GetDic(), std::move(callback));
}

Net::Json PayManager::GetDic() {
  const auto& account = UserLogin::LoginNetManager::Instance();
  Net::Json dic = Net::Json::object();
  dic["order_type"] = PayConfig::type;
  // Upper case here, while GetLinkDic sends PayConfig::Platform in lower case; the two requests do
  // not share this value.
  dic["platform"] = "APPROVAL";
  dic["user_id"] = account.loginId();
  dic["country"] = PayConfig::Country;
  dic["media_source"] = PayConfig::MediaSource;
  dic["version_code"] = PayConfig::VersionCode;
  dic["os_type"] = "";
  dic["email"] = account.account();
  dic["phone"] = "";
  dic["product_id"] = PayConfig::ProductId;
  dic["uuid"] = PayConfig::PlaceholderUuid();
  dic["idfa"] = PayConfig::PlaceholderUuid();
  return dic;
}

void PayManager::GetPayLink(const PaymentComponentData& paymentComponentData,
                            const std::string& amount, const std::string& type,
                            const std::string& channelName, const PayConfigResp& resp,
                            LinkCallback callback) {
  GetPayLink(paymentComponentData, amount, type, channelName, resp,
             LinkCallbackWithFailure(
                 [callback = std::move(callback)](bool ok, const PayLinkResp& answer,
                                                  NetClient::Failure) {
                   if (callback) callback(ok, answer);
                 }));
}

void PayManager::GetPayLink(const PaymentComponentData& paymentComponentData,
                            const std::string& amount, const std::string& type,
                            const std::string& channelName, const PayConfigResp& resp,
                            LinkCallbackWithFailure callback) {
  auto& account = UserLogin::LoginNetManager::Instance();
  const std::string url = account.UrlOf(Net::LoginNetType::GetPayLink);
  // The order is opened in the signed-in player's name: the service reads the session from
  // the token, as the account calls that act on a session send it.
  NetClient::PostWithUrl<PayLinkResp>(
      url, GetLinkDic(paymentComponentData, amount, type, channelName, resp), std::move(callback),
      account.loginToken());
}

// resp should come from a successful GetPayConfig: its lists and versions are copied as they are,
// so the empty record of a failed call would be posted too.
Net::Json PayManager::GetLinkDic(const PaymentComponentData& paymentComponentData,
                                 const std::string& amount, const std::string& type,
                                 const std::string& channelName, const PayConfigResp& resp) {
  const auto& account = UserLogin::LoginNetManager::Instance();
  Net::Json dic = Net::Json::object();
  dic["platform"] = PayConfig::Platform;
  dic["product_id"] = PayConfig::ProductId;
  dic["amount"] = amount;
  dic["order_type"] = type;
  dic["currency"] = PayConfig::Currency;
  dic["channel"] = channelName;
  dic["pay_list"] = resp.pay_list;
  dic["original_pay_list"] = resp.original_pay_list;
  dic["h5_version"] = resp.h5_version;
  dic["interface_version"] = resp.interface_version;
  Net::Json connection = Net::Json::object();
  connection["user_agent"] = PayConfig::UserAgent;
  connection["device_id"] = PayConfig::DeviceId;
  connection["iP"] = PayConfig::IP();
  connection["country"] = PayConfig::Country;
  connection["media_source"] = PayConfig::MediaSource;
  dic["connection_info"] = std::move(connection);
  Net::Json accountInfo = Net::Json::object();
  accountInfo["user_id"] = account.loginId();
  accountInfo["create_time"] = PayConfig::CreateTime;
  accountInfo["role"] = PayConfig::Role;
  accountInfo["birthday"] = PayConfig::Birthday;
  dic["account_info"] = std::move(accountInfo);
  Net::Json extend = Net::Json::object();
  extend["webpane"] = 1;
  extend["theme"] = PayConfig::H5Theme;
  extend["language"] = PayConfig::Language;
  // The same text as "amount" above; the two are filled from one argument so that they agree.
  extend["balance_money"] = amount;
  extend["bonus_money"] = 0;
  dic["extend_param"] = std::move(extend);
  dic["item_type"] = paymentComponentData.itemType;
  dic["item_count"] = paymentComponentData.goods;
  return dic;
}

}  // namespace payment
