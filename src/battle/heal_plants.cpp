/*
 * Runs a plant's life from damage to death or revival. Hits reach TakenDamage, which spends the
 * shield first and then health; at zero health it starts Death, a timed sequence that ends either
 * in RebonWhenDie or in the object's removal. The flags isDead, hasSeld and hasRebon are the state
 * these steps share, and the visuals are switched along with them. The two buffs run as separate
 * coroutines that change the sibling BasePlant and restore its default values when their time is
 * up.
 */
#include "battle/heal_plants.h"

#include "battle/base_oder.h"
#include "battle/base_plant.h"
#include "battle/cell.h"
#include "battle/game_sound.h"
#include "engine/instantiate.h"
#include "engine/world.h"

namespace battle {

namespace {
// Death and revive timeline, seconds.
constexpr double kBeforeBurst = 0.1;  // death notice to death burst
constexpr double kAfterBurst = 1.0;   // death burst to removal or revive burst
constexpr double kBeforeRebon = 0.1;  // revive burst to the plant standing up
constexpr double kRebonSettle = 1.2;  // standing up to taking hits again
}  // namespace

void HealPlants::TakenDamage(int32_t amount) {
  if (isDead) return;
  if (hasSeld) {
    // The shield takes the whole hit; what it cannot hold is lost, not passed on.
    currentSeld -= amount;
    // With 30 shield left, a hit of 50 gives -20: RemoveSeld sets it back to 0 and health stays
    // untouched.
    if (currentSeld <= 0) RemoveSeld();
    return;
  }
  currentHealth -= amount;
  if (currentHealth <= 0) {
    currentHealth = 0;
    StartCoroutine(Death());
  }
}

// Refills to basicSeld instead of adding to it, so a second shield on top of a fresh one gains
// nothing.
void HealPlants::ReloadSeld() {
  hasSeld = true;
  currentSeld = basicSeld;
  ShowInRow(shell);
}

void HealPlants::RemoveSeld() {
  currentSeld = 0;
  hasSeld = false;
  Hide(shell);
}

void HealPlants::CreateRingRebon() {
  hasRebon = true;
  ShowInRow(ring);
}

// The old coroutine is stopped first, or its end would cut the new buff short: with timePower 10,
// a second call after 4 seconds makes the buff end at 14, not 10.
void HealPlants::BuffPower() {
  StopCoroutine(powerBuff);
  powerBuff = StartCoroutine(PowerBuff());
}

void HealPlants::BuffSpeed() {
  StopCoroutine(speedBuff);
  speedBuff = StartCoroutine(SpeedBuff());
}

void HealPlants::RebonWhenDie() {
  isDead = false;
  hasSeld = false;
  hasRebon = false;
  currentHealth = basicHealth;
}

// Sets the shield's strength but not hasSeld, so the shield absorbs nothing until ReloadSeld is
// called.
void HealPlants::SetBasicHealth(int32_t value) {
  basicHealth = value;
  currentHealth = value;
  basicSeld = value;
  currentSeld = value;
}

int32_t HealPlants::CurrentHealth() const {
  return currentHealth;
}

void HealPlants::SetCurrentHealth(int32_t value) {
  currentHealth = value;
}

engine::Task HealPlants::Death() {
  GameSoundPlayer::Play(GameSound::PlantDeath);
  // Stays true through the whole sequence, so TakenDamage ignores hits until RebonWhenDie clears
  // it, about 2.4 seconds later (0.1 + 1.0 + 0.1 + 1.2).
  isDead = true;
  hasSeld = false;
  Hide(ring);
  Hide(shell);
  gameObject()->SendMessage("DeadthState");
  co_await engine::Wait(kBeforeBurst);
  Burst(deadEffect);
  co_await engine::Wait(kAfterBurst);
  if (hasRebon) {
    Burst(rebonEffect);
    co_await engine::Wait(kBeforeRebon);
    gameObject()->SendMessage("RebonState");
    co_await engine::Wait(kRebonSettle);
    // Clears hasRebon too, so the next death removes the plant unless a new ring was given.
    RebonWhenDie();
    co_return;
  }
  // ItemDrag refuses cells with hasPlant set, so the cell must be freed before the plant goes.
  if (auto* plant = GetComponent<BasePlant>()) {
    if (Cell* spot = plant->cell.Get()) spot->hasPlant = false;
  }
  engine::Destroy(gameObject());
}

engine::Task HealPlants::PowerBuff() {
  auto* plant = GetComponent<BasePlant>();
  if (plant) plant->BuffDamageValue();
  ShowInRow(powerEffect);
  co_await engine::Wait(timePower);
  if (plant) plant->DefaultDamageValue();
  Hide(powerEffect);
}

engine::Task HealPlants::SpeedBuff() {
  auto* plant = GetComponent<BasePlant>();
  if (plant) plant->BuffSpeedValue();
  ShowInRow(speedEffect);
  co_await engine::Wait(timeSpeed);
  if (plant) plant->DefaultSpeedValue();
  Hide(speedEffect);
}

int32_t HealPlants::PlantRow() const {
  const auto* order = GetComponent<BaseOder>();
  return order ? order->row : 0;
}

void HealPlants::ShowInRow(const engine::Handle<engine::GameObject>& visual) {
  engine::GameObject* v = visual.Get();
  if (!v) return;
  v->SendMessage("SetRowOder", PlantRow());
  v->SetActive(true);
}

void HealPlants::Hide(const engine::Handle<engine::GameObject>& visual) {
  if (engine::GameObject* v = visual.Get()) v->SetActive(false);
}

void HealPlants::Burst(const engine::TemplateRef& effect) {
  if (engine::GameObject* burst = engine::Instantiate(effect, gameObject()->position()))
    burst->SendMessage("SetRowOder", PlantRow());
}

}  // namespace battle
