#include "engine/physics_system.h"

#include <algorithm>
#include <functional>

#include "engine/collider.h"
#include "engine/world.h"

namespace engine {

PhysicsSystem::PhysicsSystem() = default;
PhysicsSystem::~PhysicsSystem() = default;

uint64_t PhysicsSystem::Key(const Collider2D& c) {
  return (uint64_t{c.SlotGeneration()} << 32) | c.SlotIndex();
}

Collider2D* PhysicsSystem::FromKey(uint64_t key) {
  Object* o = HandleTable::Resolve(static_cast<uint32_t>(key & 0xffffffffu), static_cast<uint32_t>(key >> 32));
  return static_cast<Collider2D*>(o);
}

namespace {
uint64_t HandleKeyOf(const Object& o) {
  return (uint64_t{o.SlotGeneration()} << 32) | o.SlotIndex();
}
}  // namespace

// Whether any component of the collider's object would hear a trigger callback. Callbacks go
// to every component of the object, so one that handles them makes all its pairs matter.
// A "no" is kept with the components' handle keys: a component's class never changes and a
// key is never reused, so the same keys give the same answer without a virtual call per
// component per step (a mix of classes makes those calls' targets hard to predict).
bool PhysicsSystem::HeardByObject(Collider2D& c) {
  const auto& list = c.gameObject()->components();
  std::vector<uint64_t>& kept = c.unheardComponents_;
  if (list.size() == kept.size()) {
    size_t i = 0;
    while (i < list.size() && HandleKeyOf(*list[i]) == kept[i]) ++i;
    if (i == list.size()) return false;
  }
  kept.clear();
  for (const auto& comp : list) {
    if (comp->HandlesTriggers2D()) {
      kept.clear();
      return true;
    }
    kept.push_back(HandleKeyOf(*comp));
  }
  return false;
}

void PhysicsSystem::Register(Collider2D& c) {
  if (!c.shape_.IsNull()) return;
  ShapeDef def;
  def.geometry = c.WorldGeometry();
  def.layer = c.gameObject()->layer;
  def.isTrigger = c.isTrigger;
  def.userData = Key(c);
  c.unheardComponents_.clear();
  def.observed = HeardByObject(c);
  c.shape_ = world_.CreateShape(def);
  c.syncedValid_ = false;  // the first step compares against what the shape was made from
  c.registeredObserved_ = def.observed;
  c.registeredLayer_ = def.layer;
  c.registeredTrigger_ = def.isTrigger;
  c.registeredSlot_ = colliders_.size();
  colliders_.emplace_back(&c);
}

// Both colliders file each announced pair while they exist, so the shorter list answers.
bool PhysicsSystem::IsTouching(const Collider2D& a, const Collider2D& b, const Pair& p) {
  const auto& list = a.touching_.size() <= b.touching_.size() ? a.touching_ : b.touching_;
  return std::find(list.begin(), list.end(), p) != list.end();
}

void PhysicsSystem::AddTouching(Collider2D& a, Collider2D& b, const Pair& p) {
  a.touching_.push_back(p);
  b.touching_.push_back(p);
}

// A side that no longer exists has taken its list with it; nothing reads a gone collider's
// pairs, so only the sides still there are looked at.
// When both sides exist, both lists hold the pair or neither does, so the shorter one is
// searched first and a pair it lacks costs no search of the longer. Within a list, the pair
// is looked for at the back first: Unregister() ends its collider's pairs from there.
bool PhysicsSystem::RemoveTouching(const Pair& p) {
  Collider2D* sides[2] = {FromKey(p.first), FromKey(p.second)};
  if (sides[0] && sides[1] && sides[1]->touching_.size() < sides[0]->touching_.size())
    std::swap(sides[0], sides[1]);
  bool removed = false;
  for (Collider2D* c : sides) {
    if (!c) continue;
    std::vector<Pair>& list = c->touching_;
    if (!list.empty() && list.back() == p) {
      list.pop_back();
      removed = true;
      continue;
    }
    const auto at = std::find(list.begin(), list.end(), p);
    if (at == list.end()) {
      if (sides[0] && sides[1]) break;
      continue;
    }
    // Order within a list does not matter: Unregister() sorts what it ends.
    *at = list.back();
    list.pop_back();
    removed = true;
  }
  return removed;
}

void PhysicsSystem::Unregister(Collider2D& c) {
  if (c.shape_.IsNull()) return;
  // End the announced overlaps now, while both sides still exist, in pair order.
  // The collider's own list is put in the reverse order, so each pair ended is at its back.
  std::sort(c.touching_.begin(), c.touching_.end(), std::greater<>());
  std::vector<Pair> ended(c.touching_.rbegin(), c.touching_.rend());
  for (auto& p : ended) {
    RemoveTouching(p);
    Collider2D* a = FromKey(p.first);
    Collider2D* b = FromKey(p.second);
    if (a && b) DeliverExit(*a, *b);
  }
  world_.DestroyShape(c.shape_);
  c.shape_ = {};
  if (c.registeredSlot_ < colliders_.size() && colliders_[c.registeredSlot_].Get() == &c) {
    colliders_[c.registeredSlot_] = {};
    collidersHaveGaps_ = true;
  }
}

void PhysicsSystem::Sync(Collider2D& c) {
  // The geometry is a function of the offset, the extent and the transform chain's numbers
  // alone: while they hold, the shape already has it (most colliders of a board stand still).
  if (c.SyncInputsChanged()) c.syncedValid_ = world_.SetGeometry(c.shape_, c.WorldGeometry());
  if (c.gameObject()->layer != c.registeredLayer_) {
    c.registeredLayer_ = c.gameObject()->layer;
    world_.SetLayer(c.shape_, c.registeredLayer_);
  }
  if (c.isTrigger != c.registeredTrigger_) {
    c.registeredTrigger_ = c.isTrigger;
    world_.SetTrigger(c.shape_, c.isTrigger);
  }
  // Components are added after the collider registers (an object is assembled, then
  // enabled), so look again until one is found. Once observed a shape stays observed: a
  // removed listener leaves its pairs tracked, as they always were.
  if (!c.registeredObserved_ && HeardByObject(c)) {
    c.registeredObserved_ = true;
    world_.SetObserved(c.shape_, true);
  }
}

void PhysicsSystem::Step() {
  if (collidersHaveGaps_) {
    // Drop unregistered and destroyed colliders, keeping the order of the rest.
    size_t kept = 0;
    for (auto& h : colliders_) {
      Collider2D* c = h.Get();
      if (!c || c->shape_.IsNull()) continue;
      c->registeredSlot_ = kept;
      colliders_[kept++] = h;
    }
    colliders_.resize(kept);
    collidersHaveGaps_ = false;
  }
  for (auto& h : colliders_)
    if (Collider2D* c = h.Get(); c && !c->shape_.IsNull()) Sync(*c);
  world_.Step();
  // Copies: callbacks may enable, disable or destroy colliders, which changes the lists. The
  // copies' storage is kept from step to step (taken out, so a nested step cannot share it).
  std::vector<OverlapEvent> ends = std::move(endsScratch_);
  std::vector<OverlapEvent> begins = std::move(beginsScratch_);
  ends.assign(world_.EndEvents().begin(), world_.EndEvents().end());
  begins.assign(world_.BeginEvents().begin(), world_.BeginEvents().end());
  struct KeepScratch {
    PhysicsSystem& system;
    std::vector<OverlapEvent>& ends;
    std::vector<OverlapEvent>& begins;
    ~KeepScratch() {
      ends.clear();
      begins.clear();
      system.endsScratch_ = std::move(ends);
      system.beginsScratch_ = std::move(begins);
    }
  } keep{*this, ends, begins};
  for (const OverlapEvent& e : ends) {
    if (!RemoveTouching({e.userA, e.userB})) continue;  // already ended when a side was disabled
    Collider2D* a = FromKey(e.userA);
    Collider2D* b = FromKey(e.userB);
    if (a && b) DeliverExit(*a, *b);
  }
  for (const OverlapEvent& e : begins) {
    Collider2D* a = FromKey(e.userA);
    Collider2D* b = FromKey(e.userB);
    // A side switched off by an earlier callback of this step no longer takes part.
    if (!a || !b || a->shape_.IsNull() || b->shape_.IsNull()) continue;
    if (IsTouching(*a, *b, {e.userA, e.userB})) continue;
    AddTouching(*a, *b, {e.userA, e.userB});
    DeliverEnter(*a, *b);
  }
}

namespace {
template <class F>
void ToAll(Collider2D& self, F f) {
  // Handles taken first: a callback may add or destroy components. Most objects have a few,
  // so they are kept on the stack.
  const auto& list = self.gameObject()->components();
  constexpr size_t kOnStack = 8;
  if (list.size() <= kOnStack) {
    Handle<Component> comps[kOnStack];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) comps[i] = Handle<Component>(list[i].get());
    for (size_t i = 0; i < n; ++i)
      if (Component* c = comps[i].Get()) f(*c);
    return;
  }
  std::vector<Handle<Component>> comps;
  for (auto& c : list) comps.emplace_back(c.get());
  for (auto& h : comps)
    if (Component* c = h.Get()) f(*c);
}
}  // namespace

void PhysicsSystem::DeliverEnter(Collider2D& a, Collider2D& b) {
  Handle<Collider2D> ha = &a, hb = &b;
  ToAll(a, [&](Component& c) {
    if (hb) c.OnTriggerEnter2D(*hb);
  });
  if (ha && hb)
    ToAll(b, [&](Component& c) {
      if (ha) c.OnTriggerEnter2D(*ha);
    });
}

void PhysicsSystem::DeliverExit(Collider2D& a, Collider2D& b) {
  Handle<Collider2D> ha = &a, hb = &b;
  ToAll(a, [&](Component& c) {
    if (hb) c.OnTriggerExit2D(*hb);
  });
  if (ha && hb)
    ToAll(b, [&](Component& c) {
      if (ha) c.OnTriggerExit2D(*ha);
    });
}

RaycastHit2D PhysicsSystem::Linecast(Vec2 from, Vec2 to, uint32_t layerMask) const {
  auto hit = world_.SegmentCast(from, to, layerMask);
  if (!hit) return {};
  return {FromKey(hit->userData), hit->point, hit->distance, hit->fraction};
}

std::vector<RaycastHit2D> PhysicsSystem::LinecastAll(Vec2 from, Vec2 to, uint32_t layerMask) const {
  std::vector<RaycastHit2D> out;
  for (const SegmentHit& h : world_.SegmentCastAll(from, to, layerMask))
    if (Collider2D* c = FromKey(h.userData)) out.push_back({c, h.point, h.distance, h.fraction});
  return out;
}

namespace {
Vec2 EndOf(Vec2 origin, Vec2 direction, float distance) {
  const float len = direction.Length();
  if (len == 0) return origin;
  return origin + direction * (distance / len);
}
}  // namespace

RaycastHit2D PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const {
  return Linecast(origin, EndOf(origin, direction, distance), layerMask);
}

std::vector<RaycastHit2D> PhysicsSystem::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                    uint32_t layerMask) const {
  return LinecastAll(origin, EndOf(origin, direction, distance), layerMask);
}

Collider2D* PhysicsSystem::OverlapPoint(Vec2 point, uint32_t layerMask) const {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsSystem::OverlapPointAll(Vec2 point, uint32_t layerMask) const {
  std::vector<Collider2D*> out;
  for (ShapeId id : world_.OverlapPoint(point, layerMask))
    if (Collider2D* c = FromKey(world_.GetUserData(id))) out.push_back(c);
  return out;
}

Vec2 PhysicsSystem::WorldPoint(const GameObject& object) {
  const GameObject* parent = object.parent();
  return parent ? parent->TransformPoint(object.localPosition.xy()) : object.localPosition.xy();
}

std::vector<Collider2D*> PhysicsSystem::Colliders() const {
  std::vector<Collider2D*> out;
  for (auto& h : colliders_)
    if (Collider2D* c = h.Get(); c && !c->shape_.IsNull()) out.push_back(c);
  return out;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  World* w = World::Current();
  return w ? w->physics().Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  World* w = World::Current();
  return w ? w->physics().RaycastAll(origin, direction, distance, layerMask) : std::vector<RaycastHit2D>{};
}
RaycastHit2D Physics2D::Linecast(Vec2 from, Vec2 to, uint32_t layerMask) {
  World* w = World::Current();
  return w ? w->physics().Linecast(from, to, layerMask) : RaycastHit2D{};
}
Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
  World* w = World::Current();
  return w ? w->physics().OverlapPoint(point, layerMask) : nullptr;
}

}  // namespace engine
