/*
 * Checks how the SDK settings documents are held to the shape of their built-in versions. The
 * first test passes damaged copies of the built-in config straight to SdkSettings::Shaped and
 * compares both the result and the logged warnings. The other two write files under a content
 * root, point engine::Content at it and read the documents through the getters, so file lookup and
 * parsing are covered too. The captured log and the data folder come from the fixture.
 */
#include "sdk/bridge/sdk_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk_fixture.h"

namespace sdk_test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using sdk::bridge::SdkSettings;

using SdkSettingsTest = SdkFixture;

// A bad member falls back by itself while the rest of the file still counts; a file that is no
// object at all is replaced whole. In the "too big" case 5000000000 is a valid JSON integer but
// lies above 2147483647, so it is refused for its size and not its type.
TEST_F(SdkSettingsTest, BadDocumentsKeepTheBuiltInValuesAndSayWhy) {
  const ordered_json& shape = SdkSettings::BuiltInConfig();
  struct Case {
    const char* name;
    json file;
    std::vector<std::string> warnings;
    std::function<void(const ordered_json&)> check;
  };
  // Plain json sorts its members by name, so the files built from this copy do not carry over the
  // order of the shape.
  json good = json(shape);
  const std::vector<Case> cases = {
      {"not an object", json::array({1, 2}),
       {"sdk settings: test.json: is an array, not a JSON object; using the built-in document"},
       [&](const ordered_json& d) { EXPECT_EQ(d, shape); }},
      {"a text", json("hello"), {"is a string, not a JSON object"},
       [&](const ordered_json& d) { EXPECT_EQ(d, shape); }},
      {"wrong type",
       [&] { json f = good; f["productId"] = "495"; f["h5_tss_url"] = 7; return f; }(),
       {"member \"productId\" is a string, expected an integer; using the built-in value",
        "member \"h5_tss_url\" is an integer, expected a string; using the built-in value"},
       [&](const ordered_json& d) {
         // The text "495" is not converted; 495 here is the built-in number taking its place.
         EXPECT_EQ(d["productId"], 495);
         EXPECT_EQ(d["h5_tss_url"], shape["h5_tss_url"]);
       }},
      {"fraction", [&] { json f = good; f["is_syn_release"] = 1.5; return f; }(),
       {"member \"is_syn_release\" is a number with a fraction, expected an integer"},
       [&](const ordered_json& d) { EXPECT_EQ(d["is_syn_release"], 1); }},
      {"too big", [&] { json f = good; f["productId"] = 5000000000LL; return f; }(),
       {"member \"productId\" is an integer, expected an integer of 32 bits"},
       [&](const ordered_json& d) { EXPECT_EQ(d["productId"], 495); }},
      {"missing", [&] { json f = good; f.erase("trems_url"); return f; }(),
       {"member \"trems_url\" is missing; using the built-in value"},
       [&](const ordered_json& d) { EXPECT_EQ(d["trems_url"], shape["trems_url"]); }},
      {"nested", [&] { json f = good; f["from_sdk"]["adjust_event_token"] = false; return f; }(),
       {"member \"from_sdk.adjust_event_token\" is a boolean, expected a string"},
       [&](const ordered_json& d) {
         // The warning names the leaf by its dotted path, not from_sdk as a whole, so the check
         // goes down into nested objects.
         EXPECT_EQ(d["from_sdk"]["adjust_event_token"], shape["from_sdk"]["adjust_event_token"]);
       }},
      {"object replaced", [&] { json f = good; f["analy_sdk"] = "x"; return f; }(),
       {"member \"analy_sdk\" is a string, expected an object"},
       [&](const ordered_json& d) { EXPECT_EQ(d["analy_sdk"], shape["analy_sdk"]); }},
      {"unknown", [&] { json f = good; f["extra"] = 1; return f; }(),
       {"unknown member \"extra\" ignored"},
       [&](const ordered_json& d) { EXPECT_FALSE(d.contains("extra")); }},
      {"a setting changed", [&] { json f = good; f["h5_tss_url"] = "http://10.0.0.2/api"; return f; }(),
       {},
       [&](const ordered_json& d) { EXPECT_EQ(d["h5_tss_url"], "http://10.0.0.2/api"); }},
  };
  for (const Case& c : cases) {
    // The log lasts for the whole test, so a warning left from an earlier case could otherwise
    // satisfy this one.
    log.Clear();
    const ordered_json d = SdkSettings::Shaped(shape, c.file, "test.json");
    c.check(d);
    // Comparing the top-level names in sequence catches a wrong order, a member that was dropped
    // and an unknown one that slipped in.
    std::vector<std::string> order;
    for (const auto& [name, v] : d.items()) order.push_back(name);
    std::vector<std::string> shapeOrder;
    for (const auto& [name, v] : shape.items()) shapeOrder.push_back(name);
    EXPECT_EQ(order, shapeOrder) << c.name;
    // Warnings are matched as parts of the log, so a case may leave out the common prefix or the
    // ending. A surplus warning goes unnoticed here, except in the case that expects none.
    for (const auto& w : c.warnings) {
      EXPECT_TRUE(log.Contains(w)) << c.name << ": " << w << "\n" << Logged();
    }
    if (c.warnings.empty()) {
      EXPECT_TRUE(log.Lines().empty()) << c.name << "\n" << Logged();
    }
    // Falling back is reported as a warning, not as an error, because the program carries on with
    // usable values.
    for (const auto& l : log.Lines()) EXPECT_EQ(l.level, engine::LogLevel::Warning);
  }
}

// Covers two ways to fail in one root: sdk_header.json exists but does not parse, and
// sdk_config.json is not there. Their log texts differ.
TEST_F(SdkSettingsTest, AContentFileThatIsNotJsonGivesTheBuiltInDocument) {
  const auto root = dataDir / "content";
  std::filesystem::create_directories(root / "settings");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read.
  std::ofstream(root / "settings" / "sdk_header.json") << "{ not json";
  engine::Content::SetRoot(root);
  EXPECT_EQ(SdkSettings::DeviceHeader(), SdkSettings::BuiltInHeader());
  EXPECT_TRUE(log.Contains("sdk settings: settings/sdk_header.json: cannot be read")) << Logged();
  EXPECT_EQ(SdkSettings::ConfigDocument(), SdkSettings::BuiltInConfig());
  EXPECT_TRUE(log.Contains("settings/sdk_config.json: file not found; using the built-in document"));
}

TEST_F(SdkSettingsTest, TheHeaderFromItsFileKeepsTheBuiltInOrder) {
  const auto root = dataDir / "content";
  std::filesystem::create_directories(root / "settings");
  json reversed = json::object();
  // Members land in this json sorted by name, so "country" comes ahead of "version_code" in the
  // written file, unlike in the built-in header.
  for (const auto& [name, v] : SdkSettings::BuiltInHeader().items()) reversed[name] = v;
  reversed["country"] = "DE";
  std::ofstream(root / "settings" / "sdk_header.json") << reversed.dump();
  engine::Content::SetRoot(root);
  const ordered_json& h = SdkSettings::DeviceHeader();
  EXPECT_EQ(h["country"], "DE");
  // The first key follows the built-in document although the values come from the file.
  EXPECT_EQ(h.begin().key(), "version_code");
  // No line naming the file means it was accepted without a fallback.
  EXPECT_FALSE(log.Contains("settings/sdk_header.json")) << Logged();
}

}  // namespace
}  // namespace sdk_test
