/*
 * Declares a boss that adds two ray points to Boss and overrides its walk, sight and attack steps.
 */
#pragma once
// BossMotMat: only strikes.

#include "battle/boss.h"
#include "engine/reflect.h"

namespace battle {

class BossMotMat : public Boss {
  BW_COMPONENT(BossMotMat, Boss)
 public:
  engine::Handle<engine::GameObject> RayStart;
  engine::Handle<engine::GameObject> RayEnd;

  template <class B>
  static void Describe(B& b) {
    // Boss registers its own members first, so the inherited ones stay described as well.
    Boss::Describe(b);
    b.Field("RayStart", &BossMotMat::RayStart);
    b.Field("RayEnd", &BossMotMat::RayEnd);
    b.Method("SetWalk", &BossMotMat::SetWalk);
    b.Method("SightTest", &BossMotMat::SightTest);
    b.Method("Attack", &BossMotMat::Attack);
  }

  void SetWalk() override;
  bool SightTest() override;
  void Attack() override;
};

}  // namespace battle
