#include "payment/pay_manager.h"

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

const std::string& PayConfig::IP() { return IpSetting(); }
void PayConfig::SetIP(const std::string& ip) { IpSetting() = ip; }
const std::string& PayConfig::PlaceholderUuid() { return UuidSetting(); }
void PayConfig::SetPlaceholderUuid(const std::string& uuid) { UuidSetting() = uuid; }
void PayConfig::ResetSettings() {
  IpSetting() = kDefaultIp;
  UuidSetting() = kDefaultUuid;
}

void PayManager::GetPayConfig(ConfigCallback callback) {
  if (callback) callback(false, PayConfigResp{});
}

Net::Json PayManager::GetDic() { return Net::Json::object(); }

void PayManager::GetPayLink(const PaymentComponentData&, const std::string&, const std::string&, const std::string&,
                            const PayConfigResp&, LinkCallback callback) {
  if (callback) callback(false, PayLinkResp{});
}

Net::Json PayManager::GetLinkDic(const PaymentComponentData&, const std::string&, const std::string&,
                                 const std::string&, const PayConfigResp&) {
  return Net::Json::object();
}

}  // namespace payment
