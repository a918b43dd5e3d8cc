/*
 * Mana picks the attack: with fullMana set the boss rains fire, otherwise it throws one fireball.
 * A finished rain goes through ReloadSkill, which empties the mana and starts ManaRefill; that
 * adds a point a second until fullMana is set again.
 */
#include "battle/boss_phap_su.h"

#include "battle/bullet.h"
#include "battle/game_manager.h"
#include "battle/monter_attack.h"
#include "battle/monter_hits.h"
#include "battle/movement.h"
#include "engine/instantiate.h"
#include "engine/log.h"

namespace battle {

namespace {
// Fire-rain repetitions after the first drop.
constexpr int32_t kRainRepeats = 6;
}  // namespace

void BossPhapSu::SetWalk() {
  StartCoroutine(StartRunning());
}

bool BossPhapSu::SightTest() {
  return SightLine(RayStart, RayEnd);
}

void BossPhapSu::Attack() {
  skill = fullMana ? 1 : 0;
  checkHit = true;
  if (skill == 0) {
    timeAtkAnimation = AttackLength(0) - 0.1f;
    Play(AttackAnim(0), false);
    // With AttackLength(0) at 1.1 and pecentEffect at 0.4, the ball leaves after 0.4 seconds.
    StartCoroutine(FireBall(timeAtkAnimation * pecentEffect));
  } else {
    timeAtkAnimation = AttackLength(1) - 0.1f;
    Play(AttackAnim(1), false);
    StartCoroutine(FireRain());
  }
  StartCoroutine(EndOfAttack(timeAtkAnimation));
}

void BossPhapSu::AddMana(int32_t amount) {
  if (fullMana) return;
  mana += amount;
  // The test is strict: with maxMana 7, the seventh point is not yet full; the eighth is clamped
  // back to 7 and sets fullMana.
  if (mana > maxMana) {
    mana = maxMana;
    fullMana = true;
  }
}

void BossPhapSu::ReloadSkill() {
  // Both the rain's end and OnAttackEnd come here; the first clears skill, so the second returns
  // without starting another ManaRefill.
  if (skill != 1) return;
  mana = 0;
  fullMana = false;
  skill = 0;
  countSkill = 0;
  StartCoroutine(ManaRefill());
}

void BossPhapSu::OnAttackEnd() {
  if (skill == 1) ReloadSkill();
}

engine::Task BossPhapSu::RegisterLater() {
  co_await engine::Wait(3.0);
  // Looked up after the wait, so a manager that appears meanwhile is still found.
  if (GameManager* manager = GameManager::instance.Get()) manager->SaveBossPhapSu(gameObject());
}

engine::Task BossPhapSu::FireBall(float delay) {
  co_await engine::Wait(delay);
  engine::GameObject* ball =
      engine::Instantiate(FireBallPr, PointOf(FireBallPoint, gameObject(), "FireBallPoint"));
  if (!ball) co_return;
  if (auto* attack = ball->GetComponent<MonterAttack>()) attack->SetRowOder(Row());
  if (auto* bullet = ball->GetComponent<Bullet>()) bullet->damage = damage;
  // It falls until it reaches the lane of the boss that threw it.
  if (auto* movement = ball->GetComponent<Movement>())
    movement->SetMinY(gameObject()->position().y);
}

engine::Task BossPhapSu::FireRain() {
  // The end of the attack may reset countSkill while the rain still falls; the rain then
  // counts on from there.
  while (true) {
    if (GameManager* manager = GameManager::instance.Get())
      manager->CreateEffectAll(FireMagicPr, damage);
    else
      engine::Debug::LogWarning(gameObject()->name + ": fire rain without a battle manager");
    // Tested after the drop: counting from 0 gives 7 drops and 6 waits, about 1.8 seconds.
    if (countSkill >= kRainRepeats) break;
    ++countSkill;
    co_await engine::Wait(0.3);
  }
  ReloadSkill();
}

engine::Task BossPhapSu::ManaRefill() {
  while (!fullMana) {
    co_await engine::Wait(1.0);
    AddMana(1);
  }
}

void BossPhapSu::Start() {
  StartCoroutine(RegisterLater());
}

}  // namespace battle
