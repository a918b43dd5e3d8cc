/*
 * Drives a boss as a state machine stepped by Update: Run walks until SightTest sees a plant,
 * Stand counts a pause and then calls Attack. Derived classes supply the sight line and the
 * attack, which sets checkHit and starts EndOfAttack to clear it and choose the next state. Update
 * does nothing in None, so a derived SetWalk has to start StartRunning. Dead is final, and the
 * coroutines test for it after their waits.
 */
#include "battle/boss.h"

#include "battle/game_manager.h"
#include "battle/game_sound.h"
#include "battle/monter_health.h"
#include "battle/monter_hits.h"
#include "battle/movement.h"
#include "engine/log.h"
#include "engine/skeleton_animation.h"
#include "engine/time.h"

namespace battle {

void Boss::SetData(const Monter& record) {
  data = record;
  if (auto* health = GetComponent<MonterHealth>()) health->SetMaxHealth(record.healthBasic);
  if (auto* movement = GetComponent<Movement>()) movement->SetBasicSpeed(record.speedBasic);
  // StandStep waits out timeLoadAtk, so the record's delay replaces the 1.5 default here.
  timeLoadAtk = timeAtk = record.delayAttack;
  // Strikes land through the weapon parts the animation swings; those carry their own
  // authored damage, so only fireballs and fire rain use this one.
  damageBasic = damage = record.damageBasic;
}

void Boss::SetWalk() {}

void Boss::MonterDead() {
  StartCoroutine(Death());
}

void Boss::Run() {
  state = State::Run;
  Play(moveAnims, true);
  if (auto* movement = GetComponent<Movement>()) movement->SetIsMove(true);
}

void Boss::Stand() {
  state = State::Stand;
  Play(idleAnim, true);
  if (auto* movement = GetComponent<Movement>()) movement->SetIsMove(false);
}

bool Boss::SightTest() {
  return false;
}

void Boss::Attack() {}

engine::Task Boss::StartRunning() {
  co_await engine::Wait(0.1);
  if (state == State::Dead) co_return;
  Run();
}

engine::Task Boss::EndOfAttack(float after) {
  co_await engine::Wait(after);
  // The boss may have died during the wait; without this test Run or Stand would overwrite Dead
  // and it would fight on.
  if (state == State::Dead) co_return;
  OnAttackEnd();
  timer = 0;
  checkHit = false;
  if (SightTest())
    Stand();
  else
    Run();
}

engine::Task Boss::Death() {
  GameSoundPlayer::Play(GameSound::MonterDeath);
  // Dead is set before the wait, so an attack still pending cannot restart the boss while the
  // death animation plays.
  state = State::Dead;
  if (auto* movement = GetComponent<Movement>()) movement->SetSpeed(0);
  Play(deadAnim, false);
  co_await engine::Wait(2.0);
  if (GameManager* manager = GameManager::instance.Get())
    manager->UpdateListMonter(gameObject());
  else
    engine::Debug::LogWarning(gameObject()->name + " died without a battle manager to report to");
}

void Boss::Update() {
  switch (state) {
    case State::Run:
      if (SightTest()) Stand();
      break;
    case State::Stand:
      StandStep();
      break;
    default:
      break;
  }
}

void Boss::StandStep() {
  // An attack is still playing; EndOfAttack decides what comes next.
  if (checkHit) return;
  timer += engine::Time::deltaTime();
  // Losing sight keeps the timer: with a pause of 1.5 s and 1.0 s counted, the boss attacks just
  // over 0.5 s after it stands again.
  if (!SightTest())
    Run();
  else if (timer > timeLoadAtk)
    Attack();
}

void Boss::OnAttackEnd() {}

bool Boss::SightLine(const engine::Handle<engine::GameObject>& from,
                     const engine::Handle<engine::GameObject>& to) const {
  const engine::GameObject* a = from.Get();
  const engine::GameObject* b = to.Get();
  // A missing marker counts as no plant in sight, so the boss keeps walking.
  if (!a || !b) return false;
  return SeesPlantInRow(a->position().xy(), b->position().xy(), Row());
}

int32_t Boss::Row() const {
  return RowOf(gameObject()).value_or(0);
}

engine::SkeletonAnimation* Boss::Figure() {
  if (!figure_) figure_ = FigureOf(skelAnim, gameObject());
  return figure_.Get();
}

void Boss::Play(const std::string& animation, bool loop) {
  PlayAnimation(Figure(), animation, loop);
}

const std::string& Boss::AttackAnim(size_t index) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  if (index < attackAnims.size()) return attackAnims[index];
  engine::Debug::LogError(gameObject()->name + ": attackAnims has no entry " +
                          std::to_string(index));
  return kNone;
}

float Boss::AttackLength(size_t index) {
  return AnimationLength(Figure(), AttackAnim(index));
}

}  // namespace battle
