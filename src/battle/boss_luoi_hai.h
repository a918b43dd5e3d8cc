#pragma once
// BossLuoiHai: once left of timeCastSkill, stops to open a pair of gates that move
// monsters forward.

#include "battle/boss.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace battle {

class BossLuoiHai : public Boss {
  BW_COMPONENT(BossLuoiHai, Boss)
 public:
  engine::Handle<engine::GameObject> RayStart;
  engine::Handle<engine::GameObject> RayEnd;
  engine::Handle<engine::GameObject> TelepotLocal;  // where the entry gate opens
  engine::TemplateRef TeleportPr;                   // gate template
  float timeCastSkill = 4;                          // an x position
  bool fullMana = true;
  int32_t skill = 1;

  template <class B>
  static void Describe(B& b) {
    Boss::Describe(b);
    b.Field("RayStart", &BossLuoiHai::RayStart);
    b.Field("RayEnd", &BossLuoiHai::RayEnd);
    b.Field("TelepotLocal", &BossLuoiHai::TelepotLocal);
    b.Field("TeleportPr", &BossLuoiHai::TeleportPr);
    b.Field("timeCastSkill", &BossLuoiHai::timeCastSkill);
    b.Field("fullMana", &BossLuoiHai::fullMana);
    b.Field("skill", &BossLuoiHai::skill);
    b.Method("SetWalk", &BossLuoiHai::SetWalk);
    b.Method("SightTest", &BossLuoiHai::SightTest);
    b.Method("Attack", &BossLuoiHai::Attack);
  }

  void SetWalk() override;
  bool SightTest() override;
  void Attack() override;

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task OpenGates();

  void Update() override;

 protected:
  void OnAttackEnd() override;
};

}  // namespace battle
