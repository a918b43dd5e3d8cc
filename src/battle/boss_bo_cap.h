#pragma once
// BossBoCap: after limitSkill strikes switches to a longer reach and its special attack
// (bossID 1 only); the skill ends after 2 s of walking.

#include "battle/boss.h"
#include "engine/reflect.h"

namespace battle {

class BossBoCap : public Boss {
  BW_COMPONENT(BossBoCap, Boss)
 public:
  engine::Handle<engine::GameObject> RayStart;
  engine::Handle<engine::GameObject> RayEnd;
  engine::Handle<engine::GameObject> RayEnd2;  // longer sight line while the skill is on
  int32_t skill = 0;
  int32_t countSkill = 0;
  int32_t limitSkill = 3;
  float timeReloadSkill = 0;  // seconds walked with the skill on

  template <class B>
  static void Describe(B& b) {
    Boss::Describe(b);
    b.Field("RayStart", &BossBoCap::RayStart);
    b.Field("RayEnd", &BossBoCap::RayEnd);
    b.Field("RayEnd2", &BossBoCap::RayEnd2);
    b.Field("skill", &BossBoCap::skill);
    b.Field("countSkill", &BossBoCap::countSkill);
    b.Field("limitSkill", &BossBoCap::limitSkill);
    b.Field("timeReloadSkill", &BossBoCap::timeReloadSkill);
    b.Method("SetWalk", &BossBoCap::SetWalk);
    b.Method("SightTest", &BossBoCap::SightTest);
    b.Method("Attack", &BossBoCap::Attack);
  }

  void SetWalk() override;
  bool SightTest() override;
  void Attack() override;

  void Update() override;
};

}  // namespace battle
