#pragma once
// PlantAndSkill: the loadout panel shown before each battle: exactly five plants and up to
// three owned magic items, handed in the order chosen to GameManager::StartGame.

#include <cstdint>
#include <vector>

#include "battle/data_plants.h"
#include "battle/data_shop.h"
#include "battle/item_plant_seleted.h"
#include "battle/magic_item.h"
#include "battle/magic_item_selected.h"
#include "battle/plant_item.h"
#include "engine/reflect.h"

namespace screens {

class PlantAndSkill : public ::engine::Component {
  BW_COMPONENT(PlantAndSkill, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> shops;      // shop panel (Animator flag "show")
  engine::Handle<engine::GameObject> ScareCrow;  // magic-item bar panel
  engine::Handle<engine::GameObject>
      infoPlant;  // an image and four text children: name, info, power, soul
  engine::Handle<engine::GameObject> plantsTable;  // parent of the plant grid
  engine::TemplateRef PlantItemPreb;
  engine::Handle<engine::GameObject> ItemBar;  // parent of the magic-item bar
  engine::TemplateRef ItemBarPref;
  engine::Handle<engine::GameObject> PlayButton;
  battle::DataPlants* _dataPlants = nullptr;  // shared with battle::GameData
  battle::DataShop* _itemsData = nullptr;
  std::vector<engine::Handle<battle::PlantItem>> plants;  // position = plant position
  std::vector<engine::Handle<battle::MagicItem>> items;   // position = item position
  std::vector<engine::Handle<battle::ItemPlantSeleted>> plantsSeletedBar;
  std::vector<engine::Handle<battle::MagicItemSelected>> magicSelectedGroup;
  std::vector<int32_t> listSeleted;  // chosen plant positions, in the order chosen
  std::vector<int32_t> listMagicSelected;
  int32_t maxSeleted = 0;
  int32_t maxMagicSelected = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("shops", &PlantAndSkill::shops);
    b.Field("ScareCrow", &PlantAndSkill::ScareCrow);
    b.Field("infoPlant", &PlantAndSkill::infoPlant);
    b.Field("plantsTable", &PlantAndSkill::plantsTable);
    b.Field("PlantItemPreb", &PlantAndSkill::PlantItemPreb);
    b.Field("ItemBar", &PlantAndSkill::ItemBar);
    b.Field("ItemBarPref", &PlantAndSkill::ItemBarPref);
    b.Field("PlayButton", &PlantAndSkill::PlayButton);
    b.Field("plants", &PlantAndSkill::plants);
    b.Field("items", &PlantAndSkill::items);
    b.Field("plantsSeletedBar", &PlantAndSkill::plantsSeletedBar);
    b.Field("magicSelectedGroup", &PlantAndSkill::magicSelectedGroup);
    b.Field("listSeleted", &PlantAndSkill::listSeleted);
    b.Field("listMagicSelected", &PlantAndSkill::listMagicSelected);
    b.Field("maxSeleted", &PlantAndSkill::maxSeleted);
    b.Field("maxMagicSelected", &PlantAndSkill::maxMagicSelected);
    b.Property("_dataPlants", [](const PlantAndSkill& p) {
      return p._dataPlants ? *p._dataPlants : battle::DataPlants{};
    });
    b.Property("_itemsData", [](const PlantAndSkill& p) {
      return p._itemsData ? *p._itemsData : battle::DataShop{};
    });
    b.Method("initUI", &PlantAndSkill::initUI);
    b.Method("ItemTableClick", &PlantAndSkill::ItemTableClick);
    b.Method("ItemBarClick", &PlantAndSkill::ItemBarClick);
    b.Method("ShowShop", &PlantAndSkill::ShowShop);
    b.Method("HidenShop", &PlantAndSkill::HidenShop);
    b.Method("updateUI", &PlantAndSkill::updateUI);
    b.Method("PlayClick", &PlantAndSkill::PlayClick);
    b.Method("SetInfoPlant", &PlantAndSkill::SetInfoPlant);
  }

  void initUI();
  void ItemTableClick(int32_t id);
  void ItemBarClick(int32_t id);
  void ShowShop();
  void HidenShop();
  void updateUI();
  void PlayClick();
  void SetInfoPlant(int32_t id);
  // Slot i shows the i-th chosen plant, later slots are deactivated.
  void UpdatePlantsSeletedBar();
  void UpdateMagicSelectedBar();

  void Start() override;
};

}  // namespace screens
