#pragma once
// MonterBase: the state machine of an ordinary monster: walk, stop at a plant, bite, die.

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
// Eating is part of the model but never entered.
enum class MonterState : int32_t { None = 0, Idle = 1, Eating = 2, Walk = 3, Dead = 4 };
}  // namespace battle
BW_ENUM_NAMES(battle::MonterState, {battle::MonterState::None, "None"},
              {battle::MonterState::Idle, "Idle"}, {battle::MonterState::Eating, "Eating"},
              {battle::MonterState::Walk, "Walk"}, {battle::MonterState::Dead, "Dead"});

namespace battle {

class MonterBase : public ::engine::Component {
  BW_COMPONENT(MonterBase, ::engine::Component)
 public:
  engine::Handle<engine::GameObject>
      anim;  // skeletal figure: the object carrying the SkeletonAnimation
  engine::Handle<engine::GameObject> RayStart;  // sight line, pointing left
  engine::Handle<engine::GameObject> RayEnd;
  engine::Handle<engine::GameObject> HitPostion;  // where the bite effect is created
  std::vector<std::string> animState;             // 0 idle, 1 attack, 2 walk, 3 death
  MonterState state = MonterState::None;
  engine::TemplateRef HitPrefab;  // bite, a MonterAttack
  float hitTimePecent = 0.5f;
  float timeLoad = 2;  // seconds between bites
  float timeLoadBase = 1;
  int32_t damage = 0;
  int32_t damageBase = 0;
  int32_t id = 0;
  bool checkHit = false;
  float timer = 0;
  float timeAttackAnimation = 0;
  float timeHitEffect = 0;
  float timeDead = 0;
  Monter data;

  template <class B>
  static void Describe(B& b) {
    b.Field("anim", &MonterBase::anim);
    b.Field("RayStart", &MonterBase::RayStart);
    b.Field("RayEnd", &MonterBase::RayEnd);
    b.Field("HitPostion", &MonterBase::HitPostion);
    b.Field("animState", &MonterBase::animState);
    b.Field("state", &MonterBase::state);
    b.Field("HitPrefab", &MonterBase::HitPrefab);
    b.Field("hitTimePecent", &MonterBase::hitTimePecent);
    b.Field("timeLoad", &MonterBase::timeLoad);
    b.Field("timeLoadBase", &MonterBase::timeLoadBase);
    b.Field("damage", &MonterBase::damage);
    b.Field("damageBase", &MonterBase::damageBase);
    b.Field("id", &MonterBase::id);
    b.Field("checkHit", &MonterBase::checkHit);
    b.Field("timer", &MonterBase::timer);
    b.Field("timeAttackAnimation", &MonterBase::timeAttackAnimation);
    b.Field("timeHitEffect", &MonterBase::timeHitEffect);
    b.Field("timeDead", &MonterBase::timeDead);
    b.Field("data", &MonterBase::data);
    b.Method("SetData", &MonterBase::SetData);
    b.Method("SetWalk", &MonterBase::SetWalk);
    b.Method("MonterDead", &MonterBase::MonterDead);
    b.Method("SetDamageBase", &MonterBase::SetDamageBase);
    b.Method("SetTimeLoadBase", &MonterBase::SetTimeLoadBase);
  }

  void SetData(const Monter& record);
  void SetWalk();
  void MonterDead();
  void SetDamageBase(int32_t value);
  void SetTimeLoadBase(float value);
  // A "Plants" collider of the monster's row between RayStart and RayEnd.
  bool SightTest();
  // State Walk, walk animation looped, movement on.
  void Walk();

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task StartWalk();
  engine::Task BiteAnimation();
  engine::Task BiteHit();
  engine::Task Death();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  const std::string& AnimName(size_t index) const;
  // The lane, from the monster's own BaseOder.
  int32_t Row() const;
  void SetCollisionBox(bool on);
  engine::Handle<engine::SkeletonAnimation> figure_;  // anim's, found at creation
};

}  // namespace battle
