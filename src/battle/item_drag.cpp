#include "battle/item_drag.h"

namespace battle {

void ItemDrag::SetTempInCellPref(engine::TemplateRef /*ghost*/) {}

void ItemDrag::SetOder(int32_t /*order*/) {}

void ItemDrag::OnTriggerEnter2D(engine::Collider2D& /*other*/) {}

void ItemDrag::OnTriggerExit2D(engine::Collider2D& /*other*/) {}

}  // namespace battle
