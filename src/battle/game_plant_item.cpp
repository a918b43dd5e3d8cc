/*
 * Carries one drag from card to field: the start of the drag creates the card's image, each move
 * repositions it, and the release reads the cell its ItemDrag holds to decide whether a plant is
 * created. The handle obj links these steps, so a refused start leaves it empty and the later
 * events do nothing. Sun is checked at the start but paid only at the release, once the plant
 * exists.
 */
#include "battle/game_plant_item.h"

#include <string>

#include "battle/base_oder.h"
#include "battle/base_plant.h"
#include "battle/cell.h"
#include "battle/game_manager.h"
#include "battle/item_drag.h"
#include "engine/animator.h"
#include "engine/input.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/world.h"

namespace battle {

namespace {
constexpr float kDragZ = 10;        // the dragged image floats above the field
constexpr int32_t kDragOrder = 90;  // and draws over every lane

engine::Vec3 DragPoint(const engine::PointerEventData& e) {
  return {e.worldPosition.x, e.worldPosition.y, kDragZ};
}
}  // namespace

// The id copied here later indexes the plant table, so a record's id must equal its position
// there.
void GamePlantItem::SetPlantData(const Plant& record) {
  plantData = record;
  id = record.id;
  sprite = record.icon;
  if (engine::Image* picture = icon.Get()) picture->sprite = record.icon;
  txtprice = record.price;
  if (engine::Text* label = price.Get()) label->text = std::to_string(txtprice);
  target = record.plant;
  temp = record.PlantTemp;
}

// An exact match is enough: 100 sun buys a card priced 100. Without a battle manager the answer is
// false, so no drag starts.
bool GamePlantItem::CheckSun() {
  GameManager* manager = GameManager::instance.Get();
  return manager && manager->sunNumber >= txtprice;
}

bool GamePlantItem::WantsPointer() const {
  return true;
}

void GamePlantItem::OnPointerDown(engine::PointerEventData& /*e*/) {}

void GamePlantItem::OnBeginDrag(engine::PointerEventData& e) {
  if (target.empty()) return;
  engine::Animator* cardAnimator = nullptr;
  if (engine::Text* label = price.Get()) {
    if (engine::GameObject* holder = label->gameObject()->parent())
      cardAnimator = holder->GetComponent<engine::Animator>();
  }
  if (!CheckSun()) {
    if (cardAnimator) cardAnimator->SetTrigger("remove");
    return;
  }
  engine::GameObject* image = engine::Instantiate(target, DragPoint(e));
  if (!image) return;
  obj = image;
  if (auto* drag = image->GetComponent<ItemDrag>()) {
    drag->SetTempInCellPref(temp);
    drag->SetOder(kDragOrder);
  } else {
    engine::Debug::LogError("GamePlantItem: drag image \"" + target.name + "\" has no ItemDrag");
  }
  if (cardAnimator) cardAnimator->SetTrigger("add");
}

void GamePlantItem::OnDrag(engine::PointerEventData& e) {
  if (engine::GameObject* image = obj.Get()) image->SetPosition(DragPoint(e));
}

void GamePlantItem::OnEndDrag(engine::PointerEventData& /*e*/) {
  engine::GameObject* image = obj.Get();
  if (!image) return;
  auto* drag = image->GetComponent<ItemDrag>();
  engine::GameObject* spot = drag ? drag->cellTarget.Get() : nullptr;
  GameManager* manager = GameManager::instance.Get();
  DataPlants* table = manager ? manager->dataPlants : nullptr;
  Cell* cell = spot ? spot->GetComponent<Cell>() : nullptr;
  // With 8 records, ids 0 to 7 pass; the default id -1 fails and nothing is placed.
  if (cell && table && id >= 0 && static_cast<size_t>(id) < table->plants.size()) {
    // The plant is built from the table's record at release, while the sun paid is the card's own
    // txtprice.
    const Plant& record = table->plants[static_cast<size_t>(id)];
    const engine::Vec3 at = spot->position();
    if (engine::GameObject* plant = engine::Instantiate(record.PlantPrefab, {at.x, at.y, 0})) {
      // Row, record and cell are set before SetActive, so the plant is configured by the time it
      // is activated.
      BaseOder::FindChildSetRow(plant, cell->row);
      if (auto* base = plant->GetComponent<BasePlant>()) {
        base->SetPlantData(record);
        base->cell = cell;
      } else {
        engine::Debug::LogError("GamePlantItem: plant \"" + record.PlantPrefab.name +
                                "\" has no BasePlant");
      }
      plant->SetActive(true);
      cell->hasPlant = true;
      // Reached only when the plant was created; a failed creation leaves both the sun and the
      // cell unchanged.
      manager->SubSun(txtprice);
    }
  } else if (cell && !table) {
    engine::Debug::LogError("GamePlantItem: no battle manager with a plant table; nothing placed");
  } else if (cell) {
    engine::Debug::LogError("GamePlantItem: card id " + std::to_string(id) +
                            " is not a position of the plant table; nothing placed");
  }
  // Cleanup runs whether or not a plant was placed, so a release outside the cells also removes
  // ghost and image.
  if (drag) {
    if (engine::GameObject* ghost = drag->tempInCell.Get()) engine::Destroy(ghost);
  }
  engine::Destroy(image);
  obj = nullptr;
}

}  // namespace battle
