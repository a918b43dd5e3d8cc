// Broken tables are named, file and entry, and the rest of the game plays on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/game_data.h"
#include "engine/content.h"
#include "engine/log.h"

TEST(GameData, PlantRecordsWithoutTemplatesAreNamedAtLoad) {
  engine::Content::SetRoot(BW_TEST_FIXTURES "/bad_content");
  battle::GameData::Reset();
  engine::LogCapture log;
  const battle::DataPlants& plants = battle::GameData::Plants();
  EXPECT_EQ(plants.plants.size(), 2u) << "the table still loads";
  EXPECT_TRUE(log.Contains("tables/DataPlants.json: plants[1] (\"NoPrefab\").PlantPrefab: no template"));
  EXPECT_TRUE(log.Contains("tables/DataPlants.json: plants[1] (\"NoPrefab\").PlantTemp: no template \"Missing\""));
  EXPECT_FALSE(log.Contains("plants[0]"));
  battle::GameData::Plants();  // named once, not at every read
  EXPECT_EQ(log.Lines().size(), 2u);
  battle::GameData::Reset();
}

// A schedule longer than any battle can hold is refused with the table's other checks,
// whatever its spawn times.
TEST(GameData, ALevelWithTooManySpawnsIsRefusedNamingTheLevel) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "bw_levels_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  fs::create_directories(root / "tables");
  std::string spawns;
  for (int i = 0; i < 20000; ++i) spawns += std::string(i ? "," : "") + R"({"monterId":0,"lastTime":0})";
  std::ofstream(root / "tables" / "DataLevel.json")
      << R"({"levels":[{"id":1,"listSwamp":[{"monterId":0,"lastTime":1}]},{"id":2,"listSwamp":[)" << spawns << "]}]}";
  engine::Content::SetRoot(root);
  battle::GameData::Reset();
  try {
    battle::GameData::Levels();
    ADD_FAILURE() << "accepted";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.file(), "tables/DataLevel.json");
    EXPECT_EQ(e.field(), "levels[1].listSwamp");
    EXPECT_NE(std::string(e.what()).find("has 20000 spawns; a level takes at most 250"), std::string::npos) << e.what();
  }
  battle::GameData::Reset();
  engine::Content::SetRoot({});
  fs::remove_all(root);
}
