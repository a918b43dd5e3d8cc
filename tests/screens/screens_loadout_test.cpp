// The loadout panel: five plants and up to three owned items, chosen in order and handed
// to the battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/game_manager.h"
#include "battle/item_plant_seleted.h"
#include "battle/magic_item.h"
#include "battle/magic_item_selected.h"
#include "battle/plant_item.h"
#include "battle/prefs_keys.h"
#include "engine/button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "screens/plant_and_skill.h"
#include "screens_test_support.h"

namespace {

using engine::GameObject;
using screens::PlantAndSkill;
using screenstest::Shown;

// Drives a PlantAndSkill panel by button clicks in a small hand-built scene, then checks its
// lists, its two bars of chosen slots and what the battle receives. PlayerPrefs is the input side:
// a test stores owned counts, names or the lock text first and then calls Build, whose single tick
// makes the panel read them. Later clicks and the closing of the shop read the store again, so a
// test can change counts halfway through. Entries are found by id, and both bars are read back as
// lists of ids.
void Own(int32_t itemId, int32_t units) {
  engine::PlayerPrefs::SetInt(battle::prefs::PlayerItemKey(itemId), units);
}

// GoogleTest makes a new fixture object for each test, so the world and the pointers start empty.
// The preferences and the plant table are shared by the whole process, which is why SetUp has to
// reset them.
class LoadoutTest : public ::testing::Test {
 protected:
  void SetUp() override { screenstest::FreshProcess(); }
  void TearDown() override { engine::PlayerPrefs::DeleteAll(); }

  // The battle scene around the panel, with the battle at a level position; the panel is
  // built on the first frame.
  void Build(int32_t level = 0) {
    GameObject* root = world.CreateObject("PlantsAndSkillTables");
    GameObject* battleObject = world.CreateObject("GameManager");
    battleObject->SetActive(false);  // woken once its scene references are set
    battleManager = battleObject->AddComponent<battle::GameManager>();
    battleManager->PlantsAndSkillTables = root;
    battleObject->SetActive(true);
    // Has to be set before the tick at the end of Build, because the entries take their locked or
    // open look when the panel is built in that frame.
    battleManager->level = level;

    screenstest::PanelAnimator(root);
    panel = root->AddComponent<PlantAndSkill>();
    panel->shops = world.CreateObject("Shops", root);
    screenstest::PanelAnimator(panel->shops.Get());
    panel->ScareCrow = world.CreateObject("ScareCrow", root);
    screenstest::PanelAnimator(panel->ScareCrow.Get());
    GameObject* info = world.CreateObject("InfoPlant", root);
    info->AddComponent<engine::Image>();
    // The order of these names fixes the indexes in infoTexts: 0 is Name and 3 is Soul, the two
    // that the grid test reads.
    for (const char* line : {"Name", "Info", "Power", "Soul"})
      infoTexts.push_back(world.CreateObject(line, info)->AddComponent<engine::Text>());
    panel->infoPlant = info;
    panel->plantsTable = world.CreateObject("PlantsTable", root);
    panel->PlantItemPreb = engine::TemplateRef{"PlantEntry"};
    panel->ItemBar = world.CreateObject("ItemBar", panel->ScareCrow.Get());
    panel->ItemBarPref = engine::TemplateRef{"MagicEntry"};
    panel->PlayButton = world.CreateObject("PlayButton", root);
    // Hidden from the start, so a test that finds it active knows that the panel switched it on.
    panel->PlayButton->SetActive(false);
    for (int i = 0; i < 5; ++i) {
      GameObject* o = world.CreateObject("PlantSlot" + std::to_string(i), root);
      auto* slot = o->AddComponent<battle::ItemPlantSeleted>();
      slot->icon = world.CreateObject("Icon", o)->AddComponent<engine::Image>();
      slot->price = world.CreateObject("Price", o)->AddComponent<engine::Text>();
      panel->plantsSeletedBar.emplace_back(slot);
      o->SetActive(false);  // authored hidden until something is chosen
    }
    for (int i = 0; i < 3; ++i) {
      GameObject* o = world.CreateObject("ItemSlot" + std::to_string(i), root);
      auto* slot = o->AddComponent<battle::MagicItemSelected>();
      slot->icon = world.CreateObject("Icon", o)->AddComponent<engine::Image>();
      slot->price = world.CreateObject("Price", o)->AddComponent<engine::Text>();
      panel->magicSelectedGroup.emplace_back(slot);
      o->SetActive(false);
    }
    // Fills panel->plants and panel->items. Before this frame the entry helpers below would find
    // nothing.
    world.Tick(screenstest::kDt);
  }

  // Looks up by position, which equals the id only because the panel keeps its entries in id
  // order; the grid test checks that.
  battle::PlantItem* PlantEntry(int32_t id) {
    return panel->plants.at(static_cast<size_t>(id)).Get();
  }
  battle::MagicItem* ItemEntry(int32_t id) {
    return panel->items.at(static_cast<size_t>(id)).Get();
  }
  // Goes through the entry's button, so a locked plant or a full list is refused by the panel's
  // own code and not by this helper.
  void ClickPlant(int32_t id) { PlantEntry(id)->GetComponent<engine::Button>()->Click(); }
  void ClickItem(int32_t id) { ItemEntry(id)->GetComponent<engine::Button>()->Click(); }
  bool PlayShown() { return panel->PlayButton->activeSelf(); }

  // Ids shown by the active slots of the selected-plants bar, in slot order.
  std::vector<int32_t> PlantBar() {
    std::vector<int32_t> ids;
    for (auto& slot : panel->plantsSeletedBar)
      if (slot->gameObject()->activeSelf()) ids.push_back(slot->id);
    return ids;
  }
  // The same for the chosen items. An empty result means that every slot is hidden, whatever ids
  // the slots hold.
  std::vector<int32_t> ItemBar() {
    std::vector<int32_t> ids;
    for (auto& slot : panel->magicSelectedGroup)
      if (slot->gameObject()->activeSelf()) ids.push_back(slot->id);
    return ids;
  }

  engine::World world;
  // Borrowed from world, which owns the objects. After ClearScene these pointers are stale until
  // Build assigns them again.
  battle::GameManager* battleManager = nullptr;
  PlantAndSkill* panel = nullptr;
  std::vector<engine::Text*> infoTexts;
};

}  // namespace

TEST_F(LoadoutTest, BuildsTheGridAndTheItemBarInIdOrder) {
  engine::PlayerPrefs::SetString("plant_name_0", "Rose");
  engine::PlayerPrefs::SetString("plant_soul_0", "Thorny");
  Own(2, 4);
  Build();

  ASSERT_EQ(panel->plants.size(), 7u);
  for (int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(PlantEntry(i)->id, i);
    EXPECT_EQ(battle::GameData::Plants().plants[static_cast<size_t>(i)].id, i)
        << "the shared table is sorted in place";
  }
  // Plant 1 is open at level 0, so its label is a price and not the lock text.
  EXPECT_EQ(PlantEntry(1)->price->text, "75");
  EXPECT_EQ(PlantEntry(1)->icon->sprite, "icon_plant_1");
  EXPECT_TRUE(PlantEntry(1)->unlock);

  ASSERT_EQ(panel->items.size(), 7u);
  for (int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(ItemEntry(i)->id, i);
    EXPECT_EQ(ItemEntry(i)->icon->sprite, "icon_item_" + std::to_string(i));
    EXPECT_TRUE(ItemEntry(i)->iconSelected->gameObject()->activeSelf()) << "unlocked: frame shown";
  }
  EXPECT_EQ(ItemEntry(2)->values->text, "4");
  EXPECT_EQ(ItemEntry(3)->values->text, "0");
  EXPECT_TRUE(Shown(panel->ScareCrow.Get()));

  // The info area starts on plant 0; texts come from the store.
  EXPECT_EQ(panel->infoPlant->GetComponent<engine::Image>()->sprite, "info_plant_0");
  EXPECT_EQ(infoTexts[0]->text, "Rose");
  EXPECT_EQ(infoTexts[3]->text, "Thorny");
  EXPECT_FALSE(PlayShown());
  EXPECT_TRUE(PlantBar().empty());
  EXPECT_TRUE(ItemBar().empty());
}

// Plant 6 opens at level 3: it is locked at 0 and 2 and shows its price, 200, at 3 and 4. A stored
// lock text replaces the default "Lock" on a locked plant only, so "Khoa" has no effect at level
// 4.
TEST_F(LoadoutTest, APlantAboveTheLevelShowsTheLockTextAndDoesNotReact) {
  struct Case {
    int32_t level;
    const char* lockText;  // stored "Lock Text", or null when absent
    bool locked;
    const char* label;
  };
  const Case cases[] = {{0, nullptr, true, "Lock"},
                        {2, "Khoa", true, "Khoa"},
                        {3, nullptr, false, "200"},
                        {4, "Khoa", false, "200"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // Each row needs a scene and a store of its own. infoTexts is emptied because Build appends to
    // it, and the preferences are cleared before the row's lock text is written, or the text would
    // be lost.
    world.ClearScene();
    infoTexts.clear();
    engine::PlayerPrefs::DeleteAll();
    battle::GameData::Reset();
    if (c.lockText) engine::PlayerPrefs::SetString(battle::prefs::kLockText, c.lockText);
    Build(c.level);
    battle::PlantItem* plant = PlantEntry(6);
    EXPECT_EQ(plant->price->text, c.label);
    EXPECT_EQ(plant->icon->sprite, c.locked ? "lock_plant_6" : "icon_plant_6");
    EXPECT_EQ(plant->unlock, !c.locked);
    // A locked plant ignores the click altogether, so the info area stays on plant 0. That differs
    // from an open plant clicked when five are already chosen, which still shows its info.
    ClickPlant(6);
    EXPECT_EQ(plant->seleted, !c.locked);
    EXPECT_EQ(panel->listSeleted, c.locked ? std::vector<int32_t>{} : std::vector<int32_t>{6});
    EXPECT_EQ(panel->infoPlant->GetComponent<engine::Image>()->sprite,
              c.locked ? "info_plant_0" : "info_plant_6");
  }
}

TEST_F(LoadoutTest, ThePlayButtonShowsExactlyWithFivePlants) {
  Build();
  for (int32_t id : {0, 1, 2, 3}) ClickPlant(id);
  EXPECT_FALSE(PlayShown());
  ClickPlant(4);
  EXPECT_TRUE(PlayShown());
  // maxSeleted is the running number of chosen plants and not the limit: it is 5 here and 4 after
  // one is taken back.
  EXPECT_EQ(panel->maxSeleted, 5);

  ClickPlant(5);  // a sixth only shows its info
  EXPECT_EQ(panel->listSeleted, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(PlantEntry(5)->seleted);
  EXPECT_EQ(panel->infoPlant->GetComponent<engine::Image>()->sprite, "info_plant_5");
  EXPECT_TRUE(PlayShown());

  // A second click on a chosen plant takes it back, which leaves four and hides the button again.
  ClickPlant(2);
  EXPECT_FALSE(PlayShown());
  EXPECT_EQ(panel->maxSeleted, 4);
}

TEST_F(LoadoutTest, TheSelectedBarKeepsTheOrderOfChoiceAndClosesGaps) {
  Build();
  // Chosen out of id order, so a bar sorted by id would give 1, 3, 4 and fail.
  for (int32_t id : {3, 1, 4}) ClickPlant(id);
  EXPECT_EQ(PlantBar(), (std::vector<int32_t>{3, 1, 4}));
  auto* first = panel->plantsSeletedBar[0].Get();
  EXPECT_EQ(first->icon->sprite, "icon_plant_3");
  EXPECT_EQ(first->price->text, "125");
  EXPECT_TRUE(PlantEntry(1)->iconSeleted->gameObject()->GetChild(0)->activeSelf());

  ClickPlant(1);
  EXPECT_EQ(PlantBar(), (std::vector<int32_t>{3, 4}));
  // PlantBar skips hidden slots and would return 3, 4 for a bar with a hole as well. The price in
  // slot 1 and the hidden slot 2 prove that plant 4 really moved up.
  EXPECT_EQ(panel->plantsSeletedBar[1]->price->text, "150");
  EXPECT_FALSE(panel->plantsSeletedBar[2]->gameObject()->activeSelf());
  EXPECT_FALSE(PlantEntry(1)->seleted);
  EXPECT_FALSE(PlantEntry(1)->iconSeleted->gameObject()->GetChild(0)->activeSelf());
  EXPECT_EQ(panel->listSeleted, (std::vector<int32_t>{3, 4}));
}

TEST_F(LoadoutTest, OnlyOwnedItemsCanBeChosenAndAtMostThree) {
  // Each item gets a different count, id + 1, so the "6" expected in the first slot can only
  // belong to item 5.
  for (int32_t id : {0, 2, 5, 6}) Own(id, id + 1);
  Build();

  ClickItem(1);  // not owned
  EXPECT_TRUE(panel->listMagicSelected.empty());
  EXPECT_FALSE(ItemEntry(1)->selected);

  for (int32_t id : {5, 0, 2}) ClickItem(id);
  EXPECT_EQ(panel->listMagicSelected, (std::vector<int32_t>{5, 0, 2}));
  EXPECT_EQ(ItemBar(), (std::vector<int32_t>{5, 0, 2}));
  EXPECT_EQ(panel->magicSelectedGroup[0]->price->text, "6") << "the owned count";
  EXPECT_EQ(panel->magicSelectedGroup[0]->icon->sprite, "icon_item_5");
  EXPECT_TRUE(ItemEntry(5)->iconSelected->gameObject()->GetChild(0)->activeSelf());

  // Item 6 is owned, so only the limit of three can refuse it.
  ClickItem(6);  // a fourth
  EXPECT_EQ(panel->listMagicSelected, (std::vector<int32_t>{5, 0, 2}));
  EXPECT_FALSE(ItemEntry(6)->selected);

  ClickItem(0);
  EXPECT_EQ(ItemBar(), (std::vector<int32_t>{5, 2}));
  EXPECT_EQ(panel->maxMagicSelected, 2);

  Own(2, 0);  // spent elsewhere: it can no longer be unchosen either
  ClickItem(2);
  EXPECT_EQ(panel->listMagicSelected, (std::vector<int32_t>{5, 2}));
}

TEST_F(LoadoutTest, ClosingTheShopRefreshesTheItemBarCountsOnly) {
  Own(3, 1);
  Build();
  // Five plants make the play button visible first, so that hiding it with the shop and showing it
  // again can both be seen.
  for (int32_t id : {0, 1, 2, 3, 4}) ClickPlant(id);
  ClickItem(3);
  ASSERT_TRUE(PlayShown());

  panel->ShowShop();
  EXPECT_TRUE(Shown(panel->shops.Get()));
  EXPECT_FALSE(Shown(panel->ScareCrow.Get()));
  EXPECT_FALSE(PlayShown());

  // Only the store changes here; the entries pick up the new counts when HidenShop runs.
  Own(3, 2);  // bought one
  Own(6, 1);
  panel->HidenShop();
  EXPECT_FALSE(Shown(panel->shops.Get()));
  EXPECT_TRUE(Shown(panel->ScareCrow.Get()));
  EXPECT_TRUE(PlayShown());
  EXPECT_EQ(ItemEntry(3)->values->text, "2");
  EXPECT_EQ(ItemEntry(6)->values->text, "1");
  EXPECT_EQ(panel->magicSelectedGroup[0]->price->text, "1") << "the chosen bar keeps its count";
}

// HidenShop has to go by the number of chosen plants. If it simply switched the button on, one
// plant would be enough to play.
TEST_F(LoadoutTest, ClosingTheShopWithFewerThanFivePlantsKeepsPlayHidden) {
  Build();
  ClickPlant(0);
  panel->ShowShop();
  panel->HidenShop();
  EXPECT_FALSE(PlayShown());
}

TEST_F(LoadoutTest, PlayHandsBothChoicesInOrderToTheBattle) {
  Own(4, 1);
  Own(1, 1);
  Build();
  // Neither choice is in id order, so sorting either list on its way to the battle would fail the
  // test.
  for (int32_t id : {4, 2, 0, 3, 1}) ClickPlant(id);
  ClickItem(4);
  ClickItem(1);
  panel->PlayClick();
  EXPECT_FALSE(PlayShown());
  EXPECT_TRUE(Shown(panel->gameObject()));
  EXPECT_FALSE(Shown(panel->ScareCrow.Get()));
  EXPECT_EQ(battleManager->listPlantSelected, (std::vector<int32_t>{4, 2, 0, 3, 1}));
  EXPECT_EQ(battleManager->listMagicSeleted, (std::vector<int32_t>{4, 1}));
}
