/*
 * Keeps a slot's sprite name and price text, passing each on to its widget if there is one.
 */
#include "battle/magic_item_selected.h"

namespace battle {

void MagicItemSelected::SetSprite(const std::string& value) {
  sprite = value;
  if (icon) icon->sprite = value;
}

void MagicItemSelected::SetTxtprice(const std::string& value) {
  txtprice = value;
  if (price) price->text = value;
}

}  // namespace battle
