#pragma once
// Collider components: a box or circle on the object's physics layer, following the object's
// world position and scale. Triggers report OnTriggerEnter2D/OnTriggerExit2D to the
// components of both objects; disabling or destroying a collider ends its overlaps with exit
// events at once, while both sides still exist. Overlaps between two objects neither of
// which has a component handling these callbacks are not tracked; an object counts as
// listening from the first physics step at which it has such a component (a listener added
// to an object whose collider is already overlapping hears those overlaps as new enters).
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/physics_world.h"
#include "engine/reflect.h"

namespace engine {

class Collider2D : public Component {
  BW_COMPONENT(Collider2D, ::engine::Component)
 public:
  bool isTrigger = false;
  Vec2 offset;

  template <class B>
  static void Describe(B& b) {
    b.Field("isTrigger", &Collider2D::isTrigger);
    b.Field("offset", &Collider2D::offset);
  }

  ShapeId shape() const { return shape_; }
  // The collider's geometry in world units now.
  virtual ShapeGeometry WorldGeometry() const = 0;
  // Whether a world point lies inside (closed shape).
  bool OverlapPoint(Vec2 point) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The collider's own size numbers (a box's size, a circle's radius in x), so the physics
  // step can tell that nothing WorldGeometry() reads has changed.
  virtual Vec2 Extent() const = 0;

 private:
  friend class PhysicsSystem;
  // One link of the transform chain (the object, then each parent up to its root): all of
  // WorldGeometry()'s inputs besides the offset and the extent, as the floats' bits.
  struct SyncedLink {
    uint64_t position = 0;  // localPosition x and y
    uint64_t scale = 0;     // localScale
    uint32_t rotation = 0;  // localRotation
  };
  // Compares WorldGeometry()'s inputs now with those the shape was last set from, and keeps
  // the new ones. True when any differs, or nothing was kept, or the shape did not take the
  // geometry of the kept ones. Inputs compare bit for bit: the same bits give the same
  // geometry, and a geometry the shape took has no NaN in it, so neither had its inputs.
  bool SyncInputsChanged();

  ShapeId shape_;
  // The overlaps announced for this collider, as (older key, newer key) pairs of the two
  // colliders' handle keys; each pair is filed in both colliders.
  std::vector<std::pair<uint64_t, uint64_t>> touching_;
  std::vector<SyncedLink> syncedChain_;
  // The handle keys of the object's components when none of them handled triggers (empty
  // once one does): while they are the same, the object is still not listening.
  std::vector<uint64_t> unheardComponents_;
  uint64_t syncedOffset_ = 0;
  uint64_t syncedExtent_ = 0;
  bool syncedValid_ = false;  // the shape holds the geometry of the kept inputs
  int32_t registeredLayer_ = 0;
  bool registeredTrigger_ = false;
  bool registeredObserved_ = false;  // once a component of the object handles triggers
  size_t registeredSlot_ = 0;  // where PhysicsSystem keeps this collider in its list
};

class BoxCollider2D : public Collider2D {
  BW_COMPONENT(BoxCollider2D, Collider2D)
 public:
  Vec2 size{1, 1};
  template <class B>
  static void Describe(B& b) {
    Collider2D::Describe(b);
    b.Field("size", &BoxCollider2D::size);
  }
  ShapeGeometry WorldGeometry() const override;

 protected:
  Vec2 Extent() const override { return size; }
};

class CircleCollider2D : public Collider2D {
  BW_COMPONENT(CircleCollider2D, Collider2D)
 public:
  float radius = 0.5f;
  template <class B>
  static void Describe(B& b) {
    Collider2D::Describe(b);
    b.Field("radius", &CircleCollider2D::radius);
  }
  ShapeGeometry WorldGeometry() const override;

 protected:
  Vec2 Extent() const override { return {radius, 0}; }
};

}  // namespace engine
