/*
 * Checks what the proxies answer when no real native SDK is behind the facade. Most tests go
 * through Sdk, which passes each key, number and text to the proxy chosen in Mgr; the comparison
 * of the empty and default proxies calls those objects directly. Ad commands play their events to
 * the registered actions before they return, so no queue is run here. The A/B switches come from a
 * replaceable JSON document, and page jumps, device header and settings come from configuration
 * documents whose shape is checked at the end.
 */
#include "sdk/bridge/fixed_android_proxy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/bridge/default_proxy.h"
#include "sdk/bridge/empty_proxy.h"
#include "sdk/bridge/mgr.h"
#include "sdk/bridge/sdk_const.h"
#include "sdk/bridge/sdk_settings.h"
#include "sdk/sdk.h"
#include "sdk_fixture.h"

namespace sdk_test {
namespace {

using sdk::Sdk;
using sdk::bridge::DefaultProxy;
using sdk::bridge::EmptyProxy;
using sdk::bridge::FixedAndroidProxy;
using sdk::bridge::Mgr;
using sdk::bridge::SdkAction;
using sdk::bridge::SdkConst;
using sdk::bridge::SdkSettings;

using FixedAndroidProxyTest = SdkFixture;

// The key constants are string views, and those do not convert to std::string by themselves.
std::string K(std::string_view k) { return std::string(k); }

// Every key of the command table through the facade, the dispatcher and the fixed proxy.
TEST_F(FixedAndroidProxyTest, EveryCommandKeyAnswersAsTheProxyTableSays) {
  struct BoolCase {
    std::string_view key;
    std::string str;
    bool expected;
  };
  // A boolean A/B value is not simply any nonzero number: lucky_gold_switch reads false here but
  // is 2 when asked as an int below. A missing switch reads false, as does an unknown key.
  const std::vector<BoolCase> isCases = {
      {SdkConst::SDK_READY, "", true},          {SdkConst::NETWORK_OK, "", true},
      {SdkConst::UPDATE_USER, "", false},       {SdkConst::IS_INSTALLED, "com.example", false},
      {SdkConst::HAS_AMAZON, "", false},        {SdkConst::CONFIG_BOOLEAN_VALUE, "k", false},
      {SdkConst::ALLOW_GAME_FUN, "", true},     {SdkConst::AB_BOOLEAN_VALUE, "fun_rate_switch", true},
      {SdkConst::AB_BOOLEAN_VALUE, "lucky_gold_switch", false},
      {SdkConst::AB_BOOLEAN_VALUE, "absent", false},
      {SdkConst::AB_HAS_INIT_NTP_TIME, "", true}, {SdkConst::AD_SHOW_AD, "{}", true},
      {SdkConst::AD_SHOW_OPEN_AD, "{}", true},  {SdkConst::AD_SHOW_REWARD_AD, "{}", true},
      {SdkConst::AD_SHOW_OR_LOAD_AD, "{}", true}, {SdkConst::AD_HAD_CACHE, "", true},
      {SdkConst::AD_NATIVE_AD_IS_FILL_VIEW, "", false}, {SdkConst::FS_CHECK, "", false},
      {"unknownKey", "", false},
  };
  for (const auto& c : isCases) {
    EXPECT_EQ(Sdk::Is(K(c.key), 0, c.str), c.expected) << c.key << " " << c.str;
  }

  const std::vector<std::string_view> jumpKeys = {
      SdkConst::FEEDBACK, SdkConst::SEND_EMAIL, SdkConst::MARKET, SdkConst::AMAZON,
      SdkConst::LAUNCH_APP, SdkConst::URL, "unknownKey"};
  // These jumps answer true even for an unknown key, so true does not mean that a page was opened;
  // opened must stay empty.
  for (auto key : jumpKeys) EXPECT_TRUE(Sdk::Jump(K(key), "x", 0)) << key;
  EXPECT_TRUE(opened.empty());

  struct IntCase {
    std::string_view key;
    std::string str;
    int32_t expected;
  };
  // -1 is the answer for a missing value of any kind here, so a caller cannot tell a real -1 from
  // no value.
  const std::vector<IntCase> intCases = {
      {SdkConst::NOTCH_SCREEN, "", -1},        {SdkConst::VERSION_CODE, "", -1},
      {SdkConst::CONFIG_INT_VALUE, "k", -1},   {SdkConst::AB_INT_VALUE, "lucky_gold_switch", 2},
      {SdkConst::AB_INT_VALUE, "absent", -1},  {"unknownKey", "", -1},
  };
  for (const auto& c : intCases) EXPECT_EQ(Sdk::GetInt(K(c.key), 0, c.str), c.expected) << c.key;

  struct StringCase {
    std::string_view key;
    std::string str;
    std::string expected;
  };
  // The header and configuration answers must match the built-in documents character for
  // character, so a change in spacing or key order fails here too.
  const std::vector<StringCase> stringCases = {
      {SdkConst::BUGLY_ID, "", ""},
      {SdkConst::MEDIA_SOURCE, "", ""},
      {SdkConst::MEDIA_SOURCE_AD_SET, "", ""},
      {SdkConst::SYS_LANGUAGE_CODE, "", "en"},
      {SdkConst::SYS_COUNTRY_CODE, "", "US"},
      {SdkConst::AB_NTP_COUNTRY_CODE, "", "US"},
      {SdkConst::APP_NAME, "", "Bramblewatch"},
      {SdkConst::EMAIL, "", "test@bramblewatch.invalid"},
      {SdkConst::HOST, "", "test.bramblewatch.invalid"},
      {SdkConst::GA_ID, "", ""},
      {SdkConst::PRODUCT_ID, "", ""},
      {SdkConst::VERSION_NAME, "", ""},
      {SdkConst::PACKAGE_NAME, "", ""},
      {SdkConst::PAY_LIST_CONFIG, "", ""},
      {SdkConst::CONFIG_STRING_VALUE, "k", ""},
      {SdkConst::AB_STRING_VALUE, "game_gold_switch", "1"},
      {SdkConst::AB_STRING_VALUE, "absent", ""},
      {SdkConst::TEST_CONFIG, "", R"({"adtest":false,"log":false,"testmode":false})"},
      {SdkConst::HEADER, "", SdkSettings::BuiltInHeader().dump()},
      {SdkConst::JSON_NAME, "", SdkSettings::BuiltInConfig().dump()},
      {"unknownKey", "", ""},
  };
  for (const auto& c : stringCases) {
    EXPECT_EQ(Sdk::GetString(K(c.key), 0, c.str), c.expected) << c.key;
  }

  EXPECT_EQ(Sdk::GetLong("unknownKey", 0, ""), -1);
  EXPECT_EQ(Sdk::GetFloat(K(SdkConst::AB_FLOAT_VALUE), 0, "absent"), -1.0f);
  // The same switches serve each numeric type; 2 has an exact float form, so a plain comparison is
  // enough.
  EXPECT_EQ(Sdk::GetFloat(K(SdkConst::AB_FLOAT_VALUE), 0, "audit_mode_switch"), 2.0f);
  EXPECT_EQ(Sdk::GetFloat("unknownKey", 0, ""), -1.0f);
  EXPECT_EQ(Sdk::GetDouble(K(SdkConst::CONFIG_DOUBLE_VALUE), 0, "k"), -1.0);
  EXPECT_FALSE(Sdk::GetObject("anything", 0, "").has_value());

  // Keys that are declared but never sent, and set-only keys, answer the no-answer values.
  for (auto key : {SdkConst::FS_INIT, SdkConst::FS_CHECK, SdkConst::FS_ENTER,
                   SdkConst::FS_APP_LANGUAGE_CODE, SdkConst::FS_SHARE_APP_SWITCH,
                   SdkConst::FS_APP_CURRENCY, SdkConst::FS_SET_MAIN_GAME_AND_BASE_WITHDRAW_THRESHOLD,
                   SdkConst::FS_SET_FISSION_GAME_WITH_IDS, SdkConst::FS_SET_FISSION_LISTENER,
                   SdkConst::URL, SdkConst::HAS_AMAZON, SdkConst::GAME, SdkConst::TEST_MODE,
                   SdkConst::TESSEL_LOG, SdkConst::PRINT_LOG, SdkConst::COPY_TEXT_TO_CLIPBOARD,
                   SdkConst::AB_ON_SUCCESS, SdkConst::AD_ON_AD_SHOW, SdkConst::TRACK}) {
    // A key has meaning only for the operation that uses it. URL is accepted by Jump above, yet
    // through Is and the getters it gives the same nothing as an unused key.
    EXPECT_FALSE(Sdk::Is(K(key), 0, "")) << key;
    EXPECT_EQ(Sdk::GetInt(K(key), 0, ""), SdkConst::DEFAULT_INT) << key;
    EXPECT_EQ(Sdk::GetString(K(key), 0, ""), SdkConst::DEFAULT_STRING) << key;
    EXPECT_EQ(Sdk::GetLong(K(key), 0, ""), SdkConst::DEFAULT_LONG) << key;
    EXPECT_EQ(Sdk::GetFloat(K(key), 0, ""), SdkConst::DEFAULT_FLOAT) << key;
    EXPECT_EQ(Sdk::GetDouble(K(key), 0, ""), SdkConst::DEFAULT_DOUBLE) << key;
    EXPECT_FALSE(Sdk::GetObject(K(key), 0, "").has_value()) << key;
  }

  // Notifications and settings have no effect and no answer.
  for (auto key : {SdkConst::GAME_INIT, SdkConst::GAME_ENTER, SdkConst::TRACK}) {
    // There is no result to compare: the loop passes as long as none of the calls throws.
    Sdk::On(K(key), 0, "");
    Sdk::Do(K(key), 0, false, "");
    Sdk::Set(K(key), 0, false, "", {});
  }
}

TEST_F(FixedAndroidProxyTest, NetworkTimeIsTheDeviceClockInMilliseconds) {
  using namespace std::chrono;
  const int64_t before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const int64_t t = Sdk::GetLong(K(SdkConst::AB_NTP_TIME), 0, "");
  const int64_t after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // The bounds are inclusive because all three readings can fall within the same millisecond. The
  // answer is checked against two readings around it, as the exact value cannot be known.
  EXPECT_GE(t, before);
  EXPECT_LE(t, after);
}

TEST_F(FixedAndroidProxyTest, AdsArePlayedAtOnceToEveryListenerInTurnAndCounted) {
  std::vector<std::string> heard;
  auto listener = [&heard](const char* who) {
    // Keeps only the pointer to the name, which is enough because callers pass string literals.
    // The heard list is held by reference and must outlive the registered actions' last call.
    return SdkAction::OnAction([&heard, who](const std::string& k, int32_t i, const std::string& s) {
      heard.push_back(std::string(who) + ":" + k + ":" + std::to_string(i) + ":" + s);
    });
  };
  Sdk::addAction(listener("a"));
  Sdk::addAction(listener("b"));

  EXPECT_TRUE(Sdk::Is(K(SdkConst::AD_SHOW_REWARD_AD), 7, "{}"));
  // The whole sequence goes to a before b hears its first event, so listeners are served one after
  // another and not event by event.
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "a:ad_onAdShow:7:", "a:ad_onAdVideoStarted:7:", "a:ad_onAdVideoComplete:7:",
                       "a:ad_onAdRewardVerify:7:", "a:ad_onAdClosed:7:", "b:ad_onAdShow:7:",
                       "b:ad_onAdVideoStarted:7:", "b:ad_onAdVideoComplete:7:",
                       "b:ad_onAdRewardVerify:7:", "b:ad_onAdClosed:7:"}));
  heard.clear();
  Sdk::Do(K(SdkConst::AD_LOAD_2_SHOW_REWARD), 8, false, "{}");
  // Load-and-show plays the same five events as a show, to two listeners.
  EXPECT_EQ(heard.size(), 10u);
  heard.clear();
  EXPECT_TRUE(Sdk::Is(K(SdkConst::AD_SHOW_OR_LOAD_AD), 3, "{}"));
  EXPECT_TRUE(Sdk::Is(K(SdkConst::AD_SHOW_OR_LOAD_AD), 3, "{}"));
  // Two identical calls play two full rounds; the second is not merged with the first or dropped.
  EXPECT_EQ(heard, (std::vector<std::string>{"a:ad_onAdShow:3:", "a:ad_onAdClosed:3:",
                                             "b:ad_onAdShow:3:", "b:ad_onAdClosed:3:",
                                             "a:ad_onAdShow:3:", "a:ad_onAdClosed:3:",
                                             "b:ad_onAdShow:3:", "b:ad_onAdClosed:3:"}));
  heard.clear();
  EXPECT_TRUE(Sdk::Is(K(SdkConst::AD_SHOW_AD), 4, "{}"));
  EXPECT_TRUE(Sdk::Is(K(SdkConst::AD_SHOW_OPEN_AD), 4, "{}"));
  // Two calls, each with a show and a close, to two listeners make 8.
  EXPECT_EQ(heard.size(), 8u);
  // Four shows without a reward were played above, yet the count is 2, so only some of those keys
  // add to it. It counts shows, not events or listeners.
  EXPECT_EQ(Sdk::GetInt(K(SdkConst::AD_FULL_AD_TIMES), 0, ""), 2);
  // The direct show and the load-and-show each add one.
  EXPECT_EQ(Sdk::GetInt(K(SdkConst::AD_REWARD_AD_TIMES), 0, ""), 2);
}

TEST_F(FixedAndroidProxyTest, TheSwitchesCanBeReplaced) {
  // Each call puts in a whole new document, so switches left out of the next one are gone and do
  // not keep their former value.
  FixedAndroidProxy::SetTestJson({{"lucky_gold_switch", 0}, {"game_gold_switch", 0},
                                  {"value_state", 1}});
  EXPECT_TRUE(Sdk::Is(K(SdkConst::ALLOW_GAME_FUN), 0, ""));
  FixedAndroidProxy::SetTestJson({{"lucky_gold_switch", 2}, {"game_gold_switch", 0}});
  EXPECT_FALSE(Sdk::Is(K(SdkConst::ALLOW_GAME_FUN), 0, ""));
  // The integer 1 under zs_k is enough without any of the other switches.
  FixedAndroidProxy::SetTestJson({{"zs_k", 1}});
  EXPECT_TRUE(Sdk::Is(K(SdkConst::ALLOW_GAME_FUN), 0, ""));
  FixedAndroidProxy::SetTestJson({{"zs_k", "1"}});  // a text is not the integer 1
  EXPECT_FALSE(Sdk::Is(K(SdkConst::ALLOW_GAME_FUN), 0, ""));
  // The same text that fails as a switch can still be read as a string, so the type matters only
  // to the check for the integer.
  EXPECT_EQ(Sdk::GetString(K(SdkConst::AB_STRING_VALUE), 0, "zs_k"), "1");
}

TEST_F(FixedAndroidProxyTest, ThePagesAreNamedByTheConfigurationDocumentReadOnce) {
  RecordingProxy& proxy = UseRecordingProxy();
  EXPECT_TRUE(Sdk::Jump2PrivacyCenter(""));
  // Counted before the other jumps, which shows that the first one does the reading and that the
  // document is not read earlier or put off.
  const auto readsAfterFirst = std::count(proxy.calls.begin(), proxy.calls.end(),
                                          "GetString|util_getConfigJson|0|");
  EXPECT_EQ(readsAfterFirst, 1);
  // The text passed in does not choose the page; the address comes from the document.
  EXPECT_TRUE(Sdk::Jump2PrivacyCenter("ignored"));
  EXPECT_TRUE(Sdk::Jump2TermsUse(""));
  // Still 1 after a jump to the other page: both addresses come from the one reading.
  EXPECT_EQ(std::count(proxy.calls.begin(), proxy.calls.end(), "GetString|util_getConfigJson|0|"),
            1);
  EXPECT_EQ(opened, (std::vector<std::string>{"http://127.0.0.1:8480/legal/privacy.html",
                                              "http://127.0.0.1:8480/legal/privacy.html",
                                              "http://127.0.0.1:8480/legal/terms.html"}));
}

// A proxy whose configuration document names no pages.
class NoPagesProxy : public FixedAndroidProxy {
 protected:
  // Valid JSON, so the jump gets past parsing and fails on the fields: one address is a number
  // instead of text and the other is absent.
  std::string ConfigJson() const override { return "{\"privacy_url\": 5}"; }
};

TEST_F(FixedAndroidProxyTest, APageJumpWithoutAReadableDocumentOpensNothingAndSaysSo) {
  // Mgr takes over the proxy, so the facade calls below reach this one.
  Mgr::ResetForTests(std::make_unique<NoPagesProxy>());
  EXPECT_FALSE(Sdk::Jump2TermsUse(""));
  EXPECT_TRUE(opened.empty());
  // The text is compared as it stands, including the key spelled "trems_url".
  EXPECT_TRUE(log.Contains("FixedAndroidProxy.Jump(termsUse): the configuration document has no "
                           "readable \"privacy_url\" and \"trems_url\"; nothing opened"))
      << Logged();
}

TEST_F(FixedAndroidProxyTest, TheEmptyAndDefaultProxiesDifferWhereTheyShould) {
  auto empty = EmptyProxy::Create();
  auto def = DefaultProxy::Create();
  int events = 0;
  SdkAction::OnAction count = [&events](const std::string&, int32_t, const std::string&) {
    ++events;
  };
  // Only the empty proxy gets the counter, so events played by the default one do not change the
  // total.
  empty->addAction(count);
  EXPECT_FALSE(empty->Is(K(SdkConst::AD_SHOW_OR_LOAD_AD), 1, ""));
  // A false answer does not mean that nothing happened: the show and close were played and the
  // show counted.
  EXPECT_EQ(events, 2);  // played, then answered false
  EXPECT_EQ(empty->GetInt(K(SdkConst::AD_FULL_AD_TIMES), 0, ""), 1);
  EXPECT_TRUE(def->Is(K(SdkConst::AD_SHOW_OR_LOAD_AD), 1, ""));

  EXPECT_FALSE(empty->Is(K(SdkConst::ALLOW_GAME_FUN), 0, ""));
  EXPECT_TRUE(def->Is(K(SdkConst::ALLOW_GAME_FUN), 0, ""));
  EXPECT_FALSE(empty->Is(K(SdkConst::AB_BOOLEAN_VALUE), 0, "fun_rate_switch"));
  EXPECT_TRUE(def->Is(K(SdkConst::AB_BOOLEAN_VALUE), 0, "fun_rate_switch"));
  EXPECT_EQ(empty->GetString(K(SdkConst::APP_NAME), 0, ""), "TesselGame");
  EXPECT_EQ(def->GetString(K(SdkConst::APP_NAME), 0, ""), "TesselGame");
  for (auto key : {SdkConst::GA_ID, SdkConst::HOST, SdkConst::HEADER, SdkConst::JSON_NAME}) {
    EXPECT_EQ(empty->GetString(K(key), 0, ""), "") << key;
  }
  EXPECT_EQ(def->GetString(K(SdkConst::HOST), 0, ""), "test.bramblewatch.invalid");
  // Both accept the page jumps with true but open nothing, unlike the fixed proxy, which opens the
  // page named in its document.
  EXPECT_TRUE(empty->Jump(K(SdkConst::PRIVACY_CENTER), "", 0));
  EXPECT_TRUE(def->Jump(K(SdkConst::TERMS_USE), "", 0));
  EXPECT_TRUE(opened.empty());

  const auto header = nlohmann::json::parse(def->GetString(K(SdkConst::HEADER), 0, ""));
  // The default proxy has its own documents: its product numbers differ from those of the fixed
  // proxy checked in the next test.
  EXPECT_EQ(header["product_id"], 210);
  const auto doc = nlohmann::json::parse(def->GetString(K(SdkConst::JSON_NAME), 0, ""));
  EXPECT_EQ(doc["productId"], 2559);
  EXPECT_EQ(doc["releaseProductId"], 2559);
  EXPECT_EQ(doc["h5_pay_channel"], "PP");
  // Asked with contains because operator[] on a const JSON object must not be used with a missing
  // key.
  EXPECT_FALSE(doc.contains("pay_url"));
  EXPECT_FALSE(doc.contains("is_syn_release"));
  EXPECT_NE(doc["refund_url"], "");
  for (const char* token : {"adjust_ad_imp20", "adjust_ad_imp25", "adjust_ad_imp30"}) {
    EXPECT_TRUE(doc["from_sdk"].contains(token)) << token;
  }
  const auto flags = nlohmann::json::parse(def->GetString(K(SdkConst::TEST_CONFIG), 0, ""));
  // Compared as parsed objects, so key order does not matter. All three flags are on here, while
  // the fixed proxy answers false for each.
  EXPECT_EQ(flags, nlohmann::json({{"log", true}, {"testmode", true}, {"adtest", true}}));
}

TEST_F(FixedAndroidProxyTest, TheDocumentsHaveTheirFixedShape) {
  const auto& doc = SdkSettings::ConfigDocument();
  // The document exists twice, as a settings file and as a built-in copy, and the two must be
  // changed together.
  EXPECT_EQ(doc, SdkSettings::BuiltInConfig()) << "content/settings/sdk_config.json drifted";
  EXPECT_EQ(doc["productId"], 495);
  EXPECT_EQ(doc["h5_pay_channel"], "GW_771_FDC_D");
  EXPECT_EQ(doc["h5_mail_name"], "Bramblewatch");
  EXPECT_EQ(doc["is_syn_release"], 1);
  EXPECT_TRUE(doc["h5_url"].get<std::string>().ends_with("#/"));
  EXPECT_TRUE(doc["pay_url"].get<std::string>().ends_with("/"));
  // Only the lengths of this and the next two values are checked, so replacing one by another of
  // the same length passes.
  EXPECT_EQ(doc["from_sdk"]["adjust_app_token"].get<std::string>().size(), 12u);
  EXPECT_EQ(doc["nat_3_reward"].get<std::string>().size(), 32u);
  EXPECT_EQ(doc["bugly_id"].get<std::string>().size(), 10u);

  const auto& header = SdkSettings::DeviceHeader();
  // The header is kept in two copies under the same rule.
  EXPECT_EQ(header, SdkSettings::BuiltInHeader()) << "content/settings/sdk_header.json drifted";
  std::vector<std::string> order;
  for (const auto& [name, value] : header.items()) order.push_back(name);
  // The order is part of the contract and is not alphabetical. The header therefore needs a JSON
  // type that keeps insertion order; a plain nlohmann::json would sort the names and put adgroup
  // first.
  EXPECT_EQ(order, (std::vector<std::string>{
                       "version_code", "media_source", "dpi", "imsi", "screen_height", "country",
                       "adset", "is_upgrade_user", "imei", "google_aid", "uuid", "os",
                       "version_name", "package_name", "screen_width", "android_id", "os_language",
                       "product_id", "stats_sdk_version", "net", "idfv", "adgroup", "os_version",
                       "phone_model", "install_days", "ab_test", "campaign"}));
  EXPECT_EQ(header["package_name"].get<std::string>().size(), 23u);
  // Both fields carry the same identifier, so a new value has to be set in both.
  EXPECT_EQ(header["uuid"], header["android_id"]);
  EXPECT_EQ(Sdk::GetHeader().find('\n'), std::string::npos);  // one line
}

}  // namespace
}  // namespace sdk_test
