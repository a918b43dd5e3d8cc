/*
 * Each button lowers the dialog's "show" flag, runs the press hook and passes the choice to the
 * battle, if the scene has one.
 */
#include "screens/pause.h"

#include "battle/game_manager.h"
#include "screens/dialog_support.h"

namespace screens {

void Pause::MenuClick() {
  SetShowFlag(gameObject(), false, "Pause");
  ButtonHook();
  if (auto* battle = Battle("Pause")) battle->Menu();
}

void Pause::ReplayClick() {
  SetShowFlag(gameObject(), false, "Pause");
  ButtonHook();
  if (auto* battle = Battle("Pause")) battle->Replay();
}

void Pause::ContinueClick() {
  SetShowFlag(gameObject(), false, "Pause");
  ButtonHook();
  if (auto* battle = Battle("Pause")) battle->Continue();
}

}  // namespace screens
