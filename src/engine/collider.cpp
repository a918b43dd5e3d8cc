/*
 * Ties colliders to the physics system and derives their world shapes from the object's transform.
 * Enabling registers a collider and disabling unregisters it, both only when the object has a
 * world. WorldGeometry() computes the shape anew on each call, while SyncInputsChanged() detects
 * whether its inputs moved since they were last kept.
 */
#include "engine/collider.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/physics_system.h"
#include "engine/world.h"

namespace engine {

void Collider2D::OnEnable() {
  if (World* w = gameObject()->world()) w->physics().Register(*this);
}

void Collider2D::OnDisable() {
  if (World* w = gameObject()->world()) w->physics().Unregister(*this);
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  const ShapeGeometry g = WorldGeometry();
  if (g.kind == ShapeKind::Circle) return (point - g.center).Length() <= g.radius;
  // The half extents already account for a quarter turn, so the point needs no rotating into the
  // box's space.
  return std::fabs(point.x - g.center.x) <= g.halfExtents.x && std::fabs(point.y - g.center.y) <= g.halfExtents.y;
}

namespace {
uint64_t BitsOfVec2(const Vec2& v) {
  uint64_t bits;
  static_assert(sizeof bits == sizeof v);
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
}  // namespace

// Runs through every input even after finding a difference, because each call must leave the whole
// current set stored; stopping early would keep stale links and report them as changes next time.
bool Collider2D::SyncInputsChanged() {
  bool changed = !syncedValid_;
  const uint64_t offsetBits = BitsOfVec2(offset);
  const uint64_t extentBits = BitsOfVec2(Extent());
  if (offsetBits != syncedOffset_ || extentBits != syncedExtent_) {
    syncedOffset_ = offsetBits;
    syncedExtent_ = extentBits;
    changed = true;
  }
  size_t depth = 0;
  for (const GameObject* o = gameObject(); o; o = o->parent(), ++depth) {
    const SyncedLink link{BitsOfVec2(o->localPosition.xy()), BitsOfVec2(o->localScale),
                          std::bit_cast<uint32_t>(o->localRotation)};
    if (depth == syncedChain_.size()) {
      syncedChain_.push_back(link);
      changed = true;
      continue;
    }
    SyncedLink& kept = syncedChain_[depth];
    if (kept.position != link.position || kept.scale != link.scale ||
        kept.rotation != link.rotation) {
      kept = link;
      changed = true;
    }
  }
  // The chain got shorter, so the leftover links of former ancestors are dropped.
  if (depth != syncedChain_.size()) {  // re-parented higher up the tree
    syncedChain_.resize(depth);
    changed = true;
  }
  return changed;
}

ShapeGeometry BoxCollider2D::WorldGeometry() const {
  const GameObject* o = gameObject();
  const Vec2 scale = o->lossyScale();
  const Vec2 center = o->TransformPoint(offset);
  // Boxes stay axis-aligned: the battle never turns a collider, so rotation only moves the
  // centre (through the offset) and a quarter turn swaps the extents.
  Vec2 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
  if (const float r = o->rotation(); r != 0) {  // most colliders never turn: no fmod for them
    const float turns = std::fmod(std::fabs(r), 180.0f);
    // The sign is dropped and half turns removed: -90 and 270 both give 90 and swap, while 180
    // gives 0 and does not.
    if (turns > 45.0f && turns < 135.0f) std::swap(half.x, half.y);
  }
  return ShapeGeometry::Box(center, half);
}

ShapeGeometry CircleCollider2D::WorldGeometry() const {
  const GameObject* o = gameObject();
  const Vec2 scale = o->lossyScale();
  // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 at scale (2,
  // -3) becomes 1.5.
  const float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
  return ShapeGeometry::Circle(o->TransformPoint(offset), radius * s);
}

}  // namespace engine
