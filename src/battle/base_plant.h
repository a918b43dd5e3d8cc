#pragma once
// BasePlant: the base of the twelve plant classes and their shared firing cycle. Each frame
// while Active a plant whose reload is over and whose sight test succeeds starts two sequences:
// the attack animation and, timeBullet into it, the class's shot. The cycle state (state,
// timeAttack, timeBullet, check) is common to every class and lives here; health, shield,
// revive and buffs live in the sibling HealPlants.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/cell.h"
#include "battle/data_plants.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace engine {
class SkeletonAnimation;
}  // namespace engine

namespace battle {
// State of a plant. Shooting is part of the model but never entered.
enum class PlantState : int32_t { None = 0, Active = 1, Shooting = 2, Death = 3 };
}  // namespace battle
BW_ENUM_NAMES(battle::PlantState, {battle::PlantState::None, "None"},
              {battle::PlantState::Active, "Active"}, {battle::PlantState::Shooting, "Shooting"},
              {battle::PlantState::Death, "Death"});

namespace battle {

class BasePlant : public ::engine::Component {
  BW_COMPONENT(BasePlant, ::engine::Component)
 public:
  using State = PlantState;
  std::vector<std::string> animState;  // 0 idle (looped), 1 attack, 2 spent pose (cannon)
  engine::Handle<engine::GameObject>
      anim;  // skeletal figure: the object carrying the SkeletonAnimation
  int32_t damagePerShoot = 20;
  float timeReload = 1;                      // seconds after an attack
  engine::Handle<engine::GameObject> start;  // sight line start; shots leave here
  engine::Handle<engine::GameObject> end;    // sight line end
  float timer = 0;                           // seconds since the last attack ended
  float timeReloadBase = 1;
  int32_t damagePerShootBase = 20;
  engine::Handle<Cell> cell;  // the cell stood on; empty for the cannons
  Plant plantData;
  State state = State::None;
  float timeAttack = 0;  // length of the attack animation
  float timeBullet = 0;  // from the start of the attack to the shot
  bool check = false;    // an attack is in progress

  template <class B>
  static void Describe(B& b) {
    b.Field("animState", &BasePlant::animState);
    b.Field("anim", &BasePlant::anim);
    b.Field("damagePerShoot", &BasePlant::damagePerShoot);
    b.Field("timeReload", &BasePlant::timeReload);
    b.Field("start", &BasePlant::start);
    b.Field("end", &BasePlant::end);
    b.Field("timer", &BasePlant::timer);
    b.Field("timeReloadBase", &BasePlant::timeReloadBase);
    b.Field("damagePerShootBase", &BasePlant::damagePerShootBase);
    b.Field("cell", &BasePlant::cell);
    b.Field("plantData", &BasePlant::plantData);
    b.Field("state", &BasePlant::state);
    b.Field("timeAttack", &BasePlant::timeAttack);
    b.Field("timeBullet", &BasePlant::timeBullet);
    b.Field("check", &BasePlant::check);
    b.Method("SetPlantData", &BasePlant::SetPlantData);
    b.Method("SetDamagePerShootBase", &BasePlant::SetDamagePerShootBase);
    b.Method("SetTimeReloadBase", &BasePlant::SetTimeReloadBase);
    b.Method("BuffDamageValue", &BasePlant::BuffDamageValue);
    b.Method("DefaultDamageValue", &BasePlant::DefaultDamageValue);
    b.Method("BuffSpeedValue", &BasePlant::BuffSpeedValue);
    b.Method("DefaultSpeedValue", &BasePlant::DefaultSpeedValue);
  }

  // Done once at placement; also gives HealPlants the health.
  void SetPlantData(const Plant& record);
  void SetDamagePerShootBase(int32_t value);
  void SetTimeReloadBase(float value);
  void BuffDamageValue();
  void DefaultDamageValue();
  void BuffSpeedValue();
  void DefaultSpeedValue();
  // "DeadthState": stops and hides the figure (registered per class).
  void DeadthState();
  // "RebonState": Active again, figure shown, idle looped.
  void RebonState();
  // Class hooks of the cycle.
  // First hit on "Monsters" by default.
  virtual bool SightTest();
  bool FirstHitTest();
  // Any monster collider of the plant's own row.
  bool AllHitsTest();
  // Fraction of the attack animation at which the shot leaves.
  virtual float BulletFraction() const;
  // Seconds before Active; 0 means the next frame.
  virtual float StartDelay() const;
  // The row of the sibling BaseOder.
  int32_t PlantRow() const;
  // Muzzle flash and shot, both told the row; the shot gets damagePerShoot.
  void CreateStandardShot(const engine::TemplateRef& bullet, const engine::TemplateRef& muzzle,
                          engine::Vec2 at);

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task Activate();
  virtual engine::Task AttackAnimation();
  virtual engine::Task Shoot();

  void Awake() override;
  void Start() override;
  void Update() override;

  // Half-way values go to the even neighbour (2.5 -> 2, 3.5 -> 4), as the buffs require.
  static double RoundHalfEven(double value);

 protected:
  // The SkeletonAnimation of `anim`, or null (logged once) when the plant has none.
  engine::SkeletonAnimation* Figure();
  // Plays animState[index] on track 0; a missing entry is logged and skipped.
  void PlayState(size_t index, bool loop);
  // World position of a marker object, or the plant's own position when it is unset.
  engine::Vec3 PointOf(const engine::Handle<engine::GameObject>& marker) const;
  // A muzzle flash at exactly `at`, told the plant's row.
  engine::GameObject* CreateMuzzle(const engine::TemplateRef& muzzle, engine::Vec3 at);
  // A shot at exactly `at`, told the plant's row, its BulletBase given damagePerShoot.
  engine::GameObject* CreateShot(const engine::TemplateRef& bullet, engine::Vec3 at);
  // Hands damagePerShoot to the shot's BulletBase; a template without one is logged.
  void GiveShotDamage(engine::GameObject* shot);
  // The collider the first-hit test saw last time it succeeded.
  engine::Handle<engine::GameObject> lastHit_;

 private:
  bool figureWarned_ = false;
};

}  // namespace battle
