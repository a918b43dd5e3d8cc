#include "battle/boss_luoi_hai.h"

#include "battle/game_manager.h"
#include "engine/log.h"

namespace battle {

namespace {
// How long the boss stands by its open gates before it fights like any boss.
constexpr float kGateStand = 10;
}  // namespace

void BossLuoiHai::SetWalk() {
  StartCoroutine(StartRunning());
}

bool BossLuoiHai::SightTest() {
  return SightLine(RayStart, RayEnd);
}

void BossLuoiHai::Attack() {
  checkHit = true;
  timeAtkAnimation = AttackLength(0) + 0.1f;
  Play(AttackAnim(0), false);
  StartCoroutine(EndOfAttack(timeAtkAnimation));
}

void BossLuoiHai::OnAttackEnd() {
  // The gates open once per boss.
  skill = 0;
}

engine::Task BossLuoiHai::OpenGates() {
  co_await engine::Wait(timeAtkAnimation);
  if (GameManager* manager = GameManager::instance.Get())
    manager->CreateTelepotGate(TeleportPr, TelepotLocal.Get(), gameObject());
  else
    engine::Debug::LogWarning(gameObject()->name + ": gates without a battle manager");
  // A boss killed while casting stays dead.
  if (state == State::Dead) co_return;
  Stand();
  StartCoroutine(EndOfAttack(kGateStand));
}

void BossLuoiHai::Update() {
  if (skill != 1) {
    Boss::Update();
    return;
  }
  // With the skill on, plants do not stop it: it walks to the cast line and stands there.
  switch (state) {
    case State::Run:
      if (fullMana && gameObject()->position().x < timeCastSkill) Stand();
      break;
    case State::Stand:
      if (fullMana) {
        fullMana = false;
        timeAtkAnimation = AttackLength(1) + 0.1f;
        Play(AttackAnim(1), false);
        StartCoroutine(OpenGates());
      }
      break;
    default:
      break;
  }
}

}  // namespace battle
