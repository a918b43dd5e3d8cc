#pragma once
// The bridge between collider components and the physics world: keeps shapes in step with
// their objects, runs the overlap step once per frame and delivers the trigger callbacks,
// and answers the game's casts and point queries in component terms.
#include <optional>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics_world.h"

namespace engine {

class Collider2D;
class GameObject;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  float distance = 0;
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

class PhysicsSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem();

  // Syncs moved colliders, steps, then calls exits and enters in the world's order.
  void Step();

  void Register(Collider2D& collider);
  // Ends the collider's overlaps (exit callbacks on both sides) and drops its shape.
  void Unregister(Collider2D& collider);

  RaycastHit2D Linecast(Vec2 from, Vec2 to, uint32_t layerMask = LayerMask::kEverything) const;
  std::vector<RaycastHit2D> LinecastAll(Vec2 from, Vec2 to, uint32_t layerMask = LayerMask::kEverything) const;
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance,
                       uint32_t layerMask = LayerMask::kEverything) const;
  std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                       uint32_t layerMask = LayerMask::kEverything) const;
  // Whether `accept(Collider2D&)` takes any collider LinecastAll would return; stops at the
  // first taken. Colliders come in no particular order, so `accept` should only look.
  template <class Accept>
  bool LinecastAny(Vec2 from, Vec2 to, uint32_t layerMask, Accept accept) const {
    auto thunk = [](void* context, uint64_t userData) {
      Collider2D* c = FromKey(userData);
      return c != nullptr && (*static_cast<Accept*>(context))(*c);
    };
    return world_.SegmentCastAny(from, to, layerMask, thunk, &accept);
  }
  Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = LayerMask::kEverything) const;

  // The object's world position in the plane, as position().xy() gives it, without also
  // working out its depth (which walks the parents once more per parent).
  static Vec2 WorldPoint(const GameObject& object);
  std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = LayerMask::kEverything) const;

  // Every registered collider (the debug overlay draws them).
  std::vector<Collider2D*> Colliders() const;
  PhysicsWorld& world() { return world_; }

 private:
  static uint64_t Key(const Collider2D& c);
  static Collider2D* FromKey(uint64_t key);
  void Sync(Collider2D& c);
  static bool HeardByObject(Collider2D& c);
  void DeliverEnter(Collider2D& a, Collider2D& b);
  void DeliverExit(Collider2D& a, Collider2D& b);
  using Pair = std::pair<uint64_t, uint64_t>;
  static bool IsTouching(const Collider2D& a, const Collider2D& b, const Pair& p);
  static void AddTouching(Collider2D& a, Collider2D& b, const Pair& p);
  static bool RemoveTouching(const Pair& p);

  PhysicsWorld world_;
  // Registered colliders in registration order; an unregistered one leaves an empty handle
  // that the next Step() compacts away.
  std::vector<Handle<Collider2D>> colliders_;
  bool collidersHaveGaps_ = false;
  // The overlapping pairs we have announced are filed in both colliders (Collider2D::touching_),
  // keyed by the colliders' handle keys (older first).
  // Step()'s copies of the event lists, kept for their capacity.
  std::vector<OverlapEvent> endsScratch_;
  std::vector<OverlapEvent> beginsScratch_;
};

// Static queries on the current world, in the style game code is written in.
class Physics2D {
 public:
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance,
                              uint32_t layerMask = LayerMask::kEverything);
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                              uint32_t layerMask = LayerMask::kEverything);
  static RaycastHit2D Linecast(Vec2 from, Vec2 to, uint32_t layerMask = LayerMask::kEverything);
  static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = LayerMask::kEverything);
};

}  // namespace engine
