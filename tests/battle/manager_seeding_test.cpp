// First-start values of the preference store and the copy of the text table.
#include "battle/seeding.h"
#include "manager_test_world.h"

namespace {

using engine::PlayerPrefs;
namespace prefs = battle::prefs;

// The base SetUp empties the preference store and resets the tables, so each value read here was
// written by the test itself or by the seeding.
class SeedPreferencesTest : public manager_test::ManagerTest {};

TEST_F(SeedPreferencesTest, FirstStartWritesEveryFirstValue) {
  // The arguments are, in order: wipe the store first, open the development levels, and use the
  // Vietnamese texts.
  battle::SeedPreferences(false, false, false);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kPlayerGold), 1000);
  for (int id = 0; id < 3; ++id) {
    EXPECT_EQ(PlayerPrefs::Type(prefs::PlayerItemKey(id)), engine::PrefType::Int);
    // The default of -1 tells a stored 0 from a missing key, which would otherwise read the same.
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::PlayerItemKey(id), -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::ShopItemKey(id)), 20);
  }
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kSelectedLevel, -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kUnlockLevel), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kSound), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kMusic), 1);
  // The trailing space belongs to the stored text.
  EXPECT_EQ(PlayerPrefs::GetString(prefs::kLevelText), "Level ");
  EXPECT_EQ(PlayerPrefs::GetString(prefs::kDialogGold), "gold");
}

TEST_F(SeedPreferencesTest, SortsTheShopItemsById) {
  battle::SeedPreferences(false, false, false);
  // Seeding reorders the shared table itself, so afterwards an item's index equals its id.
  const auto& items = battle::GameData::Shop().itemsShop;
  ASSERT_EQ(items.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(items[static_cast<size_t>(i)].id, i);
}

TEST_F(SeedPreferencesTest, TheDevelopmentUnlockOpensFiftyLevels) {
  battle::SeedPreferences(false, true, false);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kUnlockLevel), 50);
}

TEST_F(SeedPreferencesTest, SavedProgressIsKept) {
  // Sound and gold are among the saved keys and music is not, which shows that presence is judged
  // key by key.
  PlayerPrefs::SetInt(prefs::kPlayerGold, 40);
  PlayerPrefs::SetInt(prefs::kUnlockLevel, 4);
  PlayerPrefs::SetInt(prefs::kSelectedLevel, 2);
  PlayerPrefs::SetInt(prefs::kSound, 0);
  PlayerPrefs::SetInt(prefs::ShopItemKey(0), 7);
  // The development unlock is on here, yet the saved level 4 wins over 50: it alters the first
  // value only.
  battle::SeedPreferences(false, true, false);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kPlayerGold), 40);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kUnlockLevel), 4);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kSelectedLevel), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kSound), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kMusic), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::ShopItemKey(0)), 7);
  // Item keys come only with the gold key: a store with gold keeps a missing one absent.
  EXPECT_FALSE(PlayerPrefs::HasKey(prefs::PlayerItemKey(1)));
  // Shop key 0 was saved above; saving one item does not bring in the others.
  EXPECT_FALSE(PlayerPrefs::HasKey(prefs::ShopItemKey(2)));
}

TEST_F(SeedPreferencesTest, CleanDataStartsOverFromTheFirstValues) {
  PlayerPrefs::SetInt(prefs::kPlayerGold, 40);
  PlayerPrefs::SetInt(prefs::kUnlockLevel, 4);
  // A key the seeding does not know shows that the whole store is wiped, not just the known names.
  PlayerPrefs::SetString("Unrelated", "x");
  battle::SeedPreferences(true, false, false);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kPlayerGold), 1000);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kUnlockLevel), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Unrelated"));
}

TEST_F(SeedPreferencesTest, TextsFollowTheDeviceLanguageOfEachStart) {
  // A key outside the text table has to survive the copying of the texts.
  PlayerPrefs::SetString("Old Key", "kept");
  battle::SeedPreferences(false, false, true);
  EXPECT_EQ(PlayerPrefs::GetString(prefs::kLevelText), "Màn ");
  EXPECT_EQ(PlayerPrefs::GetString(prefs::kDialogGold), "vàng");
  // A second start on the same store: texts are overwritten each time, unlike gold or levels,
  // which are kept once present.
  battle::SeedPreferences(false, false, false);
  EXPECT_EQ(PlayerPrefs::GetString(prefs::kLevelText), "Level ");
  EXPECT_EQ(PlayerPrefs::GetString("Old Key"), "kept");
}

TEST_F(SeedPreferencesTest, AnUnreadableShopTableLeavesTheGoldForTheNextStart) {
  engine::Content::SetRoot(BW_TEST_FIXTURES "/manager/broken_tables");
  // The reset follows the change of root, so that no table read from the previous root stays in
  // use.
  battle::GameData::Reset();
  engine::LogCapture log;
  battle::SeedPreferences(false, false, false);
  EXPECT_TRUE(log.Contains("shop table unreadable"));
  EXPECT_TRUE(log.Contains("text table unreadable"));
  // The gold key also marks the items as seeded. Writing it now would make the next start skip
  // them, even with a readable table.
  EXPECT_FALSE(PlayerPrefs::HasKey(prefs::kPlayerGold));
  // Levels and sound do not depend on the tables, so they are seeded despite the failure.
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kUnlockLevel), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(prefs::kSound), 1);
}

}  // namespace
