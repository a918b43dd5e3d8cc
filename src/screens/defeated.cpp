/*
 * Each button handler runs the press hook, clears the dialog's "show" flag, then hands the choice
 * to the battle; with no battle in the scene the dialog still closes.
 */
#include "screens/defeated.h"

#include "battle/game_manager.h"
#include "screens/dialog_support.h"

namespace screens {

void Defeated::MenuClick() {
  ButtonHook();
  SetShowFlag(gameObject(), false, "Defeated");
  if (auto* battle = Battle("Defeated")) battle->Menu();
}

void Defeated::ReplayClick() {
  ButtonHook();
  SetShowFlag(gameObject(), false, "Defeated");
  if (auto* battle = Battle("Defeated")) battle->Replay();
}

void Defeated::ContinueClick() {
  ButtonHook();
  SetShowFlag(gameObject(), false, "Defeated");
  if (auto* battle = Battle("Defeated")) battle->Continue();
}

}  // namespace screens
