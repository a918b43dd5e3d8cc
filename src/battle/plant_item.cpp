#include "battle/plant_item.h"

namespace battle {

void PlantItem::Init(int32_t /*plantId*/, const std::string& /*spriteName*/,
                     const std::string& /*text*/) {}

void PlantItem::SetSeleted(bool /*value*/) {}

void PlantItem::SetUnlock(bool /*value*/) {}

}  // namespace battle
