#include "screens/victory.h"

#include "battle/game_manager.h"
#include "battle/prefs_keys.h"
#include "engine/prefs_store.h"
#include "screens/dialog_support.h"

namespace screens {

// The buttons stay dead until the count-up has saved the new total, so leaving the dialog
// can never lose the gold of this battle.
void Victory::MenuClick() {
  if (!hasClick) return;
  ButtonHook();
  SetShowFlag(gameObject(), false, "Victory");
  if (auto* battle = Battle("Victory")) battle->Menu();
}

void Victory::ReplayClick() {
  if (!hasClick) return;
  ButtonHook();
  SetShowFlag(gameObject(), false, "Victory");
  if (auto* battle = Battle("Victory")) battle->Replay();
}

void Victory::NextClick() {
  if (!hasClick) return;
  ButtonHook();
  SetShowFlag(gameObject(), false, "Victory");
  if (auto* battle = Battle("Victory")) battle->Next();
}

void Victory::CountedUp() {
  hasClick = true;
  engine::PlayerPrefs::SetInt(battle::prefs::kPlayerGold, goldTotal);
  engine::PlayerPrefs::Save();
}

}  // namespace screens
