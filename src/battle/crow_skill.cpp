#include "battle/crow_skill.h"

namespace battle {

void CrowSkill::Init(const std::vector<int32_t>& /*ids*/) {}

void CrowSkill::Show() {}

void CrowSkill::Hiden() {}

void CrowSkill::DataChangle() {}

void CrowSkill::CreateBomb(float /*x*/, float /*y*/, int32_t /*lane*/) {}

void CrowSkill::CreateThunder(float /*x*/, float /*y*/, int32_t /*lane*/) {}

void CrowSkill::CreateBuffSeld() {}

void CrowSkill::CreateRingRebon() {}

void CrowSkill::BuffAttack() {}

void CrowSkill::BuffSpeek() {}

engine::Task CrowSkill::Reveal() {
  co_return;
}

void CrowSkill::Awake() {}

void CrowSkill::OnDestroy() {}

}  // namespace battle
