#pragma once
// HealPlants: a placed plant's life: health, shield, the one-time revive ring and the two
// timed buffs.

#include <cstdint>

#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace battle {

class HealPlants : public ::engine::Component {
  BW_COMPONENT(HealPlants, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> shell;  // shield visual, an area effect
  engine::Handle<engine::GameObject> ring;   // revive-ring visual
  engine::TemplateRef deadEffect;
  engine::TemplateRef rebonEffect;
  engine::Handle<engine::GameObject> powerEffect;
  engine::Handle<engine::GameObject> speedEffect;
  int32_t basicHealth = 100;
  int32_t currentHealth = 0;
  int32_t basicSeld = 100;
  int32_t currentSeld = 0;
  bool isDead = false;
  bool hasSeld = false;
  bool hasRebon = false;
  float timeSpeed = 10;
  float timePower = 10;
  engine::CoroutineHandle powerBuff;  // the running power buff, cancelled by a new one
  engine::CoroutineHandle speedBuff;  // the running speed buff

  template <class B>
  static void Describe(B& b) {
    b.Field("shell", &HealPlants::shell);
    b.Field("ring", &HealPlants::ring);
    b.Field("deadEffect", &HealPlants::deadEffect);
    b.Field("rebonEffect", &HealPlants::rebonEffect);
    b.Field("powerEffect", &HealPlants::powerEffect);
    b.Field("speedEffect", &HealPlants::speedEffect);
    b.Field("basicHealth", &HealPlants::basicHealth);
    b.Field("currentHealth", &HealPlants::currentHealth);
    b.Field("basicSeld", &HealPlants::basicSeld);
    b.Field("currentSeld", &HealPlants::currentSeld);
    b.Field("isDead", &HealPlants::isDead);
    b.Field("hasSeld", &HealPlants::hasSeld);
    b.Field("hasRebon", &HealPlants::hasRebon);
    b.Field("timeSpeed", &HealPlants::timeSpeed);
    b.Field("timePower", &HealPlants::timePower);
    b.Method("TakenDamage", &HealPlants::TakenDamage);
    b.Method("ReloadSeld", &HealPlants::ReloadSeld);
    b.Method("RemoveSeld", &HealPlants::RemoveSeld);
    b.Method("CreateRingRebon", &HealPlants::CreateRingRebon);
    b.Method("BuffPower", &HealPlants::BuffPower);
    b.Method("BuffSpeed", &HealPlants::BuffSpeed);
    b.Method("RebonWhenDie", &HealPlants::RebonWhenDie);
    b.Method("SetBasicHealth", &HealPlants::SetBasicHealth);
    b.Method("CurrentHealth", &HealPlants::CurrentHealth);
    b.Method("SetCurrentHealth", &HealPlants::SetCurrentHealth);
  }

  void TakenDamage(int32_t amount);
  void ReloadSeld();
  void RemoveSeld();
  void CreateRingRebon();
  void BuffPower();
  void BuffSpeed();
  void RebonWhenDie();
  // Health and shield strength both become the value.
  void SetBasicHealth(int32_t value);
  int32_t CurrentHealth() const;
  void SetCurrentHealth(int32_t value);

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task Death();
  engine::Task PowerBuff();
  engine::Task SpeedBuff();

 private:
  // The row of the sibling BaseOder (0 without one).
  int32_t PlantRow() const;
  // A visual told the plant's row (sorted as an area effect) and shown or hidden.
  void ShowInRow(const engine::Handle<engine::GameObject>& visual);
  static void Hide(const engine::Handle<engine::GameObject>& visual);
  // A burst made from a template at the plant's position, in the plant's row.
  void Burst(const engine::TemplateRef& effect);
};

}  // namespace battle
