#include "battle/monsters_bar.h"

#include <algorithm>

namespace battle {

void MonstersBar::Init(float length) {
  start = true;
  maxTime = length;
  curTime = length;
}

void MonstersBar::updateTime(float seconds) {
  curTime = std::max(0.0f, curTime - seconds);
  // An empty schedule has no length; the bar then simply reads empty.
  UpdateBar(maxTime > 0 ? curTime / maxTime : 0.0f);
}

void MonstersBar::UpdateBar(float fraction) {
  if (Bar) Bar->fillAmount = fraction;
  if (Dot) Dot->localPosition.x = maxX * fraction - maxX * 0.5f;
}

void MonstersBar::Start() {
  UpdateBar(1);
}

}  // namespace battle
