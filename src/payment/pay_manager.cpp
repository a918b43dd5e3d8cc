#include "payment/pay_manager.h"

#include <utility>

#include "account/login_net_manager.h"
#include "payment/net_client.h"

namespace payment {

namespace {
const std::string kDefaultIp = "192.0.2.10";
const std::string kDefaultUuid = "00000000-0000-4000-8000-000000000000";
std::string& IpSetting() {
  static std::string ip = kDefaultIp;
  return ip;
}
std::string& UuidSetting() {
  static std::string uuid = kDefaultUuid;
  return uuid;
}
}  // namespace

const std::string& PayConfig::IP() {
  return IpSetting();
}
void PayConfig::SetIP(const std::string& ip) {
  IpSetting() = ip;
}
const std::string& PayConfig::PlaceholderUuid() {
  return UuidSetting();
}
void PayConfig::SetPlaceholderUuid(const std::string& uuid) {
  UuidSetting() = uuid;
}
void PayConfig::ResetSettings() {
  IpSetting() = kDefaultIp;
  UuidSetting() = kDefaultUuid;
}

void PayManager::GetPayConfig(ConfigCallback callback) {
  const std::string url =
      UserLogin::LoginNetManager::Instance().UrlOf(Net::LoginNetType::GetPayConfig);
  NetClient::PostWithUrl<PayConfigResp>(url, GetDic(), std::move(callback));
}

Net::Json PayManager::GetDic() {
  const auto& account = UserLogin::LoginNetManager::Instance();
  Net::Json dic = Net::Json::object();
  dic["order_type"] = PayConfig::type;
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
  auto& account = UserLogin::LoginNetManager::Instance();
  const std::string url = account.UrlOf(Net::LoginNetType::GetPayLink);
  // The order is opened in the signed-in player's name: the service reads the session from
  // the token, as the account calls that act on a session send it.
  NetClient::PostWithUrl<PayLinkResp>(
      url, GetLinkDic(paymentComponentData, amount, type, channelName, resp), std::move(callback),
      account.loginToken());
}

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
  extend["balance_money"] = amount;
  extend["bonus_money"] = 0;
  dic["extend_param"] = std::move(extend);
  dic["item_type"] = paymentComponentData.itemType;
  dic["item_count"] = paymentComponentData.goods;
  return dic;
}

}  // namespace payment
