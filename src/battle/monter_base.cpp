/*
 * Drives a monster through walking, biting and dying. SetWalk starts the walk after a short delay;
 * from then on Update tests the sight line each frame, stops the monster at a plant of its row and
 * starts a bite as a pair of coroutines, one for the animation and one for the hit. The fields
 * state, timer and checkHit tie Update and the coroutines together. MonterDead starts the final
 * sequence, which reports to GameManager.
 */
#include "battle/monter_base.h"

#include "battle/game_manager.h"
#include "battle/game_sound.h"
#include "battle/monter_health.h"
#include "battle/monter_hits.h"
#include "battle/movement.h"
#include "engine/collider.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/physics_system.h"
#include "engine/skeleton_animation.h"
#include "engine/time.h"
#include "engine/world.h"

namespace battle {

namespace {
// Positions in animState.
constexpr size_t kIdle = 0;
constexpr size_t kAttack = 1;
constexpr size_t kWalk = 2;
constexpr size_t kDeath = 3;
}  // namespace

// Returns a reference, so the fallback for a short animState is a static empty string that
// outlives the call.
const std::string& MonterBase::AnimName(size_t index) const {
  static const std::string kNone;
  return index < animState.size() ? animState[index] : kNone;
}

int32_t MonterBase::Row() const {
  return RowOf(gameObject()).value_or(0);
}

void MonterBase::SetCollisionBox(bool on) {
  if (auto* box = GetComponent<engine::Collider2D>()) box->SetEnabled(on);
}

void MonterBase::SetData(const Monter& record) {
  data = record;
  if (auto* movement = GetComponent<Movement>()) movement->SetBasicSpeed(record.speedBasic);
  if (auto* health = GetComponent<MonterHealth>()) health->SetMaxHealth(record.healthBasic);
  // Each current value and its base start out equal; the record's delayAttack replaces the default
  // timeLoad.
  timeLoad = timeLoadBase = record.delayAttack;
  damage = damageBase = record.damageBasic;
}

void MonterBase::SetWalk() {
  StartCoroutine(StartWalk());
}

void MonterBase::MonterDead() {
  StartCoroutine(Death());
}

void MonterBase::SetDamageBase(int32_t value) {
  damageBase = damage = value;
}

void MonterBase::SetTimeLoadBase(float value) {
  timeLoadBase = timeLoad = value;
}

bool MonterBase::SightTest() {
  engine::GameObject* from = RayStart.Get();
  engine::GameObject* to = RayEnd.Get();
  if (!from || !to) return false;
  return SeesPlantInRow(engine::PhysicsSystem::WorldPoint(*from),
                        engine::PhysicsSystem::WorldPoint(*to), Row());
}

void MonterBase::Walk() {
  state = MonterState::Walk;
  PlayAnimation(figure_.Get(), AnimName(kWalk), true);
  if (auto* movement = GetComponent<Movement>()) movement->SetIsMove(true);
}

engine::Task MonterBase::StartWalk() {
  co_await engine::Wait(0.1);
  // The monster may have died during the wait; walking now would bring it back from Dead.
  if (state == MonterState::Dead) co_return;
  SetCollisionBox(true);
  Walk();
  // The first bite may come as soon as a plant is reached.
  timer = timeLoad;
}

engine::Task MonterBase::BiteAnimation() {
  PlayAnimation(figure_.Get(), AnimName(kAttack), false);
  co_await engine::Wait(timeAttackAnimation);
  timer = 0;
  // Lets Update run its Idle branch again, which it skips while a bite is playing.
  checkHit = false;
  if (state == MonterState::Dead) co_return;
  if (SightTest())
    PlayAnimation(figure_.Get(), AnimName(kIdle), true);
  else
    Walk();
}

// Runs beside BiteAnimation so the effect appears partway through the bite. The damage is dealt by
// the created object, which gets its row and amount by message.
engine::Task MonterBase::BiteHit() {
  co_await engine::Wait(timeHitEffect);
  engine::GameObject* bite =
      engine::Instantiate(HitPrefab, PointOf(HitPostion, gameObject(), "HitPostion"));
  if (!bite) co_return;
  bite->SendMessage("SetRowOder", Row());
  bite->SendMessage("SetDamage", damage);
}

engine::Task MonterBase::Death() {
  GameSoundPlayer::Play(GameSound::MonterDeath);
  // Dead matches no case in Update, so sight tests and new bites stop at once.
  state = MonterState::Dead;
  PlayAnimation(figure_.Get(), AnimName(kDeath), false);
  if (auto* movement = GetComponent<Movement>()) movement->SetSpeed(0);
  // Off while the death animation plays, so the body no longer takes part in collisions.
  SetCollisionBox(false);
  co_await engine::Wait(2.0);
  if (GameManager* manager = GameManager::instance.Get())
    manager->UpdateListMonter(gameObject());
  else
    engine::Debug::LogWarning(gameObject()->name + " died without a battle manager to report to");
}

void MonterBase::Awake() {
  if (animState.size() <= kDeath)
    engine::Debug::LogError(gameObject()->name +
                            ": animState needs 4 names (idle, attack, walk, death)");
  figure_ = FigureOf(anim, gameObject());
  timeAttackAnimation = AnimationLength(figure_.Get(), AnimName(kAttack));
  // With hitTimePecent 0.5, a 1.2-second attack animation lands its hit after 0.6 seconds.
  timeHitEffect = timeAttackAnimation * hitTimePecent;
  timeDead = AnimationLength(figure_.Get(), AnimName(kDeath));
}

void MonterBase::Start() {
  // Untargetable until it walks.
  SetCollisionBox(false);
}

void MonterBase::Update() {
  switch (state) {
    case MonterState::Walk:
      if (SightTest()) {
        state = MonterState::Idle;
        PlayAnimation(figure_.Get(), AnimName(kAttack), true);
        if (auto* movement = GetComponent<Movement>()) movement->SetIsMove(false);
      }
      break;
    case MonterState::Idle:
      if (checkHit) break;
      // Counts only between bites, and BiteAnimation resets it to 0. With timeLoad 2 and a
      // 1-second attack animation, bites start a little over 3 seconds apart while a plant stays
      // in sight.
      timer += engine::Time::deltaTime();
      if (!SightTest()) {
        Walk();
      } else if (timer > timeLoad) {
        checkHit = true;
        StartCoroutine(BiteAnimation());
        StartCoroutine(BiteHit());
      }
      break;
    default:
      break;
  }
}

}  // namespace battle
