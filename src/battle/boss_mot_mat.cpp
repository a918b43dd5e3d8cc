/*
 * An attack arms checkHit, plays AttackAnim(0) and hands EndOfAttack a delay 0.1 shorter than
 * AttackLength(0).
 */
#include "battle/boss_mot_mat.h"

namespace battle {

void BossMotMat::SetWalk() {
  StartCoroutine(StartRunning());
}

bool BossMotMat::SightTest() {
  return SightLine(RayStart, RayEnd);
}

void BossMotMat::Attack() {
  checkHit = true;
  timeAtkAnimation = AttackLength(0) - 0.1f;
  Play(AttackAnim(0), false);
  StartCoroutine(EndOfAttack(timeAtkAnimation));
}

}  // namespace battle
