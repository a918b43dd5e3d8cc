/*
 * InitItem records the position and writes the number, SetUnlock reveals the child holding it; the
 * two are independent calls.
 */
#include "screens/level_item.h"

#include <string>

#include "engine/log.h"
#include "engine/ui_text.h"
#include "screens/menu_components.h"

namespace screens {

void LevelItem::InitItem(int32_t levelId) {
  // The id is kept even if the label is missing.
  id = levelId;
  engine::Text* number = ChildText(unlock.Get(), 0);
  if (!number) {
    engine::Debug::LogError("LevelItem \"" + gameObject()->name +
                            "\": no number text (child 0 of unlock)");
    return;
  }
  // Position 0 reads "1"; widening first keeps the addition from overflowing.
  number->text = std::to_string(static_cast<int64_t>(levelId) + 1);
}

void LevelItem::SetUnlock() {
  if (!unlock) {
    engine::Debug::LogError("LevelItem \"" + gameObject()->name + "\": unlock not set");
    return;
  }
  unlock->SetActive(true);
}

}  // namespace screens
