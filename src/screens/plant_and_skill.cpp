/*
 * Start builds the plant grid and the item bar from the shared tables, giving each usable entry a
 * click listener that carries its id. Clicks toggle an entry and keep three things in step: its
 * own flag, a counter and a list in click order. The selection bars are then redrawn from the
 * lists, and the play button appears once enough plants are chosen. PlayClick hands both lists to
 * the battle. Opening the shop hides the play button, and closing it restores the button and
 * refreshes the owned counts.
 */
#include "screens/plant_and_skill.h"

#include <algorithm>
#include <string>

#include "battle/game_data.h"
#include "battle/game_manager.h"
#include "battle/prefs_keys.h"
#include "engine/button.h"
#include "engine/content.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "screens/dialog_support.h"

namespace screens {

namespace {

constexpr size_t kPlantsToChoose = 5;
constexpr size_t kMaxItems = 3;

// An item with no stored count reads as 0, which makes it unselectable.
int32_t Owned(int32_t itemId) {
  return engine::PlayerPrefs::GetInt(battle::prefs::PlayerItemKey(itemId), 0);
}

// The click of a grid entry: its Button, on the entry or below it.
engine::Button* EntryButton(engine::GameObject* entry) {
  auto* button = entry->GetComponent<engine::Button>();
  if (!button) button = entry->GetComponentInChildren<engine::Button>(true);
  if (!button)
    engine::Debug::LogError("PlantAndSkill: entry \"" + entry->name + "\" has no Button");
  return button;
}

// Entries are positions into the id-sorted tables; a stale or foreign id is refused.
bool InRange(int32_t id, size_t size, const char* what) {
  if (id >= 0 && static_cast<size_t>(id) < size) return true;
  engine::Debug::LogError(std::string("PlantAndSkill: no ") + what + " " + std::to_string(id));
  return false;
}

}  // namespace

void PlantAndSkill::initUI() {
  try {
    _dataPlants = &battle::GameData::Plants();
    _itemsData = &battle::GameData::Shop();
  } catch (const engine::ContentError& e) {
    engine::Debug::LogError(std::string("PlantAndSkill: ") + e.what());
    // Both are cleared because the first table may have loaded before the second failed; the click
    // handlers and bar updates test these pointers.
    _dataPlants = nullptr;
    _itemsData = nullptr;
    return;
  }

  // From here on an id is a position, in the loadout and in the battle.
  auto& plantTable = _dataPlants->plants;
  // This sorts the shared table in place, so other users of it see the new order too. The ids are
  // expected to run 0, 1, 2 and so on, so that each record sits at the index equal to its id.
  std::stable_sort(plantTable.begin(), plantTable.end(),
                   [](const auto& a, const auto& b) { return a.id < b.id; });
  battle::GameManager* battle = Battle("PlantAndSkill");
  // Without a battle the level counts as 0, which leaves plants with a higher unlock level locked.
  const int32_t level = battle ? battle->Level() : 0;
  engine::Handle<PlantAndSkill> self(this);
  plants.clear();
  for (const battle::Plant& plant : plantTable) {
    engine::GameObject* entry = engine::Instantiate(PlantItemPreb, plantsTable.Get());
    auto* item = entry ? entry->GetComponent<battle::PlantItem>() : nullptr;
    // The handle is added even when empty, so positions in plants keep matching positions in the
    // table.
    plants.emplace_back(item);
    if (!item) {
      engine::Debug::LogError("PlantAndSkill: the plant entry template has no PlantItem");
      continue;
    }
    // At level 3 a plant with levelUnlock 5 gets its lock icon and the lock text instead of a
    // price, and no click listener.
    if (level < plant.levelUnlock) {
      item->Init(plant.id, plant.iconLock,
                 engine::PlayerPrefs::GetString(battle::prefs::kLockText, "Lock"));
      continue;
    }
    item->Init(plant.id, plant.icon, std::to_string(plant.price));
    item->SetUnlock(true);
    // The listener holds a handle to the panel and its own copy of the id, so it depends on
    // neither the loop variable nor the panel still being there.
    if (auto* button = EntryButton(entry))
      button->AddListener([self, id = plant.id] {
        if (self) self->ItemTableClick(id);
      });
  }

  // The info area starts on the first plant, though nothing is selected yet.
  if (!plantTable.empty()) SetInfoPlant(0);

  auto& itemTable = _itemsData->itemsShop;
  std::stable_sort(itemTable.begin(), itemTable.end(),
                   [](const auto& a, const auto& b) { return a.id < b.id; });
  items.clear();
  for (const battle::ItemShop& record : itemTable) {
    engine::GameObject* entry = engine::Instantiate(ItemBarPref, ItemBar.Get());
    auto* item = entry ? entry->GetComponent<battle::MagicItem>() : nullptr;
    items.emplace_back(item);
    if (!item) {
      engine::Debug::LogError("PlantAndSkill: the item entry template has no MagicItem");
      continue;
    }
    item->id = record.id;
    item->SetSprite(record.icon);
    // The entry shows the owned count, and it gets a listener even at 0: ownership is tested at
    // click time, so an item bought later becomes selectable without rebuilding the bar.
    item->SetNumber(Owned(record.id));
    item->SetUnlock(true);
    if (auto* button = EntryButton(entry))
      button->AddListener([self, id = record.id] {
        if (self) self->ItemBarClick(id);
      });
  }

  SetShowFlag(ScareCrow.Get(), true, "PlantAndSkill");
}

void PlantAndSkill::ItemTableClick(int32_t id) {
  ButtonHook();
  if (!_dataPlants || !InRange(id, plants.size(), "plant")) return;
  // The info area follows every valid click, even one that cannot select because five plants are
  // already chosen.
  SetInfoPlant(id);
  battle::PlantItem* item = plants[static_cast<size_t>(id)].Get();
  if (!item) return;
  if (item->seleted) {
    item->SetSeleted(false);
    // The counter and the list must change together: the counter decides the limit and the play
    // button, the list is what the battle receives.
    --maxSeleted;
    std::erase(listSeleted, id);
  } else if (maxSeleted < static_cast<int32_t>(kPlantsToChoose)) {
    item->SetSeleted(true);
    ++maxSeleted;
    listSeleted.push_back(id);
  }
  UpdatePlantsSeletedBar();
  // Runs after deselecting too, so dropping from five to four hides the button again.
  if (PlayButton) PlayButton->SetActive(maxSeleted >= static_cast<int32_t>(kPlantsToChoose));
}

void PlantAndSkill::ItemBarClick(int32_t id) {
  ButtonHook();
  // An item not owned can be neither chosen nor unchosen.
  if (Owned(id) < 1) return;
  if (!InRange(id, items.size(), "item")) return;
  battle::MagicItem* item = items[static_cast<size_t>(id)].Get();
  if (!item) return;
  if (item->selected) {
    item->SetSelected(false);
    --maxMagicSelected;
    std::erase(listMagicSelected, id);
  } else if (maxMagicSelected < static_cast<int32_t>(kMaxItems)) {
    item->SetSelected(true);
    ++maxMagicSelected;
    listMagicSelected.push_back(id);
  }
  // With three items chosen, clicking a fourth changes nothing, and the bar is redrawn the same.
  UpdateMagicSelectedBar();
}

void PlantAndSkill::ShowShop() {
  ButtonHook();
  SetShowFlag(shops.Get(), true, "PlantAndSkill");
  SetShowFlag(ScareCrow.Get(), false, "PlantAndSkill");
  if (PlayButton) PlayButton->SetActive(false);
}

void PlantAndSkill::HidenShop() {
  SetShowFlag(shops.Get(), false, "PlantAndSkill");
  SetShowFlag(ScareCrow.Get(), true, "PlantAndSkill");
  // The button returns only if the plant choice was already complete; the selection itself is
  // untouched by the shop.
  if (PlayButton && maxSeleted >= static_cast<int32_t>(kPlantsToChoose))
    PlayButton->SetActive(true);
  updateUI();
}

// Only the item bar: counts already shown in the selected-items bar keep their value.
void PlantAndSkill::updateUI() {
  for (auto& handle : items)
    if (battle::MagicItem* item = handle.Get()) item->SetNumber(Owned(item->id));
}

void PlantAndSkill::PlayClick() {
  ButtonHook();
  if (PlayButton) PlayButton->SetActive(false);
  SetShowFlag(gameObject(), true, "PlantAndSkill");
  SetShowFlag(ScareCrow.Get(), false, "PlantAndSkill");
  // Both lists go over in click order, and the item list may be empty.
  if (auto* battle = Battle("PlantAndSkill")) battle->StartGame(listSeleted, listMagicSelected);
}

void PlantAndSkill::SetInfoPlant(int32_t id) {
  if (!_dataPlants || !InRange(id, _dataPlants->plants.size(), "plant")) return;
  if (!infoPlant) {
    engine::Debug::LogError("PlantAndSkill: infoPlant not set");
    return;
  }
  const battle::Plant& plant = _dataPlants->plants[static_cast<size_t>(id)];
  if (auto* image = infoPlant->GetComponentInChildren<engine::Image>(true))
    image->sprite = plant.imageInfo;
  // Name, info, power and soul, in the order the texts sit below the info area.
  const std::string* keys[] = {&plant.name, &plant.info, &plant.powerInfo, &plant.soulInfo};
  // The record's strings are preference keys, and the stored text behind each is shown. Pairing is
  // by position, so reordering the texts in the scene would mix up the captions; extra texts are
  // left alone.
  auto texts = infoPlant->GetComponentsInChildren<engine::Text>(true);
  for (size_t i = 0; i < texts.size() && i < std::size(keys); ++i)
    texts[i]->text = engine::PlayerPrefs::GetString(*keys[i]);
}

void PlantAndSkill::UpdatePlantsSeletedBar() {
  for (size_t i = 0; i < plantsSeletedBar.size(); ++i) {
    battle::ItemPlantSeleted* slot = plantsSeletedBar[i].Get();
    if (!slot) continue;
    // Slots fill from the left in click order. With 4, 1, 3 chosen, removing 1 leaves 4, 3: the
    // second slot now shows 3 and the third is hidden. A negative id becomes a huge index in the
    // cast and leaves the slot unfilled.
    const bool filled = i < listSeleted.size() && _dataPlants &&
                        static_cast<size_t>(listSeleted[i]) < _dataPlants->plants.size();
    slot->gameObject()->SetActive(filled);
    if (!filled) continue;
    const battle::Plant& plant = _dataPlants->plants[static_cast<size_t>(listSeleted[i])];
    slot->id = plant.id;
    slot->SetSprite(plant.icon);
    slot->SetTxtprice(std::to_string(plant.price));
  }
}

void PlantAndSkill::UpdateMagicSelectedBar() {
  for (size_t i = 0; i < magicSelectedGroup.size(); ++i) {
    battle::MagicItemSelected* slot = magicSelectedGroup[i].Get();
    if (!slot) continue;
    const bool filled = i < listMagicSelected.size() && _itemsData &&
                        static_cast<size_t>(listMagicSelected[i]) < _itemsData->itemsShop.size();
    slot->gameObject()->SetActive(filled);
    if (!filled) continue;
    const battle::ItemShop& record =
        _itemsData->itemsShop[static_cast<size_t>(listMagicSelected[i])];
    slot->id = record.id;
    slot->SetSprite(record.icon);
    // The count is read from the store at each redraw, and a redraw happens only after a click on
    // an owned item.
    slot->SetTxtprice(std::to_string(Owned(record.id)));
  }
}

void PlantAndSkill::Start() {
  initUI();
}

}  // namespace screens
