/*
 * Supplies the stored documents behind the two simple proxies. Each proxy has its own switch set,
 * a mutable static that its SetTestJson overwrites, while the flags, the configuration document
 * and the header are built on first use and then stay constant. The getters return references into
 * these statics, so a held reference to the switches sees a later replacement.
 */
#include "sdk/bridge/default_proxy.h"
#include "sdk/bridge/empty_proxy.h"
#include "sdk/bridge/sdk_settings.h"

namespace sdk::bridge {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

json& EmptySwitches() {
  static json switches = {{"fun_rate_switch", 0},
                          {"lucky_gold_switch", 0},
                          {"audit_mode_switch", 0},
                          {"lucky_gift_switch", 0},
                          {"game_gold_switch", 0}};
  return switches;
}

json& DefaultSwitches() {
  static json switches = {{"fun_rate_switch", 1},
                          {"lucky_gold_switch", 2},
                          {"audit_mode_switch", 2},
                          {"lucky_gift_switch", 1},
                          {"game_gold_switch", 1}};
  return switches;
}

ordered_json MakeDefaultConfig() {
  ordered_json doc;
  for (const auto& [name, value] : SdkSettings::BuiltInConfig().items()) {
    // Readers of the finished document find neither of these two members.
    if (name == "pay_url" || name == "is_syn_release") continue;
    doc[name] = value;
  }
  // Set after the copy, so these values win over built-in members of the same name.
  doc["productId"] = 2559;
  doc["releaseProductId"] = 2559;
  // Indexing creates from_sdk if the copy has none; otherwise its other members stay.
  doc["from_sdk"]["adjust_ad_imp20"] = "q2w4e6";
  doc["from_sdk"]["adjust_ad_imp25"] = "u7i9o1";
  doc["from_sdk"]["adjust_ad_imp30"] = "z3x5c7";
  doc["refund_url"] = "http://127.0.0.1:8480/legal/refund.html";
  doc["h5_pay_channel"] = "PP";
  return doc;
}

}  // namespace

// Replaces the whole set: a switch missing from testJson is then absent, not 0.
void EmptyProxy::SetTestJson(json testJson) { EmptySwitches() = std::move(testJson); }
const json& EmptyProxy::GetTestJson() { return EmptySwitches(); }
const json& EmptyProxy::GetTestConfig() {
  static const json flags = {{"log", false}, {"testmode", false}, {"adtest", false}};
  return flags;
}

void DefaultProxy::SetTestJson(json testJson) { DefaultSwitches() = std::move(testJson); }
const json& DefaultProxy::GetTestJson() { return DefaultSwitches(); }
const json& DefaultProxy::GetTestConfig() {
  static const json flags = {{"log", true}, {"testmode", true}, {"adtest", true}};
  return flags;
}

const ordered_json& DefaultProxy::ConfigDocument() {
  static const ordered_json doc = MakeDefaultConfig();
  return doc;
}

const ordered_json& DefaultProxy::DeviceHeader() {
  static const ordered_json header = [] {
    // A copy, so the new product_id does not reach the built-in header.
    ordered_json h = SdkSettings::BuiltInHeader();
    h["product_id"] = 210;
    return h;
  }();
  return header;
}

}  // namespace sdk::bridge
