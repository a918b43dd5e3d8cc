#pragma once
// The 2D physics world: axis-aligned boxes and circles with trigger overlap events, segment
// casts and point queries, filtered by layer. There are no dynamics; the component layer
// moves shapes and the world only reports what overlaps what.
//
// Units are world units. Shapes are reached through generational ids, never pointers: a
// destroyed shape's id stays detectably stale even after its slot is reused.
//
// Geometry conventions:
//  - Two shapes overlap only when their interiors intersect: boxes that share an edge, or
//    circles that touch at one point, do not overlap. Cells tiled edge to edge therefore
//    never see each other.
//  - Point queries and segment casts treat shapes as closed: a point on the edge is inside,
//    a segment that grazes an edge hits it.
//
// Overlap events. Step() recomputes the overlaps and fills EndEvents() and BeginEvents().
// A pair is reported when both shapes are enabled, at least one is a trigger, at least one
// is observed (ShapeDef::observed, true unless the owner says nobody listens to it) and the
// layer matrix lets their layers collide. Pairs of two unobserved shapes are not tracked at
// all, which is what keeps a crowd of silent shapes cheap; casts and point queries do not
// depend on pairs and see every enabled shape. A pair begins once and ends once; disabling or
// destroying a shape ends its overlaps, and those end events come out of the next Step()
// carrying the userData the shape had. Both lists are sorted by the pair's creation serials
// (lower serial, then higher; `a` is always the older shape), so the order never depends on
// hashing or memory layout. Read EndEvents() before BeginEvents(): a pair whose shape was
// disabled and re-enabled between two steps ends and begins again in the same step.
//
// Main thread only. Nothing is called back during Step(); the lists are read after it and
// stay valid until the next Step().
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/layers.h"
#include "engine/math.h"

class b2DynamicTree;
struct b2AABB;

namespace engine {

// A generational handle. The default id is null and never valid.
struct ShapeId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 only for the null id; live slots start at 1

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ShapeId&) const = default;
  // One 64-bit value per id, for maps keyed by shape.
  constexpr uint64_t Packed() const { return (uint64_t{generation} << 32) | index; }
};

enum class ShapeKind : uint8_t { Box, Circle };

// Where a shape is and how big. A box uses halfExtents, a circle uses radius.
struct ShapeGeometry {
  ShapeKind kind = ShapeKind::Box;
  Vec2 center;
  Vec2 halfExtents{0.5f, 0.5f};
  float radius = 0.5f;

  static constexpr ShapeGeometry Box(Vec2 center, Vec2 halfExtents) {
    return {ShapeKind::Box, center, halfExtents, 0};
  }
  static constexpr ShapeGeometry Circle(Vec2 center, float radius) {
    return {ShapeKind::Circle, center, {0, 0}, radius};
  }
  constexpr bool operator==(const ShapeGeometry&) const = default;
};

struct ShapeDef {
  ShapeGeometry geometry;
  int32_t layer = LayerMask::kDefault;
  bool isTrigger = false;
  bool enabled = true;
  uint64_t userData = 0;
  bool observed = true;
};

struct OverlapEvent {
  ShapeId a;  // the shape created first
  ShapeId b;
  uint64_t userA = 0;
  uint64_t userB = 0;
};

struct SegmentHit {
  ShapeId shape;
  uint64_t userData = 0;
  Vec2 point;          // where the segment enters the shape (its start when it starts inside)
  float fraction = 0;  // 0 at `from`, 1 at `to`
  float distance = 0;  // fraction times the segment's length, in world units
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Creates a shape; its overlaps are found at the next Step(). Returns the null id (and
  // logs an error) for a layer outside 0..31, non-finite numbers or negative sizes.
  ShapeId CreateShape(const ShapeDef& def);
  ShapeId CreateBox(Vec2 center, Vec2 halfExtents, int32_t layer, bool isTrigger,
                    uint64_t userData = 0);
  ShapeId CreateCircle(Vec2 center, float radius, int32_t layer, bool isTrigger,
                       uint64_t userData = 0);
  // Destroys a shape; its current overlaps end at the next Step().
  bool DestroyShape(ShapeId id);
  // True while the shape exists (enabled or not).
  bool IsValid(ShapeId id) const;

  // Setters refuse (return false and log an error) a stale id or bad values.
  // A disabled shape keeps its data but takes part in no overlap, cast or query.
  bool SetEnabled(ShapeId id, bool enabled);
  // Cheap when nothing changed or the shape stays inside its enlarged broad-phase box; the
  // broad phase is only updated when the shape leaves it. Meant to be called every frame.
  bool SetPosition(ShapeId id, Vec2 center);
  bool SetGeometry(ShapeId id, const ShapeGeometry& geometry);
  bool SetLayer(ShapeId id, int32_t layer);
  bool SetTrigger(ShapeId id, bool isTrigger);
  bool SetUserData(ShapeId id, uint64_t userData);
  // Applied at the next Step(), like a layer change: pairs that lose their last observed
  // side end, pairs that gain one begin if they overlap.
  bool SetObserved(ShapeId id, bool observed);

  // A copy of the shape's current definition; empty for a stale id.
  std::optional<ShapeDef> GetShape(ShapeId id) const;
  // 0 for a stale id.
  uint64_t GetUserData(ShapeId id) const;
  // The shape's creation serial (1, 2, 3 ... in creation order, never reused); 0 when stale.
  uint64_t GetSerial(ShapeId id) const;

  // Layer collision matrix, symmetric; every pair of layers collides by default. A change
  // is applied at the next Step(): pairs that are no longer allowed end, new ones begin.
  bool SetLayerCollision(int32_t layerA, int32_t layerB, bool collide);
  bool GetLayerCollision(int32_t layerA, int32_t layerB) const;

  // Recomputes overlaps and replaces the event lists.
  void Step();
  const std::vector<OverlapEvent>& EndEvents() const { return endEvents_; }
  const std::vector<OverlapEvent>& BeginEvents() const { return beginEvents_; }

  // The first enabled shape on the segment whose layer is in the mask, by distance from
  // `from` (equal distances: the older shape). Triggers are hit too. A segment starting
  // inside a shape hits it at fraction 0; a zero-length segment is a point query.
  std::optional<SegmentHit> SegmentCast(Vec2 from, Vec2 to,
                                        uint32_t layerMask = LayerMask::kEverything) const;
  // Every such shape, nearest first (equal distances: older first).
  std::vector<SegmentHit> SegmentCastAll(Vec2 from, Vec2 to,
                                         uint32_t layerMask = LayerMask::kEverything) const;
  // Whether `accept` takes any of the shapes SegmentCastAll would return (it is handed their
  // userData). The walk stops at the first taken; the shapes come in no particular order, so
  // `accept` should only look. Nothing is gathered or sorted.
  bool SegmentCastAny(Vec2 from, Vec2 to, uint32_t layerMask,
                      bool (*accept)(void* context, uint64_t userData), void* context) const;
  // The enabled shapes containing the point whose layer is in the mask, oldest first.
  std::vector<ShapeId> OverlapPoint(Vec2 point, uint32_t layerMask = LayerMask::kEverything) const;

  size_t ShapeCount() const { return liveShapes_; }
  // Candidate pairs the broad phase currently tracks (overlapping or merely near).
  size_t PairCount() const { return contacts_.size(); }
  // Pairs overlapping after the last Step().
  size_t OverlapCount() const { return touchingCount_; }

 private:
  struct ContactRef {
    uint32_t other = 0;
    int32_t contact = 0;
  };
  struct Shape {
    ShapeDef def;
    uint64_t serial = 0;  // 0 while the slot is free
    uint32_t generation = 1;
    int32_t proxy = -1;       // broad-phase proxy; only enabled shapes have one
    int32_t proxyTree = 0;    // the tree that holds the proxy (TreeIndex)
    bool inMoveBuffer = false;
    // The shape's candidate pairs with the other shape's slot, so looking a pair up reads
    // this list only; a few dozen at most in a crowded lane, so searched linearly.
    std::vector<ContactRef> contacts;
  };
  // A candidate pair: both shapes' enlarged boxes overlap and the filter allows the pair.
  struct Contact {
    uint32_t shapeA = 0;
    uint32_t shapeB = 0;
    bool touching = false;
    bool fresh = false;     // created this step, not yet tested
    bool refilter = false;  // a shape's layer or trigger flag changed
  };

  // An event with the sort key it is ordered by (the serials outlive the shapes).
  struct KeyedEvent {
    uint64_t serialA = 0;
    uint64_t serialB = 0;
    OverlapEvent event;
  };

  // Inline: the component layer sets every moving shape's geometry every step.
  Shape* Resolve(ShapeId id) {
    if (id.IsNull() || id.index >= shapes_.size()) return nullptr;
    Shape& s = shapes_[id.index];
    return (s.serial != 0 && s.generation == id.generation) ? &s : nullptr;
  }
  const Shape* Resolve(ShapeId id) const { return const_cast<PhysicsWorld*>(this)->Resolve(id); }
  Shape* ResolveForSet(ShapeId id, const char* operation) {
    Shape* s = Resolve(id);
    if (!s) LogStaleId(id, operation);
    return s;
  }
  static void LogStaleId(ShapeId id, const char* operation);
  ShapeId IdOf(uint32_t index) const;
  bool ShouldCollide(const Shape& a, const Shape& b) const;
  // Observed and unobserved shapes of a layer live in two trees: a shape nobody hears pairs
  // only with observed ones, so its new-pair query skips the (often crowded) other tree.
  static int32_t TreeIndex(const ShapeDef& def) {
    return def.layer + (def.observed ? LayerMask::kLayerCount : 0);
  }
  // Bits of the trees that hold the given layers (both halves).
  uint64_t TreesOfLayers(uint32_t layerMask) const {
    return ((uint64_t{layerMask} << LayerMask::kLayerCount) | layerMask) & treeMask_;
  }
  b2DynamicTree& TreeOf(int32_t treeIndex);
  void CreateProxy(uint32_t index);
  void MoveProxy(uint32_t index, Vec2 displacement);
  void DestroyProxy(uint32_t index);
  void BufferMove(uint32_t index);
  void MarkRefilter(uint32_t index);
  void AddPair(uint32_t indexA, uint32_t indexB);
  void DestroyContact(int32_t contactIndex, std::vector<KeyedEvent>& ends);
  void EndAllContacts(uint32_t index);
  void FindNewPairs();
  void UpdateContacts();
  KeyedEvent MakeEvent(uint32_t indexA, uint32_t indexB) const;
  static void Publish(std::vector<KeyedEvent>& from, std::vector<OverlapEvent>& to);

  // Broad-phase trees per layer (unobserved shapes at the layer's index, observed ones 32
  // further), each made when it gets its first shape, so a cast filtered to a layer walks
  // that layer's shapes only.
  std::unique_ptr<b2DynamicTree> trees_[2 * LayerMask::kLayerCount];
  uint64_t treeMask_ = 0;  // bit per tree that exists
  std::vector<Shape> shapes_;
  // Per slot: the proxy's enlarged box, kept beside the tree's so the per-step sweep over
  // contacts reads a small dense array.
  std::vector<b2AABB> fatBoxes_;
  // Per slot, what the per-step sweep over contacts reads of a shape, in one record of at
  // most 32 bytes (two to a cache line) kept apart from Shape: a copy of def.geometry,
  // whether it has an interior, and the step its enlarged box was last set for. Steps are
  // kept in 32 bits: a wrapped stamp can only send a pair the long way once more.
  struct SweepSlot {
    ShapeKind kind = ShapeKind::Box;
    bool hasArea = false;
    Vec2 center;
    Vec2 halfExtents;
    float radius = 0;
    uint32_t fatChangedStep = 0;
  };
  static_assert(sizeof(SweepSlot) <= 32);
  void SetSweepGeometry(uint32_t index, const ShapeGeometry& geometry);
  uint32_t NextStepStamp() const { return static_cast<uint32_t>(stepCount_ + 1); }
  std::vector<SweepSlot> sweep_;
  std::vector<uint32_t> freeShapes_;
  std::vector<Contact> contacts_;  // dense: a destroyed contact's place goes to the last one
  // Per contact, where its entries sit in its two shapes' contact lists, so destroying a
  // contact of a shape with a crowded list searches neither list. Apart from Contact to keep
  // the sweep's records small.
  struct ContactRefsAt {
    uint32_t inA = 0;
    uint32_t inB = 0;
  };
  std::vector<ContactRefsAt> contactRefs_;
  void RemoveContactRef(uint32_t shape, uint32_t at);
  std::vector<uint32_t> moveBuffer_;
  // Per slot, for FindNewPairs(): the query stamp of the shape being queried when this slot
  // was found to be its partner already.
  std::vector<uint32_t> pairMarks_;
  uint32_t pairMarkStamp_ = 0;
  std::vector<KeyedEvent> pendingEnds_;  // ended between steps (disable, destroy)
  std::vector<KeyedEvent> stepBegins_;
  std::vector<KeyedEvent> stepEnds_;
  std::vector<OverlapEvent> beginEvents_;
  std::vector<OverlapEvent> endEvents_;
  uint32_t layerCollision_[LayerMask::kLayerCount];
  uint64_t nextSerial_ = 1;
  uint64_t stepCount_ = 0;
  size_t liveShapes_ = 0;
  size_t touchingCount_ = 0;
  bool refilterAll_ = false;
};

}  // namespace engine
