/*
 * Holds the texts that select what a bridge call does, together with the values that mean no
 * answer. A caller passes a key to one of the bridge operations, and the receiver, such as
 * ProxyBridge, compares it with these constants; ad events travel the other way as the key of an
 * OnAction callback. The operation matters as much as the key, since a key is recognised only in
 * the method that tests for it.
 */
#pragma once
// SdkConst: every command key the game and the native SDK exchange, the names of the eleven
// generic operations, and the no-answer values getters give when they have nothing. Keys are
// compared by exact, case-sensitive equality when sent; events coming back are matched ignoring
// case by their receivers.
#include <cstdint>
#include <string_view>

namespace sdk::bridge {

// Static constexpr members are implicitly inline, so the header can be included in many sources
// without separate definitions.
struct SdkConst {
  SdkConst() = delete;

  // ---- no-answer values ----
  static constexpr int32_t DEFAULT_INT = -1;
  // Each numeric default is -1 in its own type, so a real answer of -1 cannot be told from no
  // answer.
  static constexpr float DEFAULT_FLOAT = -1.0f;
  static constexpr double DEFAULT_DOUBLE = -1.0;
  static constexpr int64_t DEFAULT_LONG = -1;
  // A string_view does not convert to std::string implicitly, so ProxyBridge::GetString builds the
  // string explicitly.
  static constexpr std::string_view DEFAULT_STRING = "";

  // ---- operation names (property names of the Android self-description) ----
  static constexpr std::string_view METHOD_ON = "on";
  static constexpr std::string_view METHOD_DO = "do";
  static constexpr std::string_view METHOD_IS = "is";
  // Jump takes its string before its integer, the reverse of the order in Is and the getters.
  static constexpr std::string_view METHOD_JUMP = "jump";
  static constexpr std::string_view METHOD_SET = "set";
  static constexpr std::string_view METHOD_GET_INT = "getInt";
  static constexpr std::string_view METHOD_GET_STRING = "getString";
  static constexpr std::string_view METHOD_GET_LONG = "getLong";
  static constexpr std::string_view METHOD_GET_FLOAT = "getFloat";
  // The callback for this operation returns a float although ProxyBridge::GetDouble returns a
  // double.
  static constexpr std::string_view METHOD_GET_DOUBLE = "getDouble";
  static constexpr std::string_view METHOD_GET_OBJECT = "getObject";

  // ---- lifecycle, test and logging ----
  static constexpr std::string_view GAME = "game";
  static constexpr std::string_view GAME_INIT = "GameInit";
  static constexpr std::string_view GAME_ENTER = "gameEnter";
  // ProxyBridge::GetString answers this with the whole TestConfig() object as JSON text.
  static constexpr std::string_view TEST_CONFIG = "testConfig";
  static constexpr std::string_view TEST_MODE = "testMode";
  static constexpr std::string_view TESSEL_LOG = "tesselLog";
  static constexpr std::string_view PRINT_LOG = "PrintLog";

  // ---- app and device facts ----
  static constexpr std::string_view SDK_READY = "sdkReady";
  static constexpr std::string_view NETWORK_OK = "networkOk";
  // ProxyBridge::Is has no branch for this key, so it ends at the final false.
  static constexpr std::string_view UPDATE_USER = "updateUser";
  static constexpr std::string_view IS_INSTALLED = "isInstalled";
  static constexpr std::string_view HAS_AMAZON = "hasAmazon";
  static constexpr std::string_view NOTCH_SCREEN = "notchScreen";
  static constexpr std::string_view BUGLY_ID = "bugLyId";
  static constexpr std::string_view MEDIA_SOURCE = "mediaSource";
  static constexpr std::string_view MEDIA_SOURCE_AD_SET = "mediaSourceAdSet";
  static constexpr std::string_view SYS_LANGUAGE_CODE = "sysLanguageCode";
  static constexpr std::string_view SYS_COUNTRY_CODE = "sysCountryCode";
  // ProxyBridge::GetString gives this key and SYS_COUNTRY_CODE the same answer, "US".
  static constexpr std::string_view AB_NTP_COUNTRY_CODE = "ab_ntpCountryCode";
  static constexpr std::string_view APP_NAME = "appName";
  static constexpr std::string_view EMAIL = "email";
  static constexpr std::string_view HOST = "host";
  static constexpr std::string_view HEADER = "header";
  static constexpr std::string_view GA_ID = "gaId";
  static constexpr std::string_view PRODUCT_ID = "productId";
  static constexpr std::string_view VERSION_NAME = "versionName";
  static constexpr std::string_view VERSION_CODE = "versionCode";
  static constexpr std::string_view PACKAGE_NAME = "packageName";
  // The text differs from the constant's name; ProxyBridge::GetString answers it with
  // ConfigJson().
  static constexpr std::string_view JSON_NAME = "util_getConfigJson";
  static constexpr std::string_view PAY_LIST_CONFIG = "pay_list_config";

  // ---- jumps to outside pages and device actions ----
  static constexpr std::string_view PRIVACY_CENTER = "privacyCenter";
  // Like PRIVACY_CENTER, this is handed to JumpPage by ProxyBridge::Jump; other keys get true with
  // nothing opened.
  static constexpr std::string_view TERMS_USE = "termsUse";
  static constexpr std::string_view FEEDBACK = "feedback";
  static constexpr std::string_view SEND_EMAIL = "sendEmail";
  static constexpr std::string_view MARKET = "market";
  static constexpr std::string_view AMAZON = "amazon";
  static constexpr std::string_view LAUNCH_APP = "launchApp";
  static constexpr std::string_view URL = "url";
  static constexpr std::string_view COPY_TEXT_TO_CLIPBOARD = "copyTextToClipboard";

  // ---- remote configuration, A/B values and server time ----
  static constexpr std::string_view CONFIG_STRING_VALUE = "config_stringValue";
  static constexpr std::string_view CONFIG_BOOLEAN_VALUE = "config_booleanValue";
  static constexpr std::string_view CONFIG_INT_VALUE = "config_intValue";
  // ProxyBridge matches none of the config_ keys, so its GetDouble answers this one with -1.0 and
  // its GetInt answers CONFIG_INT_VALUE with -1.
  static constexpr std::string_view CONFIG_DOUBLE_VALUE = "config_doubleValue";
  // In ProxyBridge this is decided by AllowGameFun(), by default from four switches of which a
  // single one equal to 1 is enough.
  static constexpr std::string_view ALLOW_GAME_FUN = "allowGameFun";
  // The ab_ value keys say only which type is wanted; the name of the value travels in strValue.
  // For example, GetInt with "ab_intValue" and strValue "zs_k" reads the switch "zs_k".
  static constexpr std::string_view AB_STRING_VALUE = "ab_stringValue";
  // ProxyBridge expects the integer 1 for true here, not a JSON boolean.
  static constexpr std::string_view AB_BOOLEAN_VALUE = "ab_booleanValue";
  static constexpr std::string_view AB_INT_VALUE = "ab_intValue";
  static constexpr std::string_view AB_FLOAT_VALUE = "ab_floatValue";
  // ProxyBridge answers true at once, as its AB_NTP_TIME comes from the system clock and needs no
  // earlier request.
  static constexpr std::string_view AB_HAS_INIT_NTP_TIME = "ab_hasInitNtpTime";
  static constexpr std::string_view AB_NTP_TIME = "ab_ntpTime";
  static constexpr std::string_view AB_ON_SUCCESS = "ab_onSuccess";
  static constexpr std::string_view AB_ON_FAILED = "ab_onFailed";
  static constexpr std::string_view AB_ON_CURRENT_SERVER_TIME = "ab_onCurrentServerTime";

  // ---- ad commands (intValue is the ad position id) ----
  static constexpr std::string_view AD_LOAD_AD = "ad_loadAd";
  static constexpr std::string_view AD_LOAD_REWARD_AD = "ad_loadRewardAd";
  // ProxyBridge plays this from Do, whereas AD_SHOW_REWARD_AD is played from Is; both raise
  // rewardAdTimes.
  static constexpr std::string_view AD_LOAD_2_SHOW_REWARD = "ad_load2ShowReward";
  static constexpr std::string_view AD_LOAD_2_SHOW_BANNER = "ad_load2ShowBanner";
  static constexpr std::string_view AD_LOAD_2_SHOW_NATIVE = "ad_load2ShowNative";
  static constexpr std::string_view AD_SHOW_AD = "ad_showAd";
  // In ProxyBridge this and AD_SHOW_AD play the show and closed events but raise no counter.
  static constexpr std::string_view AD_SHOW_OPEN_AD = "ad_showOpenAd";
  static constexpr std::string_view AD_SHOW_REWARD_AD = "ad_showRewardAd";
  // The only command for which ProxyBridge raises fullAdTimes.
  static constexpr std::string_view AD_SHOW_OR_LOAD_AD = "ad_showOrLoadAd";
  static constexpr std::string_view AD_HAD_CACHE = "ad_hadCache";
  static constexpr std::string_view AD_CLOSE_AD = "ad_closeAd";
  static constexpr std::string_view AD_BANNER_VISIBLE = "ad_bannerVisible";
  static constexpr std::string_view AD_NATIVE_VISIBLE = "ad_nativeVisible";
  static constexpr std::string_view AD_NATIVE_UPDATE_XY_WH = "ad_nativeUpdateXyWh";
  static constexpr std::string_view AD_NATIVE_AD_IS_FILL_VIEW = "ad_nativeAdIsFillView";
  static constexpr std::string_view AD_AD_PAGE_SHOW = "ad_adPageShow";
  static constexpr std::string_view AD_AD_PAGE_CLICK = "ad_adPageClick";
  static constexpr std::string_view AD_REWARD_AD_TIMES = "ad_rewardAdTimes";
  // In ProxyBridge this and AD_REWARD_AD_TIMES are read with GetInt; both counts start at 0 for
  // each proxy instance.
  static constexpr std::string_view AD_FULL_AD_TIMES = "ad_fullAdTimes";

  // ---- ad events, native to game ----
  static constexpr std::string_view AD_ON_AD_LOADED = "ad_onAdLoaded";
  static constexpr std::string_view AD_ON_AD_FAILED = "ad_onAdFailed";
  // ProxyBridge sends this first for each ad it plays, with the position from the command as
  // intValue.
  static constexpr std::string_view AD_ON_AD_SHOW = "ad_onAdShow";
  static constexpr std::string_view AD_ON_AD_CLICKED = "ad_onAdClicked";
  // ProxyBridge sends this last, so for a rewarded ad the reward event has already arrived.
  static constexpr std::string_view AD_ON_AD_CLOSED = "ad_onAdClosed";
  static constexpr std::string_view AD_ON_AD_COLLAPSED = "ad_onAdCollapsed";
  static constexpr std::string_view AD_ON_AD_EXPANDED = "ad_onAdExpanded";
  // A rewarded ad in ProxyBridge runs show, video started, video complete, reward verify, closed;
  // other ads send only the first and last, so no reward event follows them.
  static constexpr std::string_view AD_ON_AD_REWARD_VERIFY = "ad_onAdRewardVerify";
  static constexpr std::string_view AD_ON_AD_VIDEO_COMPLETE = "ad_onAdVideoComplete";
  static constexpr std::string_view AD_ON_AD_VIDEO_STARTED = "ad_onAdVideoStarted";

  // ---- tracking ----
  static constexpr std::string_view TRACK = "track";

  // ---- declared, never sent ----
  static constexpr std::string_view FS_INIT = "fs_init";
  // ProxyBridge tests for none of the fs_ keys, so one passed to it would get false from Is, true
  // from Jump and -1 from GetInt.
  static constexpr std::string_view FS_CHECK = "fs_check";
  static constexpr std::string_view FS_ENTER = "fs_enter";
  static constexpr std::string_view FS_APP_LANGUAGE_CODE = "fs_appLanguageCode";
  static constexpr std::string_view FS_SHARE_APP_SWITCH = "fs_shareAppSwitch";
  static constexpr std::string_view FS_APP_CURRENCY = "fs_appCurrency";
  static constexpr std::string_view FS_SET_MAIN_GAME_AND_BASE_WITHDRAW_THRESHOLD =
      "fs_setMainGameAndBaseWithdrawThreshold";
  static constexpr std::string_view FS_SET_FISSION_GAME_WITH_IDS = "fs_setFissionGameWithIDs";
  static constexpr std::string_view FS_SET_FISSION_LISTENER = "fs_setFissionListener";
};

}  // namespace sdk::bridge
