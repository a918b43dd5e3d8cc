#include "battle/boss_mot_mat.h"

namespace battle {

void BossMotMat::SetWalk() {}

bool BossMotMat::SightTest() {
  return {};
}

void BossMotMat::Attack() {}

}  // namespace battle
