#include "battle/heal_plants.h"

namespace battle {

void HealPlants::TakenDamage(int32_t /*amount*/) {}

void HealPlants::ReloadSeld() {}

void HealPlants::RemoveSeld() {}

void HealPlants::CreateRingRebon() {}

void HealPlants::BuffPower() {}

void HealPlants::BuffSpeed() {}

void HealPlants::RebonWhenDie() {}

void HealPlants::SetBasicHealth(int32_t /*value*/) {}

int32_t HealPlants::CurrentHealth() const {
  return currentHealth;
}

void HealPlants::SetCurrentHealth(int32_t value) {
  currentHealth = value;
}

engine::Task HealPlants::Death() {
  co_return;
}

engine::Task HealPlants::PowerBuff() {
  co_return;
}

engine::Task HealPlants::SpeedBuff() {
  co_return;
}

}  // namespace battle
