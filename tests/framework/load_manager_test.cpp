/*
 * Checks that LoadManager maps typed asset requests onto plain content files: text assets onto the
 * tables, audio clips onto the sounds folder and UI packages onto the ui folder. SJsonMeta builds
 * on the text assets and parses them into C++ types, naming the file in the log when that fails. A
 * failed load gives an empty optional, or null for a package, and does not throw.
 */
#include "framework/load_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content.h"
#include "engine/log.h"
#include "engine/sounds_dir.h"
#include "framework/s_json_meta.h"

namespace Master {
namespace {

class LoadManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Content::SetRoot(std::string(BW_TEST_FIXTURES) + "/content"); }
  void TearDown() override { engine::Content::SetRoot(BW_CONTENT_DIR); }
};

TEST_F(LoadManagerTest, TextAssetsAreTheTables) {
  const auto text = LoadManager::Load<TextAsset>("language_config");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->text.find("languageName"), std::string::npos);
  // With two arguments the first is a bundle name, and the table is found whatever that name says.
  EXPECT_EQ(LoadManager::Load<TextAsset>("any bundle", "language_config")->name, "language_config");
  EXPECT_FALSE(LoadManager::Load<TextAsset>("no_such_table").has_value());
  EXPECT_FALSE(LoadManager::Load("", AssetType::TextAsset).has_value());
  // An empty path lists the whole folder, so adding a table to the fixtures changes this number.
  EXPECT_EQ(LoadManager::LoadAll<TextAsset>("").size(), 3u);
}

TEST_F(LoadManagerTest, AudioClipsAreTheSoundsThatExist) {
  const auto dir = std::filesystem::temp_directory_path() / ("bw_load_manager_sounds_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Four bytes are no playable sound, but loading a clip here needs only that the file exists.
  std::ofstream(dir / "click.wav") << "RIFF";
  engine::SetSoundsDir(dir);
  EXPECT_EQ(LoadManager::Load<AudioClip>("click")->name, "click");
  EXPECT_FALSE(LoadManager::Load<AudioClip>("missing").has_value());
  EXPECT_FALSE(LoadManager::Load<AudioClip>("../etc/passwd").has_value()) << "names only, no paths";
  EXPECT_EQ(LoadManager::LoadAll<AudioClip>("").size(), 1u);
  // The sounds folder setting is process-wide, so it is cleared before the folder it points to is
  // deleted.
  engine::SetSoundsDir({});
  std::filesystem::remove_all(dir);
}

// The macro reads the two named fields, ignores further columns such as other languages, and
// leaves a missing field at its default. A row that is not an object still throws while parsing,
// which is how the broken table fails as a whole.
struct Row {
  std::string textKey;
  std::string en;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Row, textKey, en)
};

TEST_F(LoadManagerTest, JsonMetaParsesTablesAndNamesTheFileOfABrokenOne) {
  std::string origin;
  const auto rows = SJsonMeta::LoadOrigin<std::vector<Row>>("language_config", origin);
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->at(2).en, "OK");
  EXPECT_FALSE(origin.empty());

  engine::LogCapture log;
  EXPECT_FALSE(SJsonMeta::Load<std::vector<Row>>("missing_table").has_value());
  EXPECT_TRUE(log.Contains("Not Found Json File:missing_table"));
  EXPECT_FALSE(SJsonMeta::LoadOrigin<std::vector<Row>>("not_json", origin).has_value());
  EXPECT_TRUE(log.Contains("SJsonMeta: tables/not_json.json: ")) << log.Texts().back();
  // The output is filled before parsing, so a caller can still inspect text that did not parse.
  EXPECT_EQ(origin, "{\"textKey\": ") << "the raw text is still handed back";
  EXPECT_FALSE(SJsonMeta::Load<std::vector<Row>>("broken_rows").has_value()) << "a row of the wrong shape";
  EXPECT_TRUE(log.Contains("tables/broken_rows.json"));
  EXPECT_EQ(SJsonMeta::LoadData<int>("42"), 42);
}

}  // namespace
}  // namespace Master

#include "ui/ui_package.h"

namespace Master {
namespace {

TEST_F(LoadManagerTest, UiPackagesAreAddedOnceAndFoundAfter) {
  ui::UIPackage* first = LoadManager::AddUpkPackage("Pics");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadManager::AddUpkPackage("bundle name", "Pics"), first) << "already loaded: the same package";
  engine::LogCapture log;
  EXPECT_EQ(LoadManager::AddUpkPackage("NoSuchPackage"), nullptr);
  EXPECT_TRUE(log.Contains("ui/NoSuchPackage/package.json"));
  // The fixture restores the content root but not the package list, so the package is removed
  // here.
  ui::UIPackage::RemoveAllPackages();
}

}  // namespace
}  // namespace Master
