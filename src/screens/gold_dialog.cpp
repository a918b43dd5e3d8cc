/*
 * Init stores and shows the two numbers, then CountUp moves them one by one: 2 and 10 become 1 and
 * 11, then 0 and 12.
 */
#include "screens/gold_dialog.h"

#include <string>

#include "engine/log.h"
#include "screens/dialog_support.h"

namespace screens {

void GoldDialog::Init(int32_t drop, int32_t total) {
  goldDrop = drop;
  goldTotal = total;
  if (!Content) engine::Debug::LogError(std::string(TypeName()) + ": no Content to show the gold");
  ShowGold(Content.Get(), goldDrop, goldTotal);
  // Two running count-ups would both take from goldDrop.
  StopCoroutine(countUp_);
  if (hasUp) countUp_ = StartCoroutine(CountUp());
}

engine::Task GoldDialog::CountUp() {
  co_await engine::WaitRealtime(kCountUpDelay);
  while (goldDrop > 0) {
    CountOneGold(goldDrop, goldTotal, Content.Get());
    co_await engine::WaitRealtime(kCountUpStep);
  }
  CountedUp();
}

}  // namespace screens
