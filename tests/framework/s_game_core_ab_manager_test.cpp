/*
 * Checks which of two game configurations a player ends up with: the one built into the app or an
 * encoded one, either delivered by a caller or kept in PlayerPrefs. A CoreConfig travels as Base64
 * over JSON, and the tests tell the winner by its balance text or by pointer identity. The pinned
 * version and the stored text live in preferences shared by the whole process, so the fixture
 * wipes them before and after each test.
 */
#include "framework/s_game_core_ab_manager.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace Master {
namespace {

struct CoreConfig : ISGameCoreVersion {
  int32_t version = 0;
  int32_t subVersion = 0;
  int32_t minSubVersion = 0;
  std::string balance;
  int32_t GetVersion() const override { return version; }
  int32_t GetSubVersion() const override { return subVersion; }
  int32_t GetMinSubVersion() const override { return minSubVersion; }
  CoreConfig() = default;
  CoreConfig(int32_t v, int32_t s, int32_t m, std::string b) : version(v), subVersion(s), minSubVersion(m), balance(std::move(b)) {}
  // Field names double as JSON keys. A key absent from the text takes its value from a
  // default-constructed CoreConfig, so the default constructor must stay beside the four-argument
  // one.
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CoreConfig, version, subVersion, minSubVersion, balance)
};

std::string Encoded(const CoreConfig& c) { return Base64Encode(nlohmann::json(c).dump()); }

class SGameCoreAbManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::PlayerPrefs::DeleteAll(); }
  void TearDown() override { engine::PlayerPrefs::DeleteAll(); }
  // Passed as an out argument. When stored or remote text is taken it receives readable text, not
  // the Base64 form.
  std::string origin;
};

TEST_F(SGameCoreAbManagerTest, FirstStartUsesTheBuiltInOneAndPinsItsVersion) {
  auto builtIn = std::make_shared<CoreConfig>(3, 4, 0, "built-in");
  EXPECT_EQ(SGameCoreAbManager::LoadFromAbGameCoreData(builtIn, origin), builtIn);
  // Loading alone pins nothing; 0 is what an unpinned player reads.
  EXPECT_EQ(SGameCoreAbManager::GetGameCoreVersion(), 0);
  SGameCoreAbManager::SaveGameCoreVersion(*builtIn);
  EXPECT_EQ(SGameCoreAbManager::GetGameCoreVersion(), 3);
  SGameCoreAbManager::SaveGameCoreVersion(CoreConfig(4, 0, 0, ""));
  EXPECT_EQ(SGameCoreAbManager::GetGameCoreVersion(), 3) << "pinned once";
}

TEST_F(SGameCoreAbManagerTest, RemoteSubVersionsAreAcceptedOnlyWhenTheBuiltInMayUpgrade) {
  struct Case {
    int32_t builtInSub;
    int32_t remoteMin;
    bool accepted;
  };
  // The remote is always 3.5. Built-in 4 is below 5 and reaches the minimum 2, so it upgrades; 5
  // is not below 5; 4 misses the minimum 5.
  for (const Case c : {Case{4, 2, true}, Case{5, 2, false}, Case{4, 5, false}}) {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetInt(SGameCoreAbManager::KeyPlayVersion, 3);
    auto current = std::make_shared<CoreConfig>(3, c.builtInSub, 0, "built-in");
    const std::string remote = Encoded(CoreConfig(3, 5, c.remoteMin, "remote"));
    origin = "untouched";
    auto use = SGameCoreAbManager::UpdateAbGameCoreData(current, remote, origin);
    EXPECT_EQ(use->balance, c.accepted ? "remote" : "built-in") << c.builtInSub << " " << c.remoteMin;
    // Accepted text is stored exactly as it came, still encoded. A refused one leaves the key
    // unset.
    EXPECT_EQ(engine::PlayerPrefs::GetString(SGameCoreAbManager::KeyAbData), c.accepted ? remote : "");
    EXPECT_EQ(origin == "untouched", !c.accepted);
  }
}

TEST_F(SGameCoreAbManagerTest, AnAppUpdateKeepsThePlayerOnTheStoredConfigurationOfTheirVersion) {
  engine::PlayerPrefs::SetInt(SGameCoreAbManager::KeyPlayVersion, 3);
  engine::PlayerPrefs::SetString(SGameCoreAbManager::KeyAbData, Encoded(CoreConfig(3, 5, 0, "stored v3")));
  auto builtInV4 = std::make_shared<CoreConfig>(4, 0, 0, "built-in v4");
  // The pin is 3, so the stored 3.5 wins although the built-in version 4 is higher.
  EXPECT_EQ(SGameCoreAbManager::LoadFromAbGameCoreData(builtInV4, origin)->balance, "stored v3");
  EXPECT_NE(origin.find("stored v3"), std::string::npos);

  auto builtInV3 = std::make_shared<CoreConfig>(3, 4, 0, "built-in v3");
  EXPECT_EQ(SGameCoreAbManager::LoadFromAbGameCoreData(builtInV3, origin)->balance, "stored v3")
      << "a newer sub-version the built-in one may upgrade to";
  // A sub-version of 9 does not help when the version, 2, is not the pinned 3.
  engine::PlayerPrefs::SetString(SGameCoreAbManager::KeyAbData, Encoded(CoreConfig(2, 9, 0, "stored v2")));
  EXPECT_EQ(SGameCoreAbManager::LoadFromAbGameCoreData(builtInV3, origin)->balance, "built-in v3");
}

TEST_F(SGameCoreAbManagerTest, BrokenTextNeverReplacesTheConfigurationAndIsLogged) {
  engine::LogCapture log;
  auto current = std::make_shared<CoreConfig>(3, 4, 0, "built-in");
  EXPECT_EQ(SGameCoreAbManager::UpdateAbGameCoreData(current, "%%% not base64", origin), current);
  // Valid Base64 around invalid JSON, so this one fails a stage later than the call above.
  EXPECT_EQ(SGameCoreAbManager::UpdateAbGameCoreData(current, Base64Encode("{oops"), origin),
            current);
  engine::PlayerPrefs::SetString(SGameCoreAbManager::KeyAbData, "also broken");
  EXPECT_EQ(SGameCoreAbManager::LoadFromAbGameCoreData(current, origin), current);
  // One line for each of the two updates and the load. The empty update below runs after this
  // count.
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_TRUE(log.Contains("GameCoreAbManager->update from ab data failed: not Base64"));
  EXPECT_EQ(SGameCoreAbManager::UpdateAbGameCoreData(current, "", origin), current);
}

TEST_F(SGameCoreAbManagerTest, AnUnpinnedPlayerTakesTheRemoteVersionForTheDecisionOnly) {
  auto current = std::make_shared<CoreConfig>(3, 4, 0, "built-in");
  // With nothing pinned, the remote's own 7 stands in as the player's version, so built-in 3
  // loses.
  auto use = SGameCoreAbManager::UpdateAbGameCoreData(current, Encoded(CoreConfig(7, 5, 0, "remote")), origin);
  EXPECT_EQ(use->balance, "remote");
  EXPECT_EQ(SGameCoreAbManager::GetGameCoreVersion(), 0) << "nothing pinned";
}

}  // namespace
}  // namespace Master
