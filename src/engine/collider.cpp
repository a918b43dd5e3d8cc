#include "engine/collider.h"

#include <cmath>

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
  return std::fabs(point.x - g.center.x) <= g.halfExtents.x && std::fabs(point.y - g.center.y) <= g.halfExtents.y;
}

bool Collider2D::SyncInputsChanged() {
  bool changed = !syncedValid_;
  const Vec2 extent = Extent();
  if (!(offset == syncedOffset_) || !(extent == syncedExtent_)) {
    syncedOffset_ = offset;
    syncedExtent_ = extent;
    changed = true;
  }
  size_t depth = 0;
  for (const GameObject* o = gameObject(); o; o = o->parent(), ++depth) {
    const Vec2 position = o->localPosition.xy();
    if (depth == syncedChain_.size()) {
      syncedChain_.push_back({position, o->localScale, o->localRotation});
      changed = true;
      continue;
    }
    SyncedLink& kept = syncedChain_[depth];
    if (!(kept.position == position) || !(kept.scale == o->localScale) ||
        !(kept.rotation == o->localRotation)) {
      kept = {position, o->localScale, o->localRotation};
      changed = true;
    }
  }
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
    if (turns > 45.0f && turns < 135.0f) std::swap(half.x, half.y);
  }
  return ShapeGeometry::Box(center, half);
}

ShapeGeometry CircleCollider2D::WorldGeometry() const {
  const GameObject* o = gameObject();
  const Vec2 scale = o->lossyScale();
  const float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
  return ShapeGeometry::Circle(o->TransformPoint(offset), radius * s);
}

}  // namespace engine
