#pragma once
// Boss: the base of the five boss classes: run, stand at plants, attack, die. Each class
// decides its own sight line and attack.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/data_monter.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace engine {
class SkeletonAnimation;
}

namespace battle {
// Attacking is part of the model but never entered.
enum class BossState : int32_t { None = 0, Stand = 1, Attacking = 2, Run = 3, Dead = 4 };
}  // namespace battle
BW_ENUM_NAMES(battle::BossState, {battle::BossState::None, "None"},
              {battle::BossState::Stand, "Stand"}, {battle::BossState::Attacking, "Attacking"},
              {battle::BossState::Run, "Run"}, {battle::BossState::Dead, "Dead"});

namespace battle {

class Boss : public ::engine::Component {
  BW_COMPONENT(Boss, ::engine::Component)
 public:
  using State = BossState;
  std::string idleAnim;
  std::string moveAnims;
  std::vector<std::string> attackAnims;  // 0 normal, 1 special
  std::string deadAnim;
  engine::Handle<engine::GameObject>
      skelAnim;  // skeletal figure: the object carrying the SkeletonAnimation
  State state = State::None;
  int32_t bossID = 0;  // 1 enables the skill cycle of BossBoCap and BossGiao
  float timeLoadAtk = 1.5f;
  float timeAtkAnimation = 0;
  bool checkHit = false;
  float timer = 0;
  Monter data;
  float timeAtk = 0;
  int32_t damageBasic = 0;
  int32_t damage = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("idleAnim", &Boss::idleAnim);
    b.Field("moveAnims", &Boss::moveAnims);
    b.Field("attackAnims", &Boss::attackAnims);
    b.Field("deadAnim", &Boss::deadAnim);
    b.Field("skelAnim", &Boss::skelAnim);
    b.Field("state", &Boss::state);
    b.Field("bossID", &Boss::bossID);
    b.Field("timeLoadAtk", &Boss::timeLoadAtk);
    b.Field("timeAtkAnimation", &Boss::timeAtkAnimation);
    b.Field("checkHit", &Boss::checkHit);
    b.Field("timer", &Boss::timer);
    b.Field("data", &Boss::data);
    b.Field("timeAtk", &Boss::timeAtk);
    b.Field("damageBasic", &Boss::damageBasic);
    b.Field("damage", &Boss::damage);
    b.Method("SetData", &Boss::SetData);
    b.Method("SetWalk", &Boss::SetWalk);
    b.Method("MonterDead", &Boss::MonterDead);
  }

  void SetData(const Monter& record);
  // Each class starts running 0.1 s later; the base does nothing.
  virtual void SetWalk();
  void MonterDead();
  void Run();
  void Stand();
  // The class's sight line; false for the base.
  virtual bool SightTest();
  // The class's attack, from Stand.
  virtual void Attack();

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task StartRunning();
  engine::Task EndOfAttack(float after);
  engine::Task Death();

  void Update() override;

 protected:
  // Common Stand step: count the pause, run when the plant is gone, attack when it is over.
  void StandStep();
  // What a class adds to the end of an attack of a living boss, before the common part.
  virtual void OnAttackEnd();
  // The common sight test on a segment between two markers.
  bool SightLine(const engine::Handle<engine::GameObject>& from,
                 const engine::Handle<engine::GameObject>& to) const;
  // The lane, from the boss's own BaseOder.
  int32_t Row() const;
  engine::SkeletonAnimation* Figure();
  // Plays on track 0 of the figure.
  void Play(const std::string& animation, bool loop);
  const std::string& AttackAnim(size_t index) const;
  float AttackLength(size_t index);

 private:
  engine::Handle<engine::SkeletonAnimation> figure_;
};

}  // namespace battle
