/*
 * Runs a plant from waking to firing: Start measures the attack animation, Activate makes the
 * state Active after a delay, and Update then advances the timer and tests the line of sight. An
 * attack starts AttackAnimation and Shoot side by side; they are tied together only by timeAttack
 * and timeBullet, both worked out in Start. Update raises check and AttackAnimation lowers it at
 * its end, so no second attack starts in between. Subclasses vary the sight test, the shot and its
 * timing through the virtual methods.
 */
#include "battle/base_plant.h"

#include <cmath>

#include "battle/base_oder.h"
#include "battle/bullet_base.h"
#include "battle/heal_plants.h"
#include "engine/collider.h"
#include "engine/instantiate.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/physics_system.h"
#include "engine/skeleton_animation.h"
#include "engine/time.h"
#include "engine/world.h"

namespace battle {

namespace {
constexpr std::string_view kMonstersTag = "Monsters";
// Muzzle flashes of the standard shot sit a little behind the sight line's start.
constexpr float kMuzzleBackOffset = 0.2f;

uint32_t MonstersMask() {
  return engine::LayerMask::GetMask({"Monsters"});
}
}  // namespace

double BasePlant::RoundHalfEven(double value) {
  // Since floor rounds downwards, rest lies between 0 and 1 for negative values too: -2.5 gives
  // lower -3, which is odd, so the result is -2.
  const double lower = std::floor(value);
  const double rest = value - lower;
  if (rest > 0.5) return lower + 1;
  if (rest < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

void BasePlant::SetPlantData(const Plant& record) {
  plantData = record;
  if (auto* life = GetComponent<HealPlants>()) {
    life->SetBasicHealth(record.health);
  } else {
    engine::Debug::LogError("BasePlant " + gameObject()->name +
                            ": no HealPlants beside the plant; its health stays unset");
  }
  // Going through the setters keeps base and current values equal, so a fresh plant starts
  // unbuffed.
  SetDamagePerShootBase(record.damage);
  SetTimeReloadBase(record.delay);
}

void BasePlant::SetDamagePerShootBase(int32_t value) {
  damagePerShootBase = value;
  damagePerShoot = value;
}

void BasePlant::SetTimeReloadBase(float value) {
  timeReloadBase = value;
  timeReload = value;
}

void BasePlant::BuffDamageValue() {
  // Worked out from the base, so repeated buffs do not stack. A base of 25 gives 37.5 and becomes
  // 38; a base of 15 gives 22.5 and becomes 22.
  damagePerShoot =
      static_cast<int32_t>(RoundHalfEven(static_cast<double>(damagePerShootBase) * 1.5));
}

void BasePlant::DefaultDamageValue() {
  damagePerShoot = damagePerShootBase;
}

void BasePlant::BuffSpeedValue() {
  // The result is in whole seconds: a base of 5 gives 2.5 and becomes 2, while 3 gives 1.5 and
  // also becomes 2.
  timeReload = static_cast<float>(RoundHalfEven(static_cast<double>(timeReloadBase) * 0.5));
}

void BasePlant::DefaultSpeedValue() {
  timeReload = timeReloadBase;
}

void BasePlant::DeadthState() {
  // Any state but Active makes Update return at once, so no new attack begins.
  state = State::Death;
  engine::GameObject* figure = anim.Get();
  if (!figure) return;
  // The figure may sit on the plant's own object (or above it): switching that object off
  // would also stop the life component's death sequence, so only the renderer goes then.
  bool ownsPlant = false;
  for (engine::GameObject* o = gameObject(); o; o = o->parent())
    if (o == figure) ownsPlant = true;
  if (ownsPlant) {
    if (auto* skeleton = Figure()) skeleton->SetEnabled(false);
  } else {
    figure->SetActive(false);
  }
}

void BasePlant::RebonState() {
  state = State::Active;
  if (engine::GameObject* figure = anim.Get()) {
    // Undoes both ways of hiding in DeadthState, so there is no need to remember which was used.
    figure->SetActive(true);
    if (auto* skeleton = Figure()) skeleton->SetEnabled(true);
  }
  PlayState(0, true);
}

bool BasePlant::SightTest() {
  return FirstHitTest();
}

bool BasePlant::FirstHitTest() {
  engine::World* world = engine::World::Current();
  if (!world || !start || !end) return false;
  const engine::RaycastHit2D hit =
      world->physics().Linecast(engine::PhysicsSystem::WorldPoint(*start),
                                engine::PhysicsSystem::WorldPoint(*end), MonstersMask());
  // Only the first hit counts: a collider on the layer with another tag fails the test even when a
  // monster stands behind it.
  if (!hit || hit.collider->gameObject()->tag != kMonstersTag) return false;
  lastHit_ = hit.collider->gameObject();
  return true;
}

bool BasePlant::AllHitsTest() {
  engine::World* world = engine::World::Current();
  if (!world || !start || !end) return false;
  const int32_t lane = PlantRow();
  for (const engine::RaycastHit2D& hit :
       world->physics().LinecastAll(engine::PhysicsSystem::WorldPoint(*start),
                                    engine::PhysicsSystem::WorldPoint(*end), MonstersMask())) {
    engine::GameObject* other = hit.collider->gameObject();
    if (other->tag != kMonstersTag) continue;
    const auto* order = other->GetComponent<BaseOder>();
    // A monster without a BaseOder has no known lane and is passed over, as are those of other
    // lanes the line happens to cross.
    if (order && order->row == lane) {
      lastHit_ = other;
      return true;
    }
  }
  return false;
}

float BasePlant::BulletFraction() const {
  return 0.4f;
}

float BasePlant::StartDelay() const {
  return 0;
}

int32_t BasePlant::PlantRow() const {
  const auto* order = GetComponent<BaseOder>();
  // Without a BaseOder the plant counts as standing in the first lane.
  return order ? order->row : 0;
}

void BasePlant::CreateStandardShot(const engine::TemplateRef& bullet,
                                   const engine::TemplateRef& muzzle, engine::Vec2 at) {
  // With at.x = 3 the flash appears at 2.8 with z 0, while the shot starts at 3 with the depth of
  // the start marker.
  CreateMuzzle(muzzle, {at.x - kMuzzleBackOffset, at.y, 0});
  CreateShot(bullet, {at.x, at.y, PointOf(start).z});
}

engine::GameObject* BasePlant::CreateMuzzle(const engine::TemplateRef& muzzle, engine::Vec3 at) {
  engine::GameObject* flash = engine::Instantiate(muzzle, at);
  if (flash) flash->SendMessage("SetRowOder", PlantRow());
  return flash;
}

engine::GameObject* BasePlant::CreateShot(const engine::TemplateRef& bullet, engine::Vec3 at) {
  engine::GameObject* shot = engine::Instantiate(bullet, at);
  if (!shot) return nullptr;
  shot->SendMessage("SetRowOder", PlantRow());
  // The damage is copied when the shot is made, so a later buff does not change shots already in
  // flight.
  GiveShotDamage(shot);
  return shot;
}

void BasePlant::GiveShotDamage(engine::GameObject* shot) {
  if (auto* base = shot->GetComponent<BulletBase>()) {
    base->damage = damagePerShoot;
  } else {
    engine::Debug::LogError("BasePlant " + gameObject()->name + ": shot \"" + shot->name +
                            "\" has no BulletBase to carry the damage");
  }
}

engine::Vec3 BasePlant::PointOf(const engine::Handle<engine::GameObject>& marker) const {
  if (engine::GameObject* m = marker.Get()) return m->position();
  return gameObject()->position();
}

engine::SkeletonAnimation* BasePlant::Figure() {
  engine::SkeletonAnimation* skeleton = nullptr;
  if (engine::GameObject* figure = anim.Get()) {
    skeleton = figure->GetComponent<engine::SkeletonAnimation>();
    // The search includes inactive children, so a figure that is switched off is still found.
    if (!skeleton) skeleton = figure->GetComponentInChildren<engine::SkeletonAnimation>(true);
  }
  if (!skeleton && !figureWarned_) {
    figureWarned_ = true;
    engine::Debug::LogError("BasePlant " + gameObject()->name +
                            ": \"anim\" carries no SkeletonAnimation; the plant plays nothing");
  }
  return skeleton;
}

void BasePlant::PlayState(size_t index, bool loop) {
  if (index >= animState.size()) {
    engine::Debug::LogError("BasePlant " + gameObject()->name + ": animState has no entry " +
                            std::to_string(index));
    return;
  }
  if (auto* skeleton = Figure()) {
    skeleton->loop = loop;
    skeleton->animationState().SetAnimation(0, animState[index], loop);
  }
}

engine::Task BasePlant::Activate() {
  const float delay = StartDelay();
  if (delay > 0) {
    co_await engine::Wait(delay);
  } else {
    co_await engine::NextFrame();
  }
  // A plant that died before it woke stays dead; its revive makes it Active.
  if (state == State::None) state = State::Active;
}

engine::Task BasePlant::AttackAnimation() {
  PlayState(1, false);
  co_await engine::Wait(timeAttack);
  PlayState(0, true);
  // The reload counts from the end of the attack: with timeAttack 1 and timeReload 2, attacks
  // start at least 3 seconds apart.
  timer = 0;
  check = false;
}

// The base version only waits; a subclass overrides it to create its shot.
engine::Task BasePlant::Shoot() {
  co_await engine::Wait(timeBullet);
}

void BasePlant::Awake() {}

void BasePlant::Start() {
  // Done here rather than at creation: the card assigns the record (and so timeReload)
  // between instantiating the plant and its first frame.
  if (animState.size() > 1) {
    // Without a figure timeAttack keeps the value it had.
    if (auto* skeleton = Figure()) timeAttack = skeleton->GetAnimationLength(animState[1]);
  } else {
    engine::Debug::LogError("BasePlant " + gameObject()->name +
                            ": animState needs an idle and an attack entry");
  }
  // A 2 second attack fires after 0.8 seconds with the base fraction of 0.4.
  timeBullet = timeAttack * BulletFraction();
  // Starts fully loaded, so the first attack waits only for Active and a target.
  timer = timeReload;
  state = State::None;
  StartCoroutine(Activate());
}

void BasePlant::Update() {
  if (state != State::Active) return;
  timer += engine::Time::deltaTime();
  // The sight test stands last so that the physics query runs only when the plant could fire.
  if (!check && timer >= timeReload && SightTest()) {
    // Set before the sequences start, so the next frame cannot begin another attack.
    check = true;
    StartCoroutine(AttackAnimation());
    StartCoroutine(Shoot());
  }
}

}  // namespace battle
