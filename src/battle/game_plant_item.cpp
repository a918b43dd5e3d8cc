#include "battle/game_plant_item.h"

namespace battle {

void GamePlantItem::SetPlantData(const Plant& /*record*/) {}

bool GamePlantItem::CheckSun() {
  return {};
}

bool GamePlantItem::WantsPointer() const {
  return true;
}

void GamePlantItem::OnPointerDown(engine::PointerEventData& /*e*/) {}

void GamePlantItem::OnBeginDrag(engine::PointerEventData& /*e*/) {}

void GamePlantItem::OnDrag(engine::PointerEventData& /*e*/) {}

void GamePlantItem::OnEndDrag(engine::PointerEventData& /*e*/) {}

}  // namespace battle
