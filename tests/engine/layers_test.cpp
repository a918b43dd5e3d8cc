/*
 * Checks the lookups between layer names and numbers in both directions, the bit masks built from
 * them, and how names are set, cleared and refused. Numbers run from 0 to 31, and a layer's bit is
 * 1 shifted left by its number. Tests that rename layers hold a guard object for their whole
 * scope, and log captures show which refusals are reported.
 */
#include "engine/layers.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace engine {
namespace {

// The table is process-wide: tests that change it put the defaults back.
struct RestoreLayerNames {
  // Runs on leaving the scope, so a test that an ASSERT ends early still restores the table.
  ~RestoreLayerNames() { LayerMask::ResetLayerNames(); }
};

TEST(LayerMask, DefaultTableNamesTheBattleAndUiLayers) {
  struct Row {
    const char* name;
    int32_t layer;
  };
  for (const Row& r :
       {Row{"Default", 0}, Row{"UI", 5}, Row{"Monsters", 8}, Row{"Plants", 9}, Row{"All", 10}}) {
    EXPECT_EQ(LayerMask::NameToLayer(r.name), r.layer) << r.name;
    EXPECT_EQ(LayerMask::LayerToName(r.layer), r.name);
  }
}

TEST(LayerMask, UnknownNamesAndNumbersAnswerEmpty) {
  EXPECT_EQ(LayerMask::NameToLayer("Zombies"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("monsters"), -1) << "names are case-sensitive";
  EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by \"\"";
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
}

TEST(LayerMask, GetMaskSetsOneBitPerNamedLayer) {
  EXPECT_EQ(LayerMask::GetMask({"Monsters"}), 1u << 8);
  // Bits are joined with OR, so naming Plants twice changes nothing: 512 | 1024 = 1536.
  EXPECT_EQ(LayerMask::GetMask({"Plants", "All", "Plants"}), (1u << 9) | (1u << 10));
  EXPECT_EQ(LayerMask::GetMask({}), 0u);
  LogCapture log;
  EXPECT_EQ(LayerMask::GetMask({"Default", "Nope"}), 1u) << "an unknown name adds nothing";
  EXPECT_TRUE(log.Contains("unknown layer \"Nope\""));
}

TEST(LayerMask, LayerBitRefusesNumbersOutsideTheTable) {
  // The highest layer takes the top bit of the 32-bit mask.
  EXPECT_EQ(LayerMask::LayerBit(31), 0x80000000u);
  LogCapture log;
  EXPECT_EQ(LayerMask::LayerBit(32), 0u);
  EXPECT_EQ(LayerMask::LayerBit(-1), 0u);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(LayerMask, NamesCanBeSetRenamedAndCleared) {
  RestoreLayerNames restore;
  ASSERT_TRUE(LayerMask::SetLayerName(12, "Pickups"));
  EXPECT_EQ(LayerMask::NameToLayer("Pickups"), 12);
  EXPECT_EQ(LayerMask::GetMask({"Pickups"}), 1u << 12);
  ASSERT_TRUE(LayerMask::SetLayerName(12, "Suns"));
  EXPECT_EQ(LayerMask::NameToLayer("Pickups"), -1);
  // An empty name clears the layer, after which its old name is no longer found.
  ASSERT_TRUE(LayerMask::SetLayerName(8, ""));
  EXPECT_EQ(LayerMask::NameToLayer("Monsters"), -1);
  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("Monsters"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Suns"), -1);
}

TEST(LayerMask, SettingADuplicateNameOrABadNumberIsRefused) {
  RestoreLayerNames restore;
  LogCapture log;
  EXPECT_FALSE(LayerMask::SetLayerName(3, "Plants"));
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
  EXPECT_FALSE(LayerMask::SetLayerName(-1, "Far"));
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_TRUE(log.Contains("already layer 9"));
  // The refused call left layer 3 without a name.
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_TRUE(LayerMask::SetLayerName(9, "Plants")) << "renaming a layer to its own name is fine";
}

}  // namespace
}  // namespace engine
