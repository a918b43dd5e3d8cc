/*
 * Checks the index that finds bundle assets and loaded objects by partial path. Each asset path is
 * cut down to a set of keys, from the bare file name up to the path below the top assets folder,
 * and a bundle's item answers lookups by those keys. Loaded objects join the same item afterwards
 * and can also be found by object name and type, until Unload drops the item.
 */
#include "framework/asset_object_group.h"

#include <gtest/gtest.h>

namespace Master {
namespace {

TEST(AssetObjectGroup, PathKeysClimbTheFoldersShortestFirst) {
  // The top "assets" folder goes first; then each step adds one parent folder and gives a key with
  // the extension and one without, so three levels make six keys.
  EXPECT_EQ(AssetObjectGroup::GetAllFileNamePath("assets/ui/icons/coin.png", true),
            (std::vector<std::string>{"coin.png", "coin", "icons/coin.png", "icons/coin", "ui/icons/coin.png",
                                      "ui/icons/coin"}));
  // Both leading folders are dropped, and a name without an extension gives one key, not two equal
  // ones.
  EXPECT_EQ(AssetObjectGroup::GetAllFileNamePath("assets/assetsmaster/readme", true),
            (std::vector<std::string>{"readme"}));
  EXPECT_EQ(AssetObjectGroup::RemoveTopAssetsDirName("assetsmaster/a/b.txt"), "a/b.txt");
  // The folder is removed at the start of a path only; "assets" further in is an ordinary folder.
  EXPECT_EQ(AssetObjectGroup::RemoveTopAssetsDirName("other/assets/b.txt"), "other/assets/b.txt");
}

TEST(AssetObjectGroup, IndexesBundleAssetsAndLoadedObjectsByPartialPath) {
  AssetObjectGroup group;
  auto bundle = std::make_shared<AssetBundle>(
      AssetBundle{"icons", {"assets/ui/icons/coin.png", "assets/ui/icons/gem.png", "assets/ui/bg.png"}});
  group.AddAssetBundleItem("icons", bundle);
  EXPECT_TRUE(group.HasItem("icons"));
  EXPECT_EQ(group.GetAssetBundle("icons"), bundle);
  EXPECT_TRUE(group.HasAsset("icons", "coin"));
  EXPECT_TRUE(group.HasAsset("icons", "icons/gem.png"));
  EXPECT_FALSE(group.HasAsset("icons", "assets/ui/bg.png")) << "top folder stripped";
  // The match is on the folder itself, so bg.png, one level up in ui, is left out.
  EXPECT_EQ(group.GetItem("icons")->GetAllFileNameInDir("icons"),
            (std::vector<std::string>{"ui/icons/coin.png", "ui/icons/gem.png"}));

  auto coin = std::make_shared<AssetObject>(AssetObject{"Coin", "ui/icons/coin.png", "Sprite", 7});
  group.AddLoadedObject("icons", {coin});
  AssetBundleItem* item = group.GetItem("icons");
  EXPECT_EQ(item->GetObject("icons/coin"), coin);
  EXPECT_EQ(item->GetObject("Coin"), coin) << "a name with capitals is a key too";
  EXPECT_EQ(item->GetObject("coin", "Sprite"), coin);
  // The key matches, but the object is a Sprite, so a request for another type gets null.
  EXPECT_EQ(item->GetObject("coin", "AudioClip"), nullptr);
  // The short name leads to a list of full paths; its head is the path of the coin.
  ASSERT_NE(item->GetNameLink("coin"), nullptr);
  EXPECT_EQ(*item->GetNameLink("coin")->head(), "ui/icons/coin.png");

  group.Unload("icons");
  EXPECT_FALSE(group.HasItem("icons"));
  EXPECT_EQ(group.GetItem("icons"), nullptr);
}

}  // namespace
}  // namespace Master
