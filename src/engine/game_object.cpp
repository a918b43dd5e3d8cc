/*
 * Implements the scene-tree node: converts points between local and world space, tracks which
 * objects are active, and delivers lifecycle calls and named messages to components. Transforms
 * and activity are resolved by walking up the parents, while activation callbacks and broadcasts
 * walk down the children. Two static counters tie this together: one outdates cached activity
 * answers, the other stamps the root of a changed tree. State is updated before callbacks run,
 * because callbacks may read it or change the tree again.
 */
#include "engine/game_object.h"

#include <cmath>
#include <numbers>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace engine {
namespace {
// Counter-clockwise with y up: (1, 0) turned by 90 degrees gives about (0, 1). An angle of zero
// returns the input exactly, with no rounding.
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
  // Children first, then components, so a component's destructor still finds its object.
  children_.clear();
  components_.clear();
}

Vec2 GameObject::RotatedByLocalRotation(Vec2 v) const {
  if (localRotation == 0) return v;
  // The same arithmetic as Rotate, its sine and cosine kept while the angle stays: colliders
  // and UI picks map points through every ancestor each frame, and few objects turn.
  if (!(rotationCacheDegrees_ == localRotation)) {
    const float r = localRotation * std::numbers::pi_v<float> / 180.0f;
    rotationCacheCos_ = std::cos(r);
    rotationCacheSin_ = std::sin(r);
    rotationCacheDegrees_ = localRotation;
  }
  const float c = rotationCacheCos_, s = rotationCacheSin_;
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Applies scale, then rotation, then translation, and hands the result to the parent. With scale
// 2, rotation 90 and position (10, 0), the point (1, 0) becomes (2, 0), (0, 2), then (10, 2).
Vec2 GameObject::TransformPoint(Vec2 local) const {
  Vec2 p = RotatedByLocalRotation({local.x * localScale.x, local.y * localScale.y});
  p = p + localPosition.xy();
  return parent_ ? parent_->TransformPoint(p) : p;
}

// The world z, summed from the root down as position() always summed it.
float GameObject::WorldZ() const {
  return parent_ ? parent_->WorldZ() + localPosition.z : localPosition.z;
}

// Undoes TransformPoint in reverse order: outermost ancestor first, then translation, rotation and
// scale. An axis scaled to zero can't be inverted, so its coordinate comes back as 0 instead of
// dividing by zero.
Vec2 GameObject::InverseTransformPoint(Vec2 world) const {
  Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Rotate(p - localPosition.xy(), -localRotation);
  return {localScale.x != 0 ? p.x / localScale.x : 0, localScale.y != 0 ? p.y / localScale.y : 0};
}

Vec3 GameObject::position() const {
  if (!parent_) return localPosition;
  // localPosition is already in the parent's space, so the object's own scale and rotation play no
  // part. The z is a plain sum, untouched by any ancestor's scale or rotation.
  const Vec2 xy = parent_->TransformPoint(localPosition.xy());
  return {xy.x, xy.y, parent_->WorldZ() + localPosition.z};
}

void GameObject::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  const Vec2 xy = parent_->InverseTransformPoint(world.xy());
  localPosition = {xy.x, xy.y, world.z - parent_->WorldZ()};
}

Vec2 GameObject::lossyScale() const {
  Vec2 s = localScale;
  for (const GameObject* p = parent_; p; p = p->parent_) s = {s.x * p->localScale.x, s.y * p->localScale.y};
  return s;
}

// A plain sum that isn't wrapped: 350 under a parent at 20 gives 370.
float GameObject::rotation() const {
  float r = localRotation;
  for (const GameObject* p = parent_; p; p = p->parent_) r += p->localRotation;
  return r;
}


// Compares descriptor addresses, not names, walking from the component's own type towards its
// bases.
bool DescribedAs(const Component& component, const TypeInfo& type) {
  for (const TypeInfo* t = &component.GetTypeInfo(); t; t = t->base())
    if (t == &type) return true;
  return false;
}

void GameObject::HierarchyChanged() {
  ++hierarchyStamp_;
}

void GameObject::StructureChanged() {
  GameObject* root = this;
  while (root->parent_) root = root->parent_;
  // Only the root is stamped, so a change deep in one tree leaves the stamps of other trees alone.
  root->subtreeStamp_ = ++structureVersion_;
}

// Asked for every component several times a frame; the walk up the parents is done once per
// change of the hierarchy.
bool GameObject::ComputeActiveInHierarchy() const {
  bool active = true;
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) {
      active = false;
      break;
    }
  activeCached_ = active;
  activeStamp_ = hierarchyStamp_;
  return active;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before the flag changes. Under an inactive parent the flag is stored, but nothing becomes
  // active or inactive in effect, so no callbacks run.
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  HierarchyChanged();
  StructureChanged();
  if (world_ && parentActive) PropagateActive(active);
}

// Brings components in line with a change of effective activity. Awake runs once per component;
// OnEnable and OnDisable are paired through enabledCalled_. Each flag is set before its callback,
// so a nested call doesn't repeat it.
void GameObject::PropagateActive(bool nowActive) {
  // Visit in tree order on a snapshot: callbacks may create or destroy objects.
  std::vector<Handle<Component>> comps;
  for (auto& c : components_) comps.emplace_back(c.get());
  std::vector<Handle<GameObject>> kids;
  for (auto& k : children_) kids.emplace_back(k.get());
  for (auto& h : comps) {
    Component* c = h.Get();
    if (!c || c->destroyed_) continue;
    if (nowActive) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      // Activity is asked again because Awake may have deactivated this object or an ancestor.
      if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    } else {
      c->StopAllCoroutines();
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
  // A child whose own flag is off was inactive before and stays so, hence its whole subtree is
  // skipped.
  for (auto& h : kids)
    if (GameObject* k = h.Get(); k && k->activeSelf_) k->PropagateActive(nowActive);
}

bool GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (!world_) {
    Debug::LogError("SetParent on an object that is not in a world: " + name);
    return false;
  }
  if (world_->IsWalking()) {
    Debug::LogError("SetParent refused while the scene tree is being walked: " + name);
    return false;
  }
  // Starts at newParent itself, so parenting an object to itself is refused too. A null parent
  // skips the loop.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Debug::LogError("SetParent would make a cycle: " + name);
      return false;
    }
  if (newParent == parent_) return true;
  // Both values must be taken before Detach, while the old ancestors still determine them. Of the
  // world transform, just the position is restored below; local rotation and scale keep their
  // values under the new parent.
  const Vec3 worldPos = position();
  const bool wasActive = activeInHierarchy();
  auto self = world_->Detach(this);
  world_->Attach(std::move(self), newParent);
  if (worldPositionStays) SetPosition(worldPos);
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) PropagateActive(nowActive);
  return true;
}

// An empty path returns this object. Where siblings share a name, the first in order is taken and
// the others aren't tried if the rest of the path fails.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* node = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : node->children_)
      if (c->name == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    node = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(node);
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

int32_t GameObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int32_t>(i);
  return 0;
}

void GameObject::AdoptDetachedChild(std::unique_ptr<GameObject> child) {
  child->parent_ = this;
  HierarchyChanged();
  children_.push_back(std::move(child));
  StructureChanged();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner is set before Awake, so the component can reach its object from there. On an object
  // outside a world or inactive, waking is left to a later activation.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  StructureChanged();
  // Objects already in an active world part wake their new component at once.
  if (world_ && activeInHierarchy()) {
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have disabled or destroyed the component, or already caused its OnEnable through a
    // nested activation.
    if (raw->enabled_ && !raw->destroyed_ && !raw->enabledCalled_) {
      raw->enabledCalled_ = true;
      raw->OnEnable();
    }
  }
  return raw;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->GetTypeInfo().IsA(typeName)) return c.get();
  return nullptr;
}

// Works on a snapshot of handles, since a handler may add or remove components; those gone by
// their turn are skipped. Activity isn't checked, so inactive objects receive messages too.
void GameObject::SendMessage(std::string_view message, int32_t arg) {
  std::vector<Handle<Component>> comps;
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& h : comps)
    if (Component* c = h.Get())
      if (const MessageInfo* m = c->GetTypeInfo().FindMessage(message)) m->invoke(*c, arg);
}

void GameObject::BroadcastMessage(std::string_view message, int32_t arg) {
  SendMessage(message, arg);
  // Taken after this object's own handlers ran, so children they created are included.
  std::vector<Handle<GameObject>> kids;
  for (auto& k : children_) kids.emplace_back(k.get());
  for (auto& h : kids)
    if (GameObject* k = h.Get()) k->BroadcastMessage(message, arg);
}

}  // namespace engine
