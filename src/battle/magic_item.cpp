#include "battle/magic_item.h"

namespace battle {

void MagicItem::SetUnlock(bool /*value*/) {}

void MagicItem::SetSelected(bool /*value*/) {}

void MagicItem::SetSprite(const std::string& /*value*/) {}

void MagicItem::SetNumber(int32_t /*value*/) {}

}  // namespace battle
