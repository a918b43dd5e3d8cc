// Broken tables are named, file and entry, and the rest of the game plays on.
#include <gtest/gtest.h>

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
