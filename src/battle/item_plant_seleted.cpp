#include "battle/item_plant_seleted.h"

namespace battle {

void ItemPlantSeleted::SetSprite(const std::string& /*value*/) {}

void ItemPlantSeleted::SetTxtprice(const std::string& /*value*/) {}

}  // namespace battle
