#include "battle/boss.h"

namespace battle {

void Boss::SetData(const Monter& /*record*/) {}

void Boss::SetWalk() {}

void Boss::MonterDead() {}

void Boss::Run() {}

void Boss::Stand() {}

bool Boss::SightTest() {
  return {};
}

void Boss::Attack() {}

engine::Task Boss::StartRunning() {
  co_return;
}

engine::Task Boss::EndOfAttack(float /*after*/) {
  co_return;
}

engine::Task Boss::Death() {
  co_return;
}

void Boss::Update() {}

}  // namespace battle
