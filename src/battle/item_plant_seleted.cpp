/*
 * Stores a slot's sprite name and price text and copies each to its widget when that widget is
 * set.
 */
#include "battle/item_plant_seleted.h"

namespace battle {

void ItemPlantSeleted::SetSprite(const std::string& value) {
  sprite = value;
  if (engine::Image* picture = icon.Get()) picture->sprite = value;
}

void ItemPlantSeleted::SetTxtprice(const std::string& value) {
  txtprice = value;
  if (engine::Text* label = price.Get()) label->text = value;
}

}  // namespace battle
