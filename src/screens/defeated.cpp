#include "screens/defeated.h"

#include "battle/game_manager.h"
#include "engine/log.h"
#include "screens/dialog_support.h"

namespace screens {

void Defeated::Init(int32_t drop, int32_t total) {
  goldDrop = drop;
  goldTotal = total;
  if (!Content) engine::Debug::LogError("Defeated: no Content to show the gold");
  ShowGold(Content.Get(), goldDrop, goldTotal);
  StopCoroutine(countUp_);
  if (hasUp) countUp_ = StartCoroutine(CountUp());
}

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

// The defeat saves nothing: the count is only shown.
engine::Task Defeated::CountUp() {
  co_await engine::WaitRealtime(kCountUpDelay);
  while (goldDrop > 0) {
    CountOneGold(goldDrop, goldTotal, Content.Get());
    co_await engine::WaitRealtime(kCountUpStep);
  }
}

}  // namespace screens
