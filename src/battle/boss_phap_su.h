#pragma once
// BossPhapSu: lobs fireballs; with full mana rains fire on random cells.

#include "battle/boss.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace battle {

class BossPhapSu : public Boss {
  BW_COMPONENT(BossPhapSu, Boss)
 public:
  engine::Handle<engine::GameObject> RayStart;
  engine::Handle<engine::GameObject> RayEnd;
  engine::TemplateRef FireBallPr;
  engine::Handle<engine::GameObject> FireBallPoint;
  engine::TemplateRef FireMagicPr;
  float pecentEffect = 0;  // fraction of the attack at which the fireball leaves
  int32_t skill = 0;
  bool fullMana = true;
  int32_t countSkill = 0;
  int32_t maxMana = 7;
  int32_t mana = 6;

  template <class B>
  static void Describe(B& b) {
    Boss::Describe(b);
    b.Field("RayStart", &BossPhapSu::RayStart);
    b.Field("RayEnd", &BossPhapSu::RayEnd);
    b.Field("FireBallPr", &BossPhapSu::FireBallPr);
    b.Field("FireBallPoint", &BossPhapSu::FireBallPoint);
    b.Field("FireMagicPr", &BossPhapSu::FireMagicPr);
    b.Field("pecentEffect", &BossPhapSu::pecentEffect);
    b.Field("skill", &BossPhapSu::skill);
    b.Field("fullMana", &BossPhapSu::fullMana);
    b.Field("countSkill", &BossPhapSu::countSkill);
    b.Field("maxMana", &BossPhapSu::maxMana);
    b.Field("mana", &BossPhapSu::mana);
    b.Method("SetWalk", &BossPhapSu::SetWalk);
    b.Method("SightTest", &BossPhapSu::SightTest);
    b.Method("Attack", &BossPhapSu::Attack);
    b.Method("AddMana", &BossPhapSu::AddMana);
  }

  void SetWalk() override;
  bool SightTest() override;
  void Attack() override;
  void AddMana(int32_t amount);
  void ReloadSkill();

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task RegisterLater();
  engine::Task FireBall(float delay);
  engine::Task FireRain();
  engine::Task ManaRefill();

  void Start() override;

 protected:
  // A fire rain's reload when the animation ends first.
  void OnAttackEnd() override;
};

}  // namespace battle
