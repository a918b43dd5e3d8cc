/*
 * Fills in one loadout cell and toggles its selection mark, skipping any widget whose handle is
 * empty.
 */
#include "battle/plant_item.h"

namespace battle {

void PlantItem::Init(int32_t plantId, const std::string& spriteName, const std::string& text) {
  id = plantId;
  if (engine::Image* picture = icon.Get()) picture->sprite = spriteName;
  if (engine::Text* label = price.Get()) label->text = text;
}

void PlantItem::SetSeleted(bool value) {
  seleted = value;
  engine::Image* frame = iconSeleted.Get();
  // The mark is the frame's first child, so a frame without children is left alone.
  if (frame && frame->gameObject()->childCount() > 0)
    frame->gameObject()->GetChild(0)->SetActive(value);
}

void PlantItem::SetUnlock(bool value) {
  unlock = value;
  if (engine::Image* frame = iconSeleted.Get()) frame->gameObject()->SetActive(true);
}

}  // namespace battle
