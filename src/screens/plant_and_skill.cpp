#include "screens/plant_and_skill.h"

namespace screens {

void PlantAndSkill::initUI() {}

void PlantAndSkill::ItemTableClick(int32_t /*id*/) {}

void PlantAndSkill::ItemBarClick(int32_t /*id*/) {}

void PlantAndSkill::ShowShop() {}

void PlantAndSkill::HidenShop() {}

void PlantAndSkill::updateUI() {}

void PlantAndSkill::PlayClick() {}

void PlantAndSkill::SetInfoPlant(int32_t /*id*/) {}

void PlantAndSkill::UpdatePlantsSeletedBar() {}

void PlantAndSkill::UpdateMagicSelectedBar() {}

void PlantAndSkill::Start() {}

}  // namespace screens
