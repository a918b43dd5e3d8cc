#include "screens/pause.h"

#include "battle/game_manager.h"
#include "engine/log.h"
#include "screens/dialog_support.h"

namespace screens {

void Pause::Init(int32_t drop, int32_t total) {
  goldDrop = drop;
  goldTotal = total;
  if (!Content) engine::Debug::LogError("Pause: no Content to show the gold");
  ShowGold(Content.Get(), goldDrop, goldTotal);
  StopCoroutine(countUp_);
  if (hasUp) countUp_ = StartCoroutine(CountUp());
}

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

engine::Task Pause::CountUp() {
  co_await engine::WaitRealtime(kCountUpDelay);
  while (goldDrop > 0) {
    CountOneGold(goldDrop, goldTotal, Content.Get());
    co_await engine::WaitRealtime(kCountUpStep);
  }
}

}  // namespace screens
