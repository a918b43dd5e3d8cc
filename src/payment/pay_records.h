#pragma once
// The payment layer's records: the payment parameters of the configuration document
// (ParamConfigs), the answers of the configuration and link calls (PayConfigResp with its
// attributions and methods, PayLinkResp), the reward calls' requests and answers
// (PayNetPost..., PayNetGet..., PayNetReward) and what the web pay manager hands to the
// payment component dialog (PaymentComponentData).
//
// JSON names equal the member names. Each record is described twice: for the wire (the
// NET_RECORD functions: members absent from an answer keep their defaults, members of the
// wrong type make the record unreadable) and for the driver and the type descriptions
// (Describe, as every record of the game).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/net/login_net_records.h"
#include "account/net/net_json.h"
#include "engine/reflect.h"

namespace payment {

// The payment parameters ("util_getConfigJson"): base addresses of the services and of the
// direct payment page, its texts, and the live-system switch.
struct ParamConfigs {
  static constexpr std::string_view kRecordName = "ParamConfigs";
  std::string privacy_url;
  std::string refund_url;
  std::string mail;
  std::string h5_mail_name;
  std::string trems_url;
  std::string h5_url;
  std::string h5_source_url;
  std::string h5_tss_url;
  std::string h5_pay_channel;
  std::string h5_currency;  // "RUS" selects rouble pricing
  std::string pay_url;
  int32_t is_syn_release = 0;  // 1 marks the live payment system

  template <class B>
  static void Describe(B& b) {
    b.Field("privacy_url", &ParamConfigs::privacy_url);
    b.Field("refund_url", &ParamConfigs::refund_url);
    b.Field("mail", &ParamConfigs::mail);
    b.Field("h5_mail_name", &ParamConfigs::h5_mail_name);
    b.Field("trems_url", &ParamConfigs::trems_url);
    b.Field("h5_url", &ParamConfigs::h5_url);
    b.Field("h5_source_url", &ParamConfigs::h5_source_url);
    b.Field("h5_tss_url", &ParamConfigs::h5_tss_url);
    b.Field("h5_pay_channel", &ParamConfigs::h5_pay_channel);
    b.Field("h5_currency", &ParamConfigs::h5_currency);
    b.Field("pay_url", &ParamConfigs::pay_url);
    b.Field("is_syn_release", &ParamConfigs::is_syn_release);
  }
};

// Where a payment method's pictures come from.
struct InitializeKey {
  static constexpr std::string_view kRecordName = "InitializeKey";
  std::string h5_host;  // host that serves the method's pictures
  std::string host;

  template <class B>
  static void Describe(B& b) {
    b.Field("h5_host", &InitializeKey::h5_host);
    b.Field("host", &InitializeKey::host);
  }
};

// One payment method.
struct ChannelInfo {
  static constexpr std::string_view kRecordName = "ChannelInfo";
  std::string channel_code;  // the method's code, sent as "channel" of the link call
  int32_t channel_function = 0;
  InitializeKey initialize_key;
  int32_t attribution_code = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("channel_code", &ChannelInfo::channel_code);
    b.Field("channel_function", &ChannelInfo::channel_function);
    b.Field("initialize_key", &ChannelInfo::initialize_key);
    b.Field("attribution_code", &ChannelInfo::attribution_code);
  }
};

// A group of payment methods with its picture.
struct Attributions {
  static constexpr std::string_view kRecordName = "Attributions";
  int32_t attribution = 0;
  std::string icon;  // picture path, appended to a method's h5_host
  std::vector<ChannelInfo> channel_infos;
  std::string desc;
  int32_t sort = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("attribution", &Attributions::attribution);
    b.Field("icon", &Attributions::icon);
    b.Field("channel_infos", &Attributions::channel_infos);
    b.Field("desc", &Attributions::desc);
    b.Field("sort", &Attributions::sort);
  }
};

// The answer of the configuration call.
struct PayConfigResp {
  static constexpr std::string_view kRecordName = "PayConfigResp";
  std::string pay_list;
  std::string original_pay_list;
  std::string h5_version;
  std::vector<Attributions> attributions;
  std::string interface_version;

  template <class B>
  static void Describe(B& b) {
    b.Field("pay_list", &PayConfigResp::pay_list);
    b.Field("original_pay_list", &PayConfigResp::original_pay_list);
    b.Field("h5_version", &PayConfigResp::h5_version);
    b.Field("attributions", &PayConfigResp::attributions);
    b.Field("interface_version", &PayConfigResp::interface_version);
  }
};

// The answer of the link call.
struct PayLinkResp {
  static constexpr std::string_view kRecordName = "PayLinkResp";
  std::string ks;
  std::string link;  // the payment page address

  template <class B>
  static void Describe(B& b) {
    b.Field("ks", &PayLinkResp::ks);
    b.Field("link", &PayLinkResp::link);
  }
};

// One reward due: an order paid and not yet claimed.
struct PayNetReward {
  static constexpr std::string_view kRecordName = "PayNetReward";
  float amount = 0;
  int32_t itemType = 0;   // goods id to credit
  int32_t itemCount = 0;  // gold to credit
  std::string orderId;

  template <class B>
  static void Describe(B& b) {
    b.Field("amount", &PayNetReward::amount);
    b.Field("itemType", &PayNetReward::itemType);
    b.Field("itemCount", &PayNetReward::itemCount);
    b.Field("orderId", &PayNetReward::orderId);
  }
};

struct PayNetPostRewardList : Net::LoginNetRequestDataBase {
  static constexpr std::string_view kRecordName = "PayNetPostRewardList";
  std::string uuid;
  int32_t userId = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("uuid", &PayNetPostRewardList::uuid);
    b.Field("userId", &PayNetPostRewardList::userId);
  }
};

struct PayNetGetRewardList {
  static constexpr std::string_view kRecordName = "PayNetGetRewardList";
  std::vector<PayNetReward> rewards;

  template <class B>
  static void Describe(B& b) {
    b.Field("rewards", &PayNetGetRewardList::rewards);
  }
};

struct PayNetPostClaim : Net::LoginNetRequestDataBase {
  static constexpr std::string_view kRecordName = "PayNetPostClaim";
  std::vector<std::string> rewardOrderIds;
  int32_t userId = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("rewardOrderIds", &PayNetPostClaim::rewardOrderIds);
    b.Field("userId", &PayNetPostClaim::userId);
  }
};

struct PayNetGetClaim {
  static constexpr std::string_view kRecordName = "PayNetGetClaim";
  // Empty when the answer has no "claim_rewards" (which credits nothing).
  std::optional<std::vector<PayNetReward>> claim_rewards;
  float rewardTotal = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("claim_rewards", &PayNetGetClaim::claim_rewards);
    b.Field("rewardTotal", &PayNetGetClaim::rewardTotal);
  }
};

// What the web pay manager hands to the payment component dialog.
struct PaymentComponentData {
  static constexpr std::string_view kRecordName = "PaymentComponentData";
  int32_t id = 0;         // goods id (not filled by the purchase flow)
  int32_t itemType = 0;   // goods kind, sent as "item_type" of the link call
  std::string goodsIcon;  // UI resource of the goods picture
  int32_t goods = 0;      // gold count, sent as "item_count"
  double price = 0;       // not filled by the purchase flow
  std::string priceTxt;   // price text, shown and sent as "amount"
  PayConfigResp payList;  // the configuration answer

  template <class B>
  static void Describe(B& b) {
    b.Field("id", &PaymentComponentData::id);
    b.Field("itemType", &PaymentComponentData::itemType);
    b.Field("goodsIcon", &PaymentComponentData::goodsIcon);
    b.Field("goods", &PaymentComponentData::goods);
    b.Field("price", &PaymentComponentData::price);
    b.Field("priceTxt", &PaymentComponentData::priceTxt);
    b.Field("payList", &PaymentComponentData::payList);
  }
};

NET_RECORD(ParamConfigs, privacy_url, refund_url, mail, h5_mail_name, trems_url, h5_url,
           h5_source_url, h5_tss_url, h5_pay_channel, h5_currency, pay_url, is_syn_release)
NET_RECORD(InitializeKey, h5_host, host)
NET_RECORD(ChannelInfo, channel_code, channel_function, initialize_key, attribution_code)
NET_RECORD(Attributions, attribution, icon, channel_infos, desc, sort)
NET_RECORD(PayConfigResp, pay_list, original_pay_list, h5_version, attributions, interface_version)
NET_RECORD(PayLinkResp, ks, link)
NET_RECORD(PayNetReward, amount, itemType, itemCount, orderId)
NET_RECORD(PayNetPostRewardList, uuid, userId, basic)
NET_RECORD(PayNetGetRewardList, rewards)
NET_RECORD(PayNetPostClaim, rewardOrderIds, userId, basic)

// claim_rewards is optional on the wire: absent or null leaves it empty.
inline void to_json(Net::Json& j, const PayNetGetClaim& r) {
  j = Net::Json::object();
  if (r.claim_rewards) {
    j["claim_rewards"] = *r.claim_rewards;
  } else {
    j["claim_rewards"] = nullptr;
  }
  j["rewardTotal"] = r.rewardTotal;
}
inline void from_json(const Net::Json& j, PayNetGetClaim& r) {
  r = PayNetGetClaim{};
  if (!j.is_object()) throw Net::Json::type_error::create(302, "record is not an object", &j);
  if (const auto it = j.find("claim_rewards"); it != j.end() && !it->is_null())
    r.claim_rewards = it->get<std::vector<PayNetReward>>();
  Net::ReadMember(j, "rewardTotal", r.rewardTotal, 0.0f);
}

}  // namespace payment
