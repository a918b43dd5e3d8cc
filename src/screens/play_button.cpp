/*
 * Turns a click into a by-name message to MainUI, so the button needs no handler type.
 */
#include "screens/play_button.h"

#include "engine/game_object.h"
#include "engine/log.h"

namespace screens {

void PlayButton::OnPointerClick(engine::PointerEventData&) {
  if (!MainUI) {
    engine::Debug::LogError("PlayButton: MainUI not set");
    return;
  }
  MainUI->SendMessage("PlayClick");
}

}  // namespace screens
