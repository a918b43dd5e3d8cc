/*
 * Produces the configuration document and device header that the proxies answer with, plus the
 * test switches. The two documents are built in code and serve both as defaults and as the shape a
 * settings file is checked against: LoadShaped reads the file, Shaped insists on an object, and
 * ShapedAt merges member by member. Results and their texts stay in one process-wide cache until
 * ReloadForTests empties it. The test switches go through TestConfig and TestConfigFrom, which
 * overlay a file on the caller's flags and cache nothing.
 */
#include "sdk/bridge/sdk_settings.h"

#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/content.h"
#include "engine/paths.h"
#include "sdk/bridge/sdk_log.h"

namespace sdk::bridge {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The address every service of this build is reached at unless the settings say otherwise: our
// own account and payment service on this machine.
constexpr const char* kServiceBase = "http://127.0.0.1:8480";

std::string Service(std::string_view path) {
  return std::string(kServiceBase) + std::string(path);
}

// The value types here also decide what a settings file may give: is_syn_release is the integer 1,
// so a file that says true is refused and 1 stays. A member added here is reported as missing
// until the file has it too.
ordered_json MakeBuiltInConfig() {
  ordered_json doc;
  doc["productId"] = 495;
  doc["releaseProductId"] = 495;
  doc["from_sdk"] = {{"adjust_app_token", "b7k2m9q4x1ze"},
                     {"adjust_event_token", "t4w8n2"},
                     {"adjust_ad_revenue_001", "r5c1v7"},
                     {"adjust_ad_impression", "i9d3p6"}};
  doc["analy_sdk"] = {{"url", "http://127.0.0.1:8490/collect"}};
  doc["bugly_id"] = "5e0c7a91d3";
  doc["privacy_url"] = Service("/legal/privacy.html");
  doc["mail"] = "support@bramblewatch.invalid";
  doc["trems_url"] = Service("/legal/terms.html");
  doc["refund_url"] = "";
  doc["h5_url"] = Service("/pay/#/");
  doc["h5_source_url"] = Service("/pay-assets");
  doc["h5_tss_url"] = Service("/api");
  doc["pay_url"] = Service("/");
  doc["h5_pay_channel"] = "GW_771_FDC_D";
  doc["h5_mail_name"] = "Bramblewatch";
  doc["h5_currency"] = "";
  doc["is_syn_release"] = 1;
  doc["http_host"] = "127.0.0.1";
  doc["nat_host"] = "127.0.0.1";
  doc["nat_3_reward"] = "6f1d2c9a8b7e4d3c2b1a0f9e8d7c6b5a";
  doc["nat_2_full"] = "0a9b8c7d6e5f4a3b2c1d0e9f8a7b6c5d";
  doc["nat_1_open"] = "c3b2a1f0e9d8c7b6a5f4e3d2c1b0a9f8";
  return doc;
}

ordered_json MakeBuiltInHeader() {
  ordered_json h;
  h["version_code"] = 13;
  h["media_source"] = "af_organic";
  h["dpi"] = 0;
  h["imsi"] = "";
  h["screen_height"] = 1024;
  h["country"] = "CA";
  h["adset"] = "";
  h["is_upgrade_user"] = 1;
  h["imei"] = "";
  h["google_aid"] = "3F2B8C1A-6D4E-4A7B-9C0D-1E2F3A4B5C6D";
  h["uuid"] = "A1B2C3D4-E5F6-4789-8ABC-DEF012345678";
  h["os"] = 2;
  h["version_name"] = "1.4.0";
  h["package_name"] = "org.bramblewatch.garden";
  h["screen_width"] = 768;
  h["android_id"] = "A1B2C3D4-E5F6-4789-8ABC-DEF012345678";
  h["os_language"] = "en-CA";
  h["product_id"] = 495;
  h["stats_sdk_version"] = "2.2.1";
  h["net"] = "WIFI";
  h["idfv"] = "9E8D7C6B-5A49-4382-B1A0-F9E8D7C6B5A4";
  h["adgroup"] = "";
  h["os_version"] = "12.4.1";
  h["phone_model"] = "iPad Air 2";
  h["install_days"] = 1;
  h["ab_test"] = -1;
  h["campaign"] = "";
  return h;
}

// The kind a shaped member must have.
std::string_view KindOf(const json& v) {
  // Integers are tested before numbers in general because is_number() is true for both. What
  // reaches the later test is floating point, so 3.0 counts as a number with a fraction.
  if (v.is_number_integer()) return "an integer";
  if (v.is_string()) return "a string";
  if (v.is_object()) return "an object";
  if (v.is_boolean()) return "a boolean";
  if (v.is_number()) return "a number with a fraction";
  if (v.is_array()) return "an array";
  return "null";
}

bool FitsInt32(const json& v) {
  // The parser stores non-negative integers as unsigned. They are compared as such because reading
  // 18446744073709551615 as int64_t would wrap to -1 and pass the range test below.
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= std::numeric_limits<int32_t>::max();
  const int64_t n = v.get<int64_t>();
  return n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
}

// The leading true is the force flag, so these warnings are written even while the need-log flag
// is off.
void Warn(std::string_view where, const std::string& what) {
  SdkLog::LogWarning(true, "sdk settings: ", where, ": ", what);
}

// Walks the shape rather than the file, so the result has exactly the shape's members in the
// shape's order. prefix is the dotted path so far: inside from_sdk it is "from_sdk.", and a
// warning names "from_sdk.adjust_app_token".
ordered_json ShapedAt(const ordered_json& shape, const json& file, std::string_view where,
                      const std::string& prefix) {
  ordered_json out = ordered_json::object();
  for (const auto& [name, builtIn] : shape.items()) {
    const std::string member = prefix + name;
    auto it = file.find(name);
    if (it == file.end()) {
      Warn(where, "member \"" + member + "\" is missing; using the built-in value");
      out[name] = builtIn;
      continue;
    }
    const json& given = *it;
    // Kinds are compared, not storage types: the built-in 495 is held as signed and a parsed 495
    // as unsigned, yet both are "an integer". A file value of 3000000000 passes this test but
    // fails FitsInt32.
    const bool sameKind = KindOf(given) == KindOf(json(builtIn));
    if (!sameKind || (given.is_number_integer() && !FitsInt32(given))) {
      Warn(where, "member \"" + member + "\" is " + std::string(KindOf(given)) + ", expected " +
                      std::string(KindOf(json(builtIn))) + (sameKind ? " of 32 bits" : "") +
                      "; using the built-in value");
      out[name] = builtIn;
      continue;
    }
    // given must be an object here too, since any other kind was replaced above; the recursion
    // relies on that.
    if (builtIn.is_object()) {
      out[name] = ShapedAt(builtIn, given, where, member + ".");
    } else {
      out[name] = given;
    }
  }
  for (const auto& [name, given] : file.items()) {
    if (!shape.contains(name)) Warn(where, "unknown member \"" + prefix + name + "\" ignored");
  }
  return out;
}

ordered_json LoadShaped(std::string_view name, const ordered_json& builtIn) {
  const std::string where = "settings/" + std::string(name) + ".json";
  if (!engine::Content::Exists("settings", name)) {
    Warn(where, "file not found; using the built-in document");
    return builtIn;
  }
  try {
    return SdkSettings::Shaped(builtIn, engine::Content::Load("settings", name), where);
  } catch (const std::exception& e) {
    Warn(where, std::string("cannot be read (") + e.what() + "); using the built-in document");
    return builtIn;
  }
}

// The texts are made from the documents, so the four entries must be dropped together; a text left
// behind could differ from a reloaded document.
struct Cache {
  std::optional<ordered_json> config;
  std::optional<ordered_json> header;
  std::optional<std::string> configText;
  std::optional<std::string> headerText;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Names are matched exactly, which is why testmode and TestMode both appear.
constexpr std::string_view kSwitchMembers[] = {"log", "tessellog", "testmode", "TestMode",
                                               "adtest"};

}  // namespace

const ordered_json& SdkSettings::BuiltInConfig() {
  static const ordered_json doc = MakeBuiltInConfig();
  return doc;
}

const ordered_json& SdkSettings::BuiltInHeader() {
  static const ordered_json doc = MakeBuiltInHeader();
  return doc;
}

// A fallback is cached just like a loaded file, so its warnings come once and a corrected file
// goes unnoticed until ReloadForTests.
const ordered_json& SdkSettings::ConfigDocument() {
  auto& cache = TheCache();
  if (!cache.config) cache.config = LoadShaped(kConfigName, BuiltInConfig());
  return *cache.config;
}

const ordered_json& SdkSettings::DeviceHeader() {
  auto& cache = TheCache();
  if (!cache.header) cache.header = LoadShaped(kHeaderName, BuiltInHeader());
  return *cache.header;
}

const std::string& SdkSettings::ConfigText() {
  auto& cache = TheCache();
  if (!cache.configText) cache.configText = ConfigDocument().dump();
  return *cache.configText;
}

const std::string& SdkSettings::HeaderText() {
  auto& cache = TheCache();
  if (!cache.headerText) cache.headerText = DeviceHeader().dump();
  return *cache.headerText;
}

ordered_json SdkSettings::Shaped(const ordered_json& shape, const json& file,
                                 std::string_view where) {
  if (!file.is_object()) {
    Warn(where, "is " + std::string(KindOf(file)) +
                    ", not a JSON object; using the built-in document");
    return shape;
  }
  return ShapedAt(shape, file, where, "");
}

ordered_json SdkSettings::TestConfig(const ordered_json& builtInFlags) {
  const std::filesystem::path path = engine::UserDataDir() / kTestConfigFileName;
  std::error_code ec;
  // With an error code passed, a path that cannot be examined counts as no file instead of
  // throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return builtInFlags;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    Warn(path.string(), "cannot be read; the test switches stay as built in");
    return builtInFlags;
  }
  return TestConfigFrom(builtInFlags, text.str(), path.string());
}

// Unlike Shaped, this keeps members the built-in flags lack and checks the kind of switch members
// only. With {"log": 1, "adtest": "yes"}, log becomes the integer 1, not true, while adtest is
// reported as a string and keeps its built-in value.
ordered_json SdkSettings::TestConfigFrom(const ordered_json& builtInFlags, std::string_view text,
                                         std::string_view where) {
  // With exceptions off, a syntax error or empty text yields a discarded value, which must be
  // tested for before file is used.
  json file = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (file.is_discarded()) {
    Warn(where, "is not JSON; the test switches stay as built in");
    return builtInFlags;
  }
  if (!file.is_object()) {
    Warn(where, "is " + std::string(KindOf(file)) +
                    ", not a JSON object; the test switches stay as built in");
    return builtInFlags;
  }
  ordered_json out = builtInFlags;
  for (const auto& [name, value] : file.items()) {
    bool isSwitch = false;
    for (std::string_view s : kSwitchMembers) isSwitch = isSwitch || s == name;
    if (isSwitch) {
      const bool ok = value.is_boolean() ||
                      (value.is_number_integer() && (value == 0 || value == 1));
      if (!ok) {
        Warn(where, "switch \"" + name + "\" is " + std::string(KindOf(value)) +
                        ", expected true/false (or 0/1); it stays as built in");
        continue;
      }
    }
    out[name] = value;
  }
  return out;
}

// Destroys the cached values, so references obtained earlier from the document and text getters
// must not be used afterwards; those from BuiltInConfig and BuiltInHeader stay valid.
void SdkSettings::ReloadForTests() {
  TheCache() = Cache{};
}

}  // namespace sdk::bridge
