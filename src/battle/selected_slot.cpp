/*
 * Keeps each value in its own field too, so it is stored even when the widget is missing.
 */
#include "battle/selected_slot.h"

namespace battle {

void SelectedSlot::SetSprite(const std::string& value) {
  sprite = value;
  if (engine::Image* picture = icon.Get()) picture->sprite = value;
}

void SelectedSlot::SetTxtprice(const std::string& value) {
  txtprice = value;
  if (engine::Text* label = price.Get()) label->text = value;
}

}  // namespace battle
