#include "battle/magic_item_selected.h"

namespace battle {

void MagicItemSelected::SetSprite(const std::string& /*value*/) {}

void MagicItemSelected::SetTxtprice(const std::string& /*value*/) {}

}  // namespace battle
