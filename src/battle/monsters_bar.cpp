#include "battle/monsters_bar.h"

namespace battle {

void MonstersBar::Init(float /*length*/) {}

void MonstersBar::updateTime(float /*seconds*/) {}

void MonstersBar::UpdateBar(float /*fraction*/) {}

void MonstersBar::Start() {}

}  // namespace battle
