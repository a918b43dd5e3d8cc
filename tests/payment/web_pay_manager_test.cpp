// WebPayManager without a service: the goods table, the payment parameters, prices in dollars
// and roubles, the direct payment page's address and log line, no-ads, refund, the waiting
// indicator, and WebPayUtil's helpers.
#include "payment/web_pay_manager.h"

#include "account/dialogs/login_ui_manager.h"
#include "account/dialogs/register_dialog.h"
#include "account/login_net_manager.h"
#include "engine/prefs_store.h"
#include "framework/util.h"
#include "payment/net_loading_dialog.h"
#include "payment/pay_manager.h"
#include "payment/web_pay_requesting.h"
#include "payment/web_pay_util.h"
#include "payment/web_pay_view_dialog.h"
#include "payment/web_view_carrier.h"
#include "payment_dialogs_fixture.h"
#include "sdk/bridge/sdk_settings.h"
#include "sdk/sdk_test.h"

namespace paydialogs_test {
namespace {

using payment::ParamConfigs;
using payment::WebPayManager;
using payment::WebPayUtil;

// The manager lives on an object in the world, so the base fixture has to build the world before
// Instance() is called. Stored preferences, SDK settings, parameters and account state are all
// cleared before that, so the instance starts from defaults. TearDown puts back the static
// switches and the `openUrl` hook, which would otherwise carry over into later tests.
class WebPayManagerTest : public PaymentDialogsFixture {
 protected:
  void SetUp() override {
    PaymentDialogsFixture::SetUp();
    engine::PlayerPrefs::DeleteAll();
    sdk::bridge::SdkSettings::ReloadForTests();
    WebPayManager::ResetParamConfigs();
    UserLogin::LoginNetManager::ResetInstance();
    UserLogin::LoginUIManager::ResetForTests();
    manager = WebPayManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    WebPayManager::ResetParamConfigs();
    WebPayManager::openUrl = nullptr;
    Master::Util::IsLog = false;
    sdk::SdkTest::NeedLog = false;
    PaymentDialogsFixture::TearDown();
  }
  // A parameter record with the given currency; the goods table is built again for it.
  void UseConfig(const std::string& currency) {
    // The values hold characters that must be escaped in a query: a space in the source link, "@"
    // in the mail address, "?" and "=" in the privacy address. DirectPageQueryInTheFixedOrder
    // relies on them.
    ParamConfigs c;
    c.h5_url = "https://pay.example/h5/";
    c.h5_source_url = "https://src.example/a b";
    c.mail = "help@bramble.example";
    c.privacy_url = "https://legal.example/privacy?x=1";
    c.h5_pay_channel = "GW_1";
    c.pay_url = "https://api.example/";
    c.h5_currency = currency;
    c.refund_url = "https://legal.example/refund";
    WebPayManager::SetParamConfigsForTests(c);
    // Prices are converted when the table is filled, and it is filled again on demand once empty.
    // Left in place, it would keep the prices of the currency used before.
    manager->_goodItems.clear();
  }
  WebPayManager* manager = nullptr;
};

TEST_F(WebPayManagerTest, InstanceLivesOnItsOwnPersistentObject) {
  EXPECT_EQ(manager->gameObject()->name, "WebPayObject");
  EXPECT_EQ(WebPayManager::Instance(), manager);
  // A second component elsewhere stays idle: the instance does not move.
  engine::GameObject* other = world->CreateObject("Elsewhere");
  other->AddComponent<WebPayManager>();
  EXPECT_EQ(WebPayManager::Instance(), manager);
  // Each call's address is the reward address with its own suffix put straight after it, so
  // Reward_URL() has to end with its separator.
  EXPECT_EQ(manager->urls().at(payment::PayNetType::RewardList),
            WebPayManager::Reward_URL() + "list");
  EXPECT_EQ(manager->urls().at(payment::PayNetType::Claim), WebPayManager::Reward_URL() + "claim");
}

TEST_F(WebPayManagerTest, GoodsLookupTable) {
  struct Row {
    int32_t id;
    bool found;
    int32_t rewardCount;
    double price;
    const char* iconName;
  };
  // Ids run from 1 to 11. The rows with 0 and 12 sit just outside either end, and those with -1
  // and 99 lie further off; the lookup must answer these with an empty optional, not with a
  // neighbouring item.
  const Row rows[] = {
      {1, true, 100, 1.99, "c1"},
      {2, true, 250, 4.99, "c2"},
      {5, true, 1000, 19.99, "c5"},
      {10, true, 15000, 299.99, "c10"},
      {11, true, 25000, 499.99, "c11"},
      {0, false, 0, 0, ""},
      {12, false, 0, 0, ""},
      {-1, false, 0, 0, ""},
      {99, false, 0, 0, ""},
  };
  EXPECT_EQ(manager->goodItems().size(), 11u);
  for (const Row& r : rows) {
    const auto item = manager->GetGoodsItem(r.id);
    ASSERT_EQ(item.has_value(), r.found) << r.id;
    // Rows without an item have nothing more to compare. The assertion above has already confirmed
    // that the item is missing exactly where the row says so.
    if (!item) continue;
    EXPECT_EQ(item->type, 0);
    EXPECT_EQ(item->itemType, r.id);
    EXPECT_EQ(item->rewardCount, r.rewardCount);
    EXPECT_DOUBLE_EQ(item->price, r.price);
    EXPECT_EQ(item->iconName, r.iconName);
    EXPECT_EQ(item->iconUrl, "ui://UserLogin/内购商品_c_" + std::to_string(r.id));
  }
}

TEST_F(WebPayManagerTest, RoublesTurnEveryPriceIntoWholeRoubles) {
  // The currency has to be set before the table is read, because the rouble price is stored in the
  // item: pack 1 holds 199 itself, not 1.99 with a factor applied later.
  UseConfig("RUS");
  EXPECT_TRUE(manager->IsRUS());
  EXPECT_EQ(manager->CurrencySymbol(), "₽");
  const double roubles[] = {199, 499, 999, 1499, 1999, 2999, 4999, 9999, 19999, 29999, 49999};
  ASSERT_EQ(manager->goodItems().size(), 11u);
  for (size_t i = 0; i < 11; ++i) EXPECT_DOUBLE_EQ(manager->goodItems()[i].price, roubles[i]) << i;
  EXPECT_DOUBLE_EQ(manager->ToCurrencyWithUSD(0.01), 1);
  EXPECT_DOUBLE_EQ(manager->ToCurrencyWithUSD(0), 0);

  // Only the exact text "RUS" turns rouble pricing on. Lower case, an empty value and even the
  // currency code "RUB" keep dollars and leave prices unchanged, so 499.99 stays 499.99.
  for (const char* other : {"", "USD", "rus", "RUB"}) {
    UseConfig(other);
    EXPECT_FALSE(manager->IsRUS()) << other;
    EXPECT_EQ(manager->CurrencySymbol(), "$") << other;
    EXPECT_DOUBLE_EQ(manager->goodItems()[0].price, 1.99) << other;
    EXPECT_DOUBLE_EQ(manager->ToCurrencyWithUSD(499.99), 499.99) << other;
  }
}

// Only -1 means unlimited; -2 is printed as the number it is. Unlike the reward dialog's text,
// there is neither a plus sign nor grouping, so 25000 stays "25000".
TEST_F(WebPayManagerTest, CountToStrTable) {
  const std::pair<int32_t, std::string> rows[] = {
      {-1, "∞"}, {250, "250"}, {0, "0"}, {-2, "-2"}, {25000, "25000"}};
  for (const auto& [count, text] : rows) EXPECT_EQ(WebPayManager::CountToStr(count), text) << count;
}

TEST_F(WebPayManagerTest, ParametersComeFromTheConfigurationDocument) {
  // The shipped document (content/settings/sdk_config.json).
  const auto& config = WebPayManager::GetParamConfigs();
  // The optional is dereferenced by the checks below, so an unreadable document has to stop the
  // test here.
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->h5_tss_url, "http://127.0.0.1:8480/api");
  EXPECT_EQ(config->h5_pay_channel, "GW_771_FDC_D");
  EXPECT_EQ(config->h5_mail_name, "Bramblewatch");
  EXPECT_EQ(config->is_syn_release, 1);
  EXPECT_TRUE(WebPayManager::IsReleasePay());
  EXPECT_FALSE(manager->IsRUS());
  // The refund test relies on this empty address for its first call, which must open nothing.
  EXPECT_EQ(manager->Refund_url(), "");
  // Read once: the same record on the next call.
  EXPECT_EQ(&WebPayManager::GetParamConfigs(), &config);
}

TEST_F(WebPayManagerTest, ParameterRecordReadsLeniently) {
  // Members absent keep their defaults; members of the wrong type make no record.
  const auto partial =
      Net::Json::parse(R"({"h5_currency":"RUS","other":[1,2]})").get<ParamConfigs>();
  // A present member is taken, an unknown one ("other") is skipped, and an absent number stays 0.
  EXPECT_EQ(partial.h5_currency, "RUS");
  EXPECT_EQ(partial.is_syn_release, 0);
  EXPECT_THROW((void)Net::Json::parse(R"({"is_syn_release":"1"})").get<ParamConfigs>(),
               std::exception);
  // A value can be a JSON number and still be refused: written with an exponent, 1e12 parses as
  // floating point, and it must throw rather than be cast into the field.
  EXPECT_THROW((void)Net::Json::parse(R"({"is_syn_release":1e12})").get<ParamConfigs>(),
               std::exception);
}

TEST_F(WebPayManagerTest, DirectPageQueryInTheFixedOrder) {
  UseConfig("");
  // The item is copied out of its optional, so it stays valid when UseConfig empties the table
  // further down. In the address its price becomes `amount`, its icon name `item_id`, and its
  // reward of 250 becomes "+250", escaped as "%2B250". The host goes in unescaped.
  const auto good = *manager->GetGoodsItem(2);
  // Signed out: no token ("null") and no account ("test").
  EXPECT_EQ(manager->DirectPayUrl(good),
            "https://pay.example/h5/?amount=4.99&ee=null&payChannel=GW_1"
            "&sourceLink=https%3A%2F%2Fsrc.example%2Fa%20b&contactUsEmail=help%40bramble.example"
            "&policy=https%3A%2F%2Flegal.example%2Fprivacy%3Fx%3D1&item_path=Fernwick497&item_id=c2"
            "&item_info=%2B250&userId=test&host=https://api.example/");
  UseConfig("RUS");
  // The item is fetched again because the price was fixed when the table was built; the earlier
  // copy still holds 4.99.
  const auto rouble = *manager->GetGoodsItem(2);
  const std::string url = manager->DirectPayUrl(rouble);
  // Cutting at the first "&" leaves the amount alone: 4.99 dollars has become 499. The currency
  // parameter is added only for roubles, and it comes after the host.
  EXPECT_EQ(url.substr(0, url.find('&')), "https://pay.example/h5/?amount=499");
  EXPECT_TRUE(url.ends_with("&host=https://api.example/&currency=RUS")) << url;
}

TEST_F(WebPayManagerTest, DirectPageOpensTheWebViewAndLogsTheAddressMasked) {
  UseConfig("");
  // The address line is written only when logging is on, so both log switches are turned on before
  // the request. TearDown turns them off again.
  Master::Util::IsLog = true;
  sdk::SdkTest::NeedLog = true;
  const auto good = *manager->GetGoodsItem(3);
  int paid = 0;
  // The callback is kept by the manager and runs later, from RewardGoodsItem(). It captures `paid`
  // by reference, so every grant has to happen before this test returns.
  manager->RequestPay(good, [&](int32_t id, int32_t reward) {
    EXPECT_EQ(id, 3);
    EXPECT_EQ(reward, 500);
    ++paid;
  });
  Step(2);
  ASSERT_TRUE(M().HasDialog<payment::WebPayViewDialog>());
  // The view gets the real address; masking applies only to the copy in the log. The loop below
  // therefore looks for "ee=***", and it matches just the start of the line because the address
  // goes on after it.
  EXPECT_EQ(M().GetDialog<payment::WebPayViewDialog>()->_openUrl, manager->DirectPayUrl(good));
  EXPECT_EQ(manager->_payGoodsId, 3);
  bool logged = false;
  for (const std::string& line : LogLines()) {
    if (line.find("WebPay->请求支付, 商品ID:3, "
                  "url:https://pay.example/h5/?amount=9.99&ee=***&payChannel") != std::string::npos)
      logged = true;
  }
  EXPECT_TRUE(logged) << ::testing::PrintToString(LogLines());
  // Nothing fills the view's result code, so closing it grants nothing.
  M().CloseDialog<payment::WebPayViewDialog>();
  // Thirty frames give the closing dialog time to finish and run whatever it does on closing. The
  // goods id must still be 3 afterwards, or the explicit grant below would have nothing to pay
  // out.
  Step(30);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(manager->_payGoodsId, 3);
  // The grant itself: once, then the page in progress is forgotten.
  manager->RewardGoodsItem();
  manager->RewardGoodsItem();
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(manager->_payGoodsId, 0);
}

TEST_F(WebPayManagerTest, RewardGoodsItemWithoutAPageOrAnItemDoesNothing) {
  int paid = 0;
  // The callback is set by hand so that a wrong grant would be counted. The first call has no page
  // in progress, and the second has id 42, which is not in the table; either condition alone must
  // stop the grant.
  manager->_onPayOk = [&](int32_t, int32_t) { ++paid; };
  manager->RewardGoodsItem();
  manager->_payGoodsId = 42;
  manager->RewardGoodsItem();
  EXPECT_EQ(paid, 0);
  // BuySuccessful() is the step behind those checks: it passes the id and count it is given to the
  // callback, even though no valid page is in progress.
  manager->BuySuccessful(7, 2500);
  EXPECT_EQ(paid, 1);
}

TEST_F(WebPayManagerTest, NoAdsIsWrittenAndDeleted) {
  WebPayManager::SetNoAds(true);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("pay_item_no_ads", 0), 1);
  // Turning the flag off removes the key instead of storing 0, so a check with HasKey() and a read
  // with default 0 agree.
  WebPayManager::SetNoAds(false);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("pay_item_no_ads"));
}

TEST_F(WebPayManagerTest, RefundOpensTheConfiguredPageOnly) {
  std::vector<std::string> opened;
  // The hook stands in for the system browser and records each address. It refers to a local
  // vector, so it must not outlive the test; TearDown clears it.
  WebPayManager::openUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  manager->Jump2Refund();  // the shipped document has no refund page
  UseConfig("");
  manager->Jump2Refund();
  EXPECT_EQ(opened, std::vector<std::string>{"https://legal.example/refund"});
}

TEST_F(WebPayManagerTest, WaitingIndicatorBlocksTouchesWhileShown) {
  // Shown twice but hidden once below: the indicator is a plain on/off state, not a counter, so a
  // single hide must remove the dialog and give touches back.
  manager->ShowRequestingTips();
  manager->ShowRequestingTips();
  Step(2);
  EXPECT_TRUE(manager->isRequesting);
  EXPECT_TRUE(M().HasDialog<payment::WebPayRequesting>());
  EXPECT_FALSE(root->touchable());
  manager->HideRequestingTips();
  // The flag and the dialog are checked only after 30 frames, which leaves time for the dialog to
  // be taken away and the root to accept touches again.
  Step(30);
  EXPECT_FALSE(manager->isRequesting);
  EXPECT_FALSE(M().HasDialog<payment::WebPayRequesting>());
  EXPECT_TRUE(root->touchable());
  // Hiding with nothing shown still clears the flag.
  manager->isRequesting = true;
  manager->HideRequestingTips();
  EXPECT_FALSE(manager->isRequesting);
}

TEST_F(WebPayManagerTest, PurchaseStopsAtTheAccountGateWhenNobodyIsRemembered) {
  // Asking by goods id goes through the account gate, unlike the call with a whole item above,
  // which opens the direct page while signed out. The null callback is never reached, since the
  // gate stops the purchase first.
  manager->RequestPay(1, nullptr);
  Step(2);
  EXPECT_FALSE(M().HasDialog<payment::NetLoadingDialog>());
  EXPECT_TRUE(M().HasDialog<UserLogin::RegisterGuideDialog>());
}

TEST_F(WebPayManagerTest, ConfigurationDictionaryInItsOrder) {
  const Net::Json dic = payment::PayManager::GetDic();
  std::vector<std::string> names;
  // items() walks the members in the order they were added, so the comparison pins the order as
  // well as the names. The expected list is not alphabetical, so a JSON type that sorts its keys
  // would fail here.
  for (const auto& [k, v] : dic.items()) names.push_back(k);
  EXPECT_EQ(names, (std::vector<std::string>{"order_type", "platform", "user_id", "country",
                                             "media_source", "version_code", "os_type", "email",
                                             "phone", "product_id", "uuid", "idfa"}));
  EXPECT_EQ(dic["order_type"], "RECHARGE");
  EXPECT_EQ(dic["platform"], "APPROVAL");
  EXPECT_EQ(dic["version_code"], 1);
  EXPECT_EQ(dic["product_id"], 495);
  // 36 characters is the length of a UUID written with its hyphens. The same value must serve for
  // both `uuid` and `idfa`, so it may not be generated separately for each.
  EXPECT_EQ(dic["uuid"].get<std::string>().size(), 36u);
  EXPECT_EQ(dic["uuid"], dic["idfa"]);
}

TEST_F(WebPayManagerTest, LinkDictionaryInItsOrder) {
  payment::PaymentComponentData data;
  data.itemType = 4;
  data.goods = 750;
  payment::PayConfigResp resp;
  resp.pay_list = "card";
  resp.original_pay_list = "card,x";
  resp.h5_version = "3";
  resp.interface_version = "7";
  const Net::Json dic = payment::PayManager::GetLinkDic(data, "14.99", "RECHARGE", "card", resp);
  // Comparing the dumped text pins order, nesting and value types together: the amount is a string
  // while `item_count` is a number. `goods` becomes `item_count`, `itemType` becomes `item_type`,
  // and "14.99" appears again as `balance_money`. The IP is read from the settings because it can
  // be changed there.
  EXPECT_EQ(
      dic.dump(),
      R"({"platform":"approval","product_id":495,"amount":"14.99","order_type":"RECHARGE","currency":"USD",)"
      R"("channel":"card","pay_list":"card","original_pay_list":"card,x","h5_version":"3","interface_version":"7",)"
      R"("connection_info":{"user_agent":"postman","device_id":"","iP":")" +
          payment::PayConfig::IP() +
          R"(","country":"US","media_source":"approval"},)"
          R"("account_info":{"user_id":"","create_time":"1698740928","role":"PRIVATE","birthday":"1980-12-23"},)"
          R"("extend_param":{"webpane":1,"theme":"approval_def","language":"en-US","balance_money":"14.99",)"
          R"("bonus_money":0},"item_type":4,"item_count":750})");
}

// The name must match whole, so "ahost=x" is passed over and "host=y" is found. An empty value is
// passed over too: "host=&host=z" gives "z". A name that is absent gives an empty string.
TEST(WebPayUtil, GetParameterUrlTable) {
  const struct {
    const char* url;
    const char* name;
    const char* value;
  } rows[] = {
      {"a=1&host=api.example&b=2", "host", "api.example"},
      {"a=1&host=api.example", "a", "1"},
      {"a=1&host=api.example", "missing", ""},
      {"ahost=x&host=y", "host", "y"},
      {"host=&host=z", "host", "z"},
      {"", "host", ""},
  };
  for (const auto& r : rows)
    EXPECT_EQ(WebPayUtil::GetParameterUrl(r.url, r.name), r.value) << r.url;
}

TEST(WebPayUtil, UrlHostAndTssUrl) {
  // Only the host is kept: the port is dropped here, and the user part in the next line, where the
  // IPv6 address keeps its brackets. Text that is not an address gives no value rather than an
  // empty one.
  EXPECT_EQ(WebPayUtil::GetUrlHost("https://pay.example:8443/a?b=c"), "pay.example");
  EXPECT_EQ(WebPayUtil::GetUrlHost("http://user@[::1]:80/"), "[::1]");
  EXPECT_FALSE(WebPayUtil::GetUrlHost("").has_value());
  EXPECT_FALSE(WebPayUtil::GetUrlHost("not an address").has_value());
  // The host parameter is unescaped first and then loses its scheme, which leaves
  // "tss.example/api". A query without the parameter gives an empty string, while an empty query
  // or a broken escape such as "%zz" gives no value, so callers can tell the cases apart.
  EXPECT_EQ(WebPayUtil::GetParameterTssUrl("x=1&host=https%3A%2F%2Ftss.example%2Fapi"),
            "tss.example/api");
  EXPECT_EQ(WebPayUtil::GetParameterTssUrl("x=1"), "");
  EXPECT_FALSE(WebPayUtil::GetParameterTssUrl("").has_value());
  EXPECT_FALSE(WebPayUtil::GetParameterTssUrl("host=%zz").has_value());
}

TEST(WebPayUtil, MaskUrlForLogTable) {
  struct Row {
    const char* url;
    const char* logged;
  };
  // A name counts only as a whole, in either case, at the start of the text or after "?", "&" or
  // "#"; that is why "fee", "keys", "ee_x" and the path "/ee=path" stay as they are. The masked
  // value ends at the next "&" or at a space, so the rest of the text survives, and an empty value
  // is masked as well.
  const Row rows[] = {
      {"https://pay.example/h5/?amount=1.99&ee=tok.en-1&payChannel=card",
       "https://pay.example/h5/?amount=1.99&ee=***&payChannel=card"},
      {"http://127.0.0.1:8/pay/index.html?order=ab12&ks=PageKey9&method=card&webpane=1",
       "http://127.0.0.1:8/pay/index.html?order=ab12&ks=***&method=card&webpane=1"},
      {"https://a.example/cb#access_token=AT1&state=2", "https://a.example/cb#access_token=***&state=2"},
      {"https://a.example/?Token=T&EE=x", "https://a.example/?Token=***&EE=***"},
      {"ee=first&token=", "ee=***&token=***"},
      {"https://a.example/?fee=5&keys=1&ee_x=2", "https://a.example/?fee=5&keys=1&ee_x=2"},
      {"https://a.example/ee=path", "https://a.example/ee=path"},
      {R"({"link":"http://h/p?order=o&ks=K9 x","ks":"K9"})", R"({"link":"http://h/p?order=o&ks=*** x","ks":"K9"})"},
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(WebPayUtil::MaskUrlForLog(r.url), r.logged) << r.url;
}

TEST(WebPayUtil, PageEventLinesHideTheSecrets) {
  // The capture must exist before the first logging call. The final comparison covers the whole
  // list, so an extra line or a changed order fails as well.
  engine::LogCapture capture;
  payment::LogPageStarted("https://pay.example/h5/?amount=1.99&ee=tok123&userId=7");
  payment::LogPageFinished(200, "http://h/pay/index.html?order=o1&ks=k1&method=card");
  engine::WebViewPageMessage message;
  message.path = "pay";
  message.scheme = "bramblewatch";
  // The arguments are given in a different order from the one logged: the line lists them by name,
  // as ks, payEvent, token. Secrets are masked by argument name, and `payEvent` stays readable.
  message.args = {{"payEvent", "pay_confirm"}, {"token", "tok123"}, {"ks", "k1"}};
  payment::ReadPageMessage(message);
  const std::vector<std::string> expected = {
      "WebViewDialog--- 视图开始加载 => url:https://pay.example/h5/?amount=1.99&ee=***&userId=7",
      "WebViewDialog--- 加载完成 => statusCode:200，urlStr:http://h/pay/index.html?order=o1&ks=***&method=card",
      "WebViewDialog--- OnMessageReceived=> path:pay，Scheme:bramblewatch，args:"
      "{\"ks\":\"***\",\"payEvent\":\"pay_confirm\",\"token\":\"***\"}",
  };
  EXPECT_EQ(capture.Texts(), expected);
}

TEST(WebPayUtil, NumberTexts) {
  EXPECT_EQ(WebPayUtil::NumberToString(1.99), "1.99");
  EXPECT_EQ(WebPayUtil::NumberToString(5), "5");
  // In doubles the sum is 0.30000000000000004, so the text has to be rounded to fewer digits than
  // a double holds.
  EXPECT_EQ(WebPayUtil::NumberToString(0.1 + 0.2), "0.3");
  EXPECT_EQ(WebPayUtil::DecimalText(1.99), "1.99");
  EXPECT_EQ(WebPayUtil::DecimalText(199), "199");
  // Escaping works on the UTF-8 bytes, so the infinity sign becomes three escapes. A space becomes
  // "%20" and not "+", and the slash is escaped too.
  EXPECT_EQ(WebPayUtil::UrlEscape("+∞ a/b"), "%2B%E2%88%9E%20a%2Fb");
}

}  // namespace
}  // namespace paydialogs_test

namespace paydialogs_test {
namespace {

TEST(PayConfig, FixedDefaultsAndTheTwoSettings) {
  // This test has no fixture, so it sets the content root itself before anything reads the
  // settings file. The reset that follows drops an address an earlier test may have set.
  engine::Content::SetRoot(BW_CONTENT_DIR);
  payment::PayConfig::ResetSettings();
  EXPECT_EQ(payment::PayConfig::type, "RECHARGE");
  EXPECT_EQ(payment::PayConfig::ProductId, 495);
  EXPECT_EQ(payment::PayConfig::CreateTime, "1698740928");
  // The settings file (content/settings/pay_config.json).
  EXPECT_EQ(payment::PayConfig::IP(), "192.0.2.10");
  EXPECT_EQ(payment::PayConfig::PlaceholderUuid().size(), 36u);
  // A set address wins over the file until ResetSettings(), after which the file's value is back.
  // Ending with the reset keeps the change from reaching other tests.
  payment::PayConfig::SetIP("198.51.100.7");
  EXPECT_EQ(payment::PayConfig::IP(), "198.51.100.7");
  payment::PayConfig::ResetSettings();
  EXPECT_EQ(payment::PayConfig::IP(), "192.0.2.10");
}

}  // namespace
}  // namespace paydialogs_test
