/*
 * Checks how LanguageMgr loads its table, picks a language, switches it and looks texts up. The
 * table is a JSON array of rows, with a textKey and one text per language. The current language
 * comes from the stored preference, then the device, then English, and the outcome is written back
 * to the preferences. Reset discards the loaded state, so a test that changes the content root or
 * the preferences calls it before using the manager again. Table problems are reported to the log
 * while the load goes on, and a LogCapture made before the load collects them.
 */
#include "framework/language_mgr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/content.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "framework/util.h"
#include "sdk/sdk_test.h"

namespace Master {
namespace {

// The fixture table: en, vi, fr and ar; framework log lines on.
class LanguageMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Content::SetRoot(std::string(BW_TEST_FIXTURES) + "/content");
    engine::PlayerPrefs::DeleteAll();
    LanguageMgr::Reset();
    LanguageMgr::sysLanguageCode = [] { return std::string(); };  // a device that says nothing
    Util::IsLog = true;
    sdk::SdkTest::NeedLog = true;
  }
  // The hooks, switches, preferences and content root are process-wide and outlive the fixture, so
  // each is put back for the tests that follow.
  void TearDown() override {
    Util::IsLog = false;
    sdk::SdkTest::NeedLog = false;
    LanguageMgr::sysLanguageCode = nullptr;
    LanguageMgr::Reset();
    engine::PlayerPrefs::DeleteAll();
    engine::Content::SetRoot(BW_CONTENT_DIR);
  }
};

TEST_F(LanguageMgrTest, FallbackOrderIsStoredChoiceThenDeviceThenEnglish) {
  struct Case {
    const char* stored;
    const char* device;
    const char* expected;
    const char* type;  // the first-set log's Type, or "" when the stored choice is taken
  };
  // "FR" matches the table's "fr", so the case of the device code does not matter. A stored "de"
  // is not in the table and is passed over for the device's "fr"; a device's "de" likewise gives
  // way to English.
  const Case cases[] = {
      {"vi", "fr", "vi", ""},       {"", "FR", "fr", "Device"},  {"de", "fr", "fr", "Device"},
      {"", "de", "en", "Default"},  {"", "", "en", "Default"},
  };
  for (const Case& c : cases) {
    // The previous round stored its outcome. Without this the second case would find "vi" from the
    // first and never ask the device.
    engine::PlayerPrefs::DeleteAll();
    if (*c.stored) engine::PlayerPrefs::SetString(LanguageMgr::SaveKey, c.stored);
    LanguageMgr::Reset();
    // The lambda stays installed after this round ends, so it holds its own copy of the string
    // rather than a reference to a local.
    const std::string device = c.device;
    LanguageMgr::sysLanguageCode = [device] { return device; };
    engine::LogCapture log;
    EXPECT_EQ(LanguageMgr::curLanguageKey(), c.expected) << c.stored << "/" << c.device;
    // Reading the current language also saves it, even when it came from the English default.
    EXPECT_EQ(engine::PlayerPrefs::GetString(LanguageMgr::SaveKey), c.expected) << "stored";
    if (*c.type) {
      EXPECT_TRUE(log.Contains(std::string("GameLanguage First Set --> ") + c.expected));
      EXPECT_TRUE(log.Contains(std::string("Type=") + c.type));
    } else {
      EXPECT_FALSE(log.Contains("First Set"));
    }
  }
}

TEST_F(LanguageMgrTest, SwitchingChangesTextsAndTellsListenersOnce) {
  LanguageMgr& mgr = LanguageMgr::Instance();
  int heard = 0;
  // The address of the counter serves as the listener's identity, and the same address removes it
  // at the end.
  mgr.listener.OnLanguageChange(&heard, [&] { ++heard; });
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "en");
  // Settling the first language may itself notify, so counting starts from here.
  heard = 0;
  std::string text;
  ASSERT_TRUE(mgr.GetTextByKey("OK", text));
  EXPECT_EQ(text, "OK");
  LanguageMgr::SetCurLanguageKey("vi");
  EXPECT_EQ(heard, 1);
  ASSERT_TRUE(mgr.GetTextByKey("OK", text));
  EXPECT_EQ(text, "Đồng ý");
  EXPECT_EQ(mgr.curLanguageName(), "Tiếng Việt");
  LanguageMgr::SetCurLanguageKey("vi");
  EXPECT_EQ(heard, 1) << "switching to the current language emits nothing";

  engine::LogCapture log;
  LanguageMgr::SetCurLanguageKey("xx");
  // An unsupported code is refused with a log line and the language in use stays.
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "vi");
  EXPECT_TRUE(log.Contains("GameLanguage This language is not supported: xx"));
  // The manager outlives this test while the lambda refers to a local counter, so the registration
  // must go before the counter does.
  mgr.listener.Remove(&heard);
}

TEST_F(LanguageMgrTest, TestButtonCyclesInTheTablesOrder) {
  LanguageMgr& mgr = LanguageMgr::Instance();
  EXPECT_EQ(LanguageMgr::supportOrder(), (std::vector<std::string>{"en", "vi", "fr", "ar"}));
  std::vector<std::string> seen;
  // Four languages and five presses: starting from English, the fourth press wraps back to "en"
  // and the fifth repeats "vi".
  for (int i = 0; i < 5; ++i) {
    mgr.SwitchLanguage_Test();
    seen.push_back(LanguageMgr::curLanguageKey());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"vi", "fr", "ar", "en", "vi"}));
}

TEST_F(LanguageMgrTest, RightToLeftIsArabic) {
  EXPECT_FALSE(LanguageMgr::IsRTLText());
  LanguageMgr::SetCurLanguageKey("ar");
  EXPECT_TRUE(LanguageMgr::IsRTLText());
}

TEST_F(LanguageMgrTest, MissingKeyOrLanguageGivesTheErrorLine) {
  engine::LogCapture log;
  EXPECT_FALSE(LanguageMgr::GetLanguageText("Not a key").has_value());
  EXPECT_TRUE(log.Contains("LanguagePresenter->GetLanguageText no row for the key，key=Not a key，_languageKey=en"))
      << (log.Texts().empty() ? "" : log.Texts().back());
  LanguageMgr::SetCurLanguageKey("vi");
  // The row exists but has no Vietnamese text. The lookup fails and does not fall back to the
  // English one.
  EXPECT_FALSE(LanguageMgr::GetLanguageText("Only English").has_value());
  EXPECT_TRUE(log.Contains("，key=Only English，_languageKey=vi"));
  EXPECT_EQ(LanguageMgr::GetLanguageText("OK"), "Đồng ý");
  // A failed lookup must empty the output, so a caller that reuses a string does not show the text
  // of an earlier key.
  std::string text = "stale";
  EXPECT_FALSE(LanguageMgr::Instance().GetTextByKey("   ", text));
  EXPECT_EQ(text, "");
}

TEST_F(LanguageMgrTest, DottedKeysRegisterUnderTheirPrefixOnce) {
  LanguageMgr& mgr = LanguageMgr::Instance();
  const auto* keys = mgr.KeysWithPrefix("Dialog");
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(*keys, (std::vector<std::string>{"Dialog.title", "Dialog.body"}));
  // A single row can serve several keys: both lead to the same row, while the prefix list names
  // them separately.
  EXPECT_EQ(mgr.RowOf("Dialog.title"), mgr.RowOf("Dialog.body")) << "one row, two keys";
  // A key without a dot has no prefix, so it opens no group, not even under its own name.
  EXPECT_EQ(mgr.KeysWithPrefix("OK"), nullptr);
}

TEST_F(LanguageMgrTest, GapsInTheTableAreReportedWhileLogging) {
  // The gaps are reported while the table loads, so the capture must exist before the manager is
  // first used.
  engine::LogCapture log;
  LanguageMgr::Instance();
  EXPECT_TRUE(log.Contains("LoadLanguageConfigError:Only English, miss:vi"));
  EXPECT_FALSE(log.Contains("LoadLanguageConfigError:textFont"));
}

TEST_F(LanguageMgrTest, AMalformedTableNamesTheFileAndTheRowAndKeepsTheRest) {
  const auto root = std::filesystem::temp_directory_path() / ("bw_language_broken_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "tables");
  // The broken table takes the name the manager loads, inside a scratch root, so the shared
  // fixture stays untouched.
  std::filesystem::copy_file(std::string(BW_TEST_FIXTURES) + "/content/tables/broken_rows.json",
                             root / "tables" / "language_config.json",
                             std::filesystem::copy_options::overwrite_existing);
  engine::Content::SetRoot(root);
  LanguageMgr::Reset();
  engine::LogCapture log;
  std::string text;
  EXPECT_TRUE(LanguageMgr::Instance().GetTextByKey("Fine", text)) << "later rows still load";
  // Rows are counted from zero, and the message gives both the index and the kind of value found
  // there.
  EXPECT_TRUE(log.Contains("LanguageMgr: tables/language_config.json: row 1: expected an object, got string"));
  EXPECT_TRUE(log.Contains("LanguageMgr: tables/language_config.json: row 2: field \"en\" is not a text"));
  EXPECT_FALSE(LanguageMgr::Instance().GetTextByKey("Count", text));

  std::ofstream(root / "tables" / "language_config.json") << "{\"not\": \"an array\"}";
  // The file was rewritten under the same name. Resetting the manager alone could leave the
  // earlier text in the content cache, and the new content would not be read.
  engine::Content::ClearCache();
  LanguageMgr::Reset();
  EXPECT_EQ(LanguageMgr::supportTypes().size(), 1u) << "English only";
  EXPECT_TRUE(log.Contains("tables/language_config.json: expected an array of rows"));
  std::filesystem::remove_all(root);
}

TEST_F(LanguageMgrTest, AMissingTableLeavesEnglishAlone) {
  engine::Content::SetRoot(std::filesystem::temp_directory_path() / ("bw_no_content_here_" + std::to_string(::getpid())));
  LanguageMgr::Reset();
  engine::LogCapture log;
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "en");
  // No table was read, so English and its display name come from the code itself.
  EXPECT_EQ(LanguageMgr::supportTypes().at("en"), "English");
  EXPECT_TRUE(log.Contains("Not Found Json File:language_config"));
}

TEST(LanguageConfig, TheShippedTableHasEnglishAndVietnameseForEveryText) {
  engine::Content::SetRoot(BW_CONTENT_DIR);
  LanguageMgr::Reset();
  engine::LogCapture log;
  // Gaps are reported only while logging is on. With these switches off, the checks for a clean
  // log below would pass whatever the table holds, so they must be on before supportOrder loads
  // it.
  Util::IsLog = true;
  sdk::SdkTest::NeedLog = true;
  const auto& order = LanguageMgr::supportOrder();
  Util::IsLog = false;
  sdk::SdkTest::NeedLog = false;
  EXPECT_EQ(order, (std::vector<std::string>{"en", "vi"}));
  EXPECT_FALSE(log.Contains("LoadLanguageConfigError")) << "no gaps";
  EXPECT_FALSE(log.Contains("LanguageMgr:")) << "no malformed rows";
  LanguageMgr::Reset();
}

}  // namespace
}  // namespace Master
