/*
 * Keeps each value of a loadout item in its field and mirrors it to a widget; without the widget,
 * the field is still updated.
 */
#include "battle/magic_item.h"

#include <string>

#include "engine/game_object.h"

namespace battle {

void MagicItem::SetUnlock(bool value) {
  unlock = value;
  if (iconSelected) iconSelected->gameObject()->SetActive(value);
}

void MagicItem::SetSelected(bool value) {
  selected = value;
  if (!iconSelected) return;
  engine::GameObject* frame = iconSelected->gameObject();
  // The mark is the frame's first child, so a frame without children records the selection but
  // shows none.
  if (frame->childCount() > 0) frame->GetChild(0)->SetActive(value);
}

void MagicItem::SetSprite(const std::string& value) {
  sprite = value;
  if (icon) icon->sprite = value;
}

void MagicItem::SetNumber(int32_t value) {
  number = value;
  if (values) values->text = std::to_string(value);
}

}  // namespace battle
