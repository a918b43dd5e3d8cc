#include "screens/victory.h"

#include "battle/game_manager.h"
#include "battle/prefs_keys.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "screens/dialog_support.h"

namespace screens {

void Victory::Init(int32_t drop, int32_t total) {
  goldDrop = drop;
  goldTotal = total;
  if (!Content) engine::Debug::LogError("Victory: no Content to show the gold");
  ShowGold(Content.Get(), goldDrop, goldTotal);
  StopCoroutine(countUp_);
  if (hasUp) countUp_ = StartCoroutine(CountUp());
}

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

engine::Task Victory::CountUp() {
  co_await engine::WaitRealtime(kCountUpDelay);
  while (goldDrop > 0) {
    CountOneGold(goldDrop, goldTotal, Content.Get());
    co_await engine::WaitRealtime(kCountUpStep);
  }
  hasClick = true;
  engine::PlayerPrefs::SetInt(battle::prefs::kPlayerGold, goldTotal);
  engine::PlayerPrefs::Save();
}

}  // namespace screens
