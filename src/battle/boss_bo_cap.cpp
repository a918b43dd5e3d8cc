/*
 * Switches a boss between a normal and a special attack through skill, which selects both the
 * sight line and the animation. Attack counts normal strikes and turns the special on. Update
 * turns it off before the base step, so that step's sight test already uses the shorter reach.
 */
#include "battle/boss_bo_cap.h"

#include "engine/time.h"

namespace battle {

void BossBoCap::SetWalk() {
  StartCoroutine(StartRunning());
}

bool BossBoCap::SightTest() {
  // The special attack reaches further.
  return SightLine(RayStart, skill == 1 ? RayEnd2 : RayEnd);
}

void BossBoCap::Attack() {
  checkHit = true;
  const size_t which = skill == 1 ? 1 : 0;
  timeAtkAnimation = AttackLength(which) - 0.1f;
  Play(AttackAnim(which), false);
  StartCoroutine(EndOfAttack(timeAtkAnimation));
  if (bossID == 1 && skill == 0) {
    ++countSkill;
    // The animation was picked above, so with limitSkill 3 the third strike is still normal and
    // the fourth is special.
    if (countSkill >= limitSkill) skill = 1;
  }
}

void BossBoCap::Update() {
  // The special reach wears off after two seconds of walking.
  if (state == State::Run && skill == 1) {
    // Standing does not clear this time, so separate short walks add up.
    timeReloadSkill += engine::Time::deltaTime();
    if (timeReloadSkill > 2) {
      timeReloadSkill = 0;
      if (bossID == 1) {
        skill = 0;
        countSkill = 0;
        limitSkill = 5;
      }
    }
  }
  Boss::Update();
}

}  // namespace battle
