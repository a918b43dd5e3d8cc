#pragma once
// BossGiao: the behaviour of BossBoCap under its own name.

#include "battle/boss_bo_cap.h"
#include "engine/reflect.h"

namespace battle {

class BossGiao : public BossBoCap {
  BW_COMPONENT(BossGiao, BossBoCap)
 public:
  template <class B>
  static void Describe(B& b) {
    BossBoCap::Describe(b);
  }
};

}  // namespace battle
