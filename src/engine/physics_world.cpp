#include "engine/physics_world.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "engine/log.h"

namespace engine {
namespace {

// Directions shorter than this are treated as parallel to an axis in the slab test, so a
// denormal component never produces 0 * infinity.
constexpr float kParallel = 1e-12f;

bool IsFinite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// Why a geometry is unusable, or null when it is fine.
const char* GeometryError(const ShapeGeometry& g) {
  if (!IsFinite(g.center)) return "a non-finite center";
  if (g.kind == ShapeKind::Box) {
    if (!IsFinite(g.halfExtents)) return "non-finite half extents";
    if (g.halfExtents.x < 0 || g.halfExtents.y < 0) return "negative half extents";
  } else if (g.kind == ShapeKind::Circle) {
    if (!std::isfinite(g.radius)) return "a non-finite radius";
    if (g.radius < 0) return "a negative radius";
  } else {
    return "an unknown shape kind";
  }
  return nullptr;
}

bool LayerInRange(int32_t layer) {
  return layer >= 0 && layer < LayerMask::kLayerCount;
}

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}

// b2DynamicTree::MoveProxy's test (Box2D 2.4) for leaving a leaf as it is: its box still
// holds the shape's box and is not larger than the box a re-insert would make (the shape's
// box grown by the margin and by the predicted move) grown by four margins. The same float
// operations in the same order, so the answer is the tree's own; when this says no, the
// tree's call decides.
bool TreeKeepsLeaf(const b2AABB& leaf, const b2AABB& aabb, Vec2 displacement) {
  const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
  if (!leaf.Contains(aabb)) return false;
  b2AABB fat;
  fat.lowerBound = aabb.lowerBound - r;
  fat.upperBound = aabb.upperBound + r;
  const b2Vec2 d = b2_aabbMultiplier * b2Vec2(displacement.x, displacement.y);
  if (d.x < 0.0f)
    fat.lowerBound.x += d.x;
  else
    fat.upperBound.x += d.x;
  if (d.y < 0.0f)
    fat.lowerBound.y += d.y;
  else
    fat.upperBound.y += d.y;
  b2AABB huge;
  huge.lowerBound = fat.lowerBound - 4.0f * r;
  huge.upperBound = fat.upperBound + 4.0f * r;
  return huge.Contains(leaf);
}

b2AABB BoundsOf(const ShapeGeometry& g) {
  const Vec2 h = g.kind == ShapeKind::Box ? g.halfExtents : Vec2{g.radius, g.radius};
  b2AABB box;
  box.lowerBound = ToB2(g.center - h);
  box.upperBound = ToB2(g.center + h);
  return box;
}

// A shape without area (a box with a zero half extent, a circle of radius 0) has no
// interior and so overlaps nothing.
bool HasArea(const ShapeGeometry& g) {
  return g.kind == ShapeKind::Box ? (g.halfExtents.x > 0 && g.halfExtents.y > 0) : g.radius > 0;
}

// Over ShapeGeometry and over the sweep's copy of it (the same fields).
template <class G>
float DistanceSquaredToBox(Vec2 p, const G& box) {
  const float dx = std::max(std::fabs(p.x - box.center.x) - box.halfExtents.x, 0.0f);
  const float dy = std::max(std::fabs(p.y - box.center.y) - box.halfExtents.y, 0.0f);
  return dx * dx + dy * dy;
}

// Strict overlap of two shapes that both have area: the interiors intersect.
template <class G>
bool AreasOverlap(const G& a, const G& b) {
  if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) {
    return std::fabs(a.center.x - b.center.x) < a.halfExtents.x + b.halfExtents.x &&
           std::fabs(a.center.y - b.center.y) < a.halfExtents.y + b.halfExtents.y;
  }
  if (a.kind == ShapeKind::Circle && b.kind == ShapeKind::Circle) {
    const Vec2 d = a.center - b.center;
    const float r = a.radius + b.radius;
    return d.x * d.x + d.y * d.y < r * r;
  }
  const G& box = a.kind == ShapeKind::Box ? a : b;
  const G& circle = a.kind == ShapeKind::Box ? b : a;
  return DistanceSquaredToBox(circle.center, box) < circle.radius * circle.radius;
}

// AreasOverlap for the sweep: two boxes (nearly every pair of a board) without branches,
// the same comparisons; anything with a circle the general way.
template <class G>
bool SweepOverlap(const G& a, const G& b) {
  if ((a.kind == ShapeKind::Box) & (b.kind == ShapeKind::Box)) [[likely]] {
    const bool inX = std::fabs(a.center.x - b.center.x) < a.halfExtents.x + b.halfExtents.x;
    const bool inY = std::fabs(a.center.y - b.center.y) < a.halfExtents.y + b.halfExtents.y;
    return inX & inY;
  }
  return AreasOverlap(a, b);
}

// Closed containment: the boundary counts.
bool Contains(const ShapeGeometry& g, Vec2 p) {
  if (g.kind == ShapeKind::Box) {
    return std::fabs(p.x - g.center.x) <= g.halfExtents.x &&
           std::fabs(p.y - g.center.y) <= g.halfExtents.y;
  }
  const Vec2 d = p - g.center;
  return d.x * d.x + d.y * d.y <= g.radius * g.radius;
}

// The fraction along from + t * d (t in 0..maxFraction) where the segment first touches the
// closed shape, or nothing. A start inside gives 0.
std::optional<float> SegmentFraction(const ShapeGeometry& g, Vec2 from, Vec2 d, float maxFraction) {
  if (g.kind == ShapeKind::Box) {
    float tMin = 0;
    float tMax = maxFraction;
    const float p[2] = {from.x, from.y};
    const float dir[2] = {d.x, d.y};
    const float c[2] = {g.center.x, g.center.y};
    const float h[2] = {g.halfExtents.x, g.halfExtents.y};
    for (int axis = 0; axis < 2; ++axis) {
      const float lo = c[axis] - h[axis];
      const float hi = c[axis] + h[axis];
      if (std::fabs(dir[axis]) < kParallel) {
        if (p[axis] < lo || p[axis] > hi) return std::nullopt;
        continue;
      }
      // Divide rather than multiply by the inverse so an end point exactly on an edge
      // gives a fraction of exactly 1.
      float t1 = (lo - p[axis]) / dir[axis];
      float t2 = (hi - p[axis]) / dir[axis];
      if (t1 > t2) std::swap(t1, t2);
      tMin = std::max(tMin, t1);
      tMax = std::min(tMax, t2);
      if (tMin > tMax) return std::nullopt;
    }
    return tMin;
  }
  const Vec2 f = from - g.center;
  const float c = f.x * f.x + f.y * f.y - g.radius * g.radius;
  if (c <= 0) return 0.0f;
  const float b = f.x * d.x + f.y * d.y;
  if (b >= 0) return std::nullopt;  // outside and heading away
  const float a = d.x * d.x + d.y * d.y;
  const float disc = b * b - a * c;
  if (disc < 0) return std::nullopt;
  const float t = (-b - std::sqrt(disc)) / a;
  if (t > maxFraction) return std::nullopt;
  return std::max(t, 0.0f);
}

void* ProxyData(uint32_t index) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(index));
}

uint32_t IndexOf(const b2DynamicTree& tree, int32_t proxy) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree.GetUserData(proxy)));
}

std::string IdText(ShapeId id) {
  return "(index " + std::to_string(id.index) + ", generation " + std::to_string(id.generation) +
         ")";
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  std::fill(std::begin(layerCollision_), std::end(layerCollision_), LayerMask::kEverything);
}

PhysicsWorld::~PhysicsWorld() = default;

// --- shapes ------------------------------------------------------------------------------

void PhysicsWorld::LogStaleId(ShapeId id, const char* operation) {
  Debug::LogError(std::string("PhysicsWorld: ") + operation + " on a stale or null shape id " +
                  IdText(id));
}

ShapeId PhysicsWorld::IdOf(uint32_t index) const {
  return {index, shapes_[index].generation};
}

bool PhysicsWorld::IsValid(ShapeId id) const {
  return Resolve(id) != nullptr;
}

ShapeId PhysicsWorld::CreateShape(const ShapeDef& def) {
  if (!LayerInRange(def.layer)) {
    Debug::LogError("PhysicsWorld: cannot create a shape on layer " + std::to_string(def.layer) +
                    ", layers are 0..31");
    return {};
  }
  if (const char* error = GeometryError(def.geometry)) {
    Debug::LogError(std::string("PhysicsWorld: cannot create a shape with ") + error);
    return {};
  }
  uint32_t index;
  if (!freeShapes_.empty()) {
    index = freeShapes_.back();
    freeShapes_.pop_back();
  } else {
    index = static_cast<uint32_t>(shapes_.size());
    shapes_.emplace_back();
    fatBoxes_.emplace_back();
    sweep_.emplace_back();
  }
  Shape& s = shapes_[index];
  s.def = def;
  SetSweepGeometry(index, def.geometry);
  s.serial = nextSerial_++;
  s.proxy = -1;
  ++liveShapes_;
  if (def.enabled) CreateProxy(index);
  return IdOf(index);
}

ShapeId PhysicsWorld::CreateBox(Vec2 center, Vec2 halfExtents, int32_t layer, bool isTrigger,
                                uint64_t userData) {
  return CreateShape({ShapeGeometry::Box(center, halfExtents), layer, isTrigger, true, userData});
}

ShapeId PhysicsWorld::CreateCircle(Vec2 center, float radius, int32_t layer, bool isTrigger,
                                   uint64_t userData) {
  return CreateShape({ShapeGeometry::Circle(center, radius), layer, isTrigger, true, userData});
}

bool PhysicsWorld::DestroyShape(ShapeId id) {
  Shape* s = ResolveForSet(id, "DestroyShape");
  if (!s) return false;
  EndAllContacts(id.index);
  DestroyProxy(id.index);
  s->serial = 0;
  s->def = {};
  SetSweepGeometry(id.index, {});
  if (++s->generation == 0) s->generation = 1;  // 0 is the null id's
  freeShapes_.push_back(id.index);
  --liveShapes_;
  return true;
}

bool PhysicsWorld::SetEnabled(ShapeId id, bool enabled) {
  Shape* s = ResolveForSet(id, "SetEnabled");
  if (!s) return false;
  if (s->def.enabled == enabled) return true;
  s->def.enabled = enabled;
  if (enabled) {
    CreateProxy(id.index);
  } else {
    EndAllContacts(id.index);
    DestroyProxy(id.index);
  }
  return true;
}

bool PhysicsWorld::SetPosition(ShapeId id, Vec2 center) {
  Shape* s = ResolveForSet(id, "SetPosition");
  if (!s) return false;
  if (!IsFinite(center)) {
    Debug::LogError("PhysicsWorld: SetPosition with a non-finite center " + IdText(id));
    return false;
  }
  if (s->def.geometry.center == center) return true;
  const Vec2 displacement = center - s->def.geometry.center;
  s->def.geometry.center = center;
  sweep_[id.index].center = center;
  MoveProxy(id.index, displacement);
  return true;
}

bool PhysicsWorld::SetGeometry(ShapeId id, const ShapeGeometry& geometry) {
  Shape* s = ResolveForSet(id, "SetGeometry");
  if (!s) return false;
  // The usual case first: what the shape already has was checked when it was set (a value
  // with a NaN never compares equal, so it still reaches the check).
  if (s->def.geometry == geometry) return true;
  if (const char* error = GeometryError(geometry)) {
    Debug::LogError(std::string("PhysicsWorld: SetGeometry with ") + error + " " + IdText(id));
    return false;
  }
  const Vec2 displacement = geometry.center - s->def.geometry.center;
  s->def.geometry = geometry;
  SetSweepGeometry(id.index, geometry);
  MoveProxy(id.index, displacement);
  return true;
}

bool PhysicsWorld::SetLayer(ShapeId id, int32_t layer) {
  Shape* s = ResolveForSet(id, "SetLayer");
  if (!s) return false;
  if (!LayerInRange(layer)) {
    Debug::LogError("PhysicsWorld: SetLayer to " + std::to_string(layer) + ", layers are 0..31 " +
                    IdText(id));
    return false;
  }
  if (s->def.layer == layer) return true;
  s->def.layer = layer;
  if (s->proxy >= 0) {
    // Into the new layer's tree; the pairs stay and are re-checked at the next step.
    DestroyProxy(id.index);
    CreateProxy(id.index);
  }
  MarkRefilter(id.index);
  return true;
}

bool PhysicsWorld::SetTrigger(ShapeId id, bool isTrigger) {
  Shape* s = ResolveForSet(id, "SetTrigger");
  if (!s) return false;
  if (s->def.isTrigger == isTrigger) return true;
  s->def.isTrigger = isTrigger;
  MarkRefilter(id.index);
  return true;
}

bool PhysicsWorld::SetObserved(ShapeId id, bool observed) {
  Shape* s = ResolveForSet(id, "SetObserved");
  if (!s) return false;
  if (s->def.observed == observed) return true;
  s->def.observed = observed;
  if (s->proxy >= 0) {
    // Into the other tree of its layer, as for a layer change.
    DestroyProxy(id.index);
    CreateProxy(id.index);
  }
  MarkRefilter(id.index);
  return true;
}

bool PhysicsWorld::SetUserData(ShapeId id, uint64_t userData) {
  Shape* s = ResolveForSet(id, "SetUserData");
  if (!s) return false;
  s->def.userData = userData;
  return true;
}

std::optional<ShapeDef> PhysicsWorld::GetShape(ShapeId id) const {
  const Shape* s = Resolve(id);
  if (!s) return std::nullopt;
  return s->def;
}

uint64_t PhysicsWorld::GetUserData(ShapeId id) const {
  const Shape* s = Resolve(id);
  return s ? s->def.userData : 0;
}

uint64_t PhysicsWorld::GetSerial(ShapeId id) const {
  const Shape* s = Resolve(id);
  return s ? s->serial : 0;
}

bool PhysicsWorld::SetLayerCollision(int32_t layerA, int32_t layerB, bool collide) {
  if (!LayerInRange(layerA) || !LayerInRange(layerB)) {
    Debug::LogError("PhysicsWorld: SetLayerCollision(" + std::to_string(layerA) + ", " +
                    std::to_string(layerB) + "), layers are 0..31");
    return false;
  }
  if (GetLayerCollision(layerA, layerB) == collide) return true;
  const uint32_t bitA = 1u << layerA;
  const uint32_t bitB = 1u << layerB;
  if (collide) {
    layerCollision_[layerA] |= bitB;
    layerCollision_[layerB] |= bitA;
  } else {
    layerCollision_[layerA] &= ~bitB;
    layerCollision_[layerB] &= ~bitA;
  }
  // Rare, so the simple way: re-check every pair and look for new ones everywhere.
  refilterAll_ = true;
  for (uint32_t i = 0; i < shapes_.size(); ++i) {
    if (shapes_[i].proxy >= 0) BufferMove(i);
  }
  return true;
}

bool PhysicsWorld::GetLayerCollision(int32_t layerA, int32_t layerB) const {
  if (!LayerInRange(layerA) || !LayerInRange(layerB)) return false;
  return (layerCollision_[layerA] >> layerB) & 1u;
}

// --- broad phase bookkeeping -------------------------------------------------------------

void PhysicsWorld::SetSweepGeometry(uint32_t index, const ShapeGeometry& geometry) {
  SweepSlot& slot = sweep_[index];
  slot.kind = geometry.kind;
  slot.hasArea = HasArea(geometry);
  slot.center = geometry.center;
  slot.halfExtents = geometry.halfExtents;
  slot.radius = geometry.radius;
}

bool PhysicsWorld::ShouldCollide(const Shape& a, const Shape& b) const {
  if (!a.def.isTrigger && !b.def.isTrigger) return false;
  if (!a.def.observed && !b.def.observed) return false;
  return (layerCollision_[a.def.layer] >> b.def.layer) & 1u;
}

b2DynamicTree& PhysicsWorld::TreeOf(int32_t treeIndex) {
  auto& tree = trees_[treeIndex];
  if (!tree) {
    tree = std::make_unique<b2DynamicTree>();
    treeMask_ |= uint64_t{1} << treeIndex;
  }
  return *tree;
}

void PhysicsWorld::CreateProxy(uint32_t index) {
  Shape& s = shapes_[index];
  s.proxyTree = TreeIndex(s.def);
  b2DynamicTree& tree = TreeOf(s.proxyTree);
  s.proxy = tree.CreateProxy(BoundsOf(s.def.geometry), ProxyData(index));
  fatBoxes_[index] = tree.GetFatAABB(s.proxy);
  sweep_[index].fatChangedStep = NextStepStamp();
  BufferMove(index);
}

void PhysicsWorld::MoveProxy(uint32_t index, Vec2 displacement) {
  Shape& s = shapes_[index];
  if (s.proxy < 0) return;
  const b2AABB bounds = BoundsOf(s.def.geometry);
  // The tree keeps a leaf while it holds the shape and is not far too large; that test is
  // made here first, on our copy of the leaf's box, so the usual small move makes no call.
  if (TreeKeepsLeaf(fatBoxes_[index], bounds, displacement)) return;
  b2DynamicTree& tree = *trees_[s.proxyTree];
  if (tree.MoveProxy(s.proxy, bounds, ToB2(displacement))) {
    fatBoxes_[index] = tree.GetFatAABB(s.proxy);
    sweep_[index].fatChangedStep = NextStepStamp();
    BufferMove(index);
  }
}

void PhysicsWorld::DestroyProxy(uint32_t index) {
  Shape& s = shapes_[index];
  if (s.proxy < 0) return;
  trees_[s.proxyTree]->DestroyProxy(s.proxy);
  s.proxy = -1;
}

// The buffer holds slot indices and a slot is in it at most once. A slot destroyed and
// reused before the next step stays in it; Step() skips slots without a proxy.
void PhysicsWorld::BufferMove(uint32_t index) {
  Shape& s = shapes_[index];
  if (s.inMoveBuffer) return;
  s.inMoveBuffer = true;
  moveBuffer_.push_back(index);
}

// A shape's layer, trigger flag or being heard changed: its pairs are checked against the
// filter again at the next step.
void PhysicsWorld::MarkRefilter(uint32_t index) {
  Shape& s = shapes_[index];
  if (s.proxy < 0) return;
  for (const ContactRef& r : s.contacts) contacts_[static_cast<size_t>(r.contact)].refilter = true;
  BufferMove(index);  // pairs the old filter refused may now be allowed
}

// The caller has made sure the pair has no contact yet.
void PhysicsWorld::AddPair(uint32_t indexA, uint32_t indexB) {
  const uint32_t lo = std::min(indexA, indexB);
  const uint32_t hi = std::max(indexA, indexB);
  const auto ci = static_cast<int32_t>(contacts_.size());
  contacts_.push_back(Contact{lo, hi, false, true, false});
  contactRefs_.push_back({static_cast<uint32_t>(shapes_[lo].contacts.size()),
                          static_cast<uint32_t>(shapes_[hi].contacts.size())});
  shapes_[lo].contacts.push_back({hi, ci});
  shapes_[hi].contacts.push_back({lo, ci});
}

void PhysicsWorld::DestroyContact(int32_t contactIndex, std::vector<KeyedEvent>& ends) {
  Contact& c = contacts_[static_cast<size_t>(contactIndex)];
  if (c.touching) {
    ends.push_back(MakeEvent(c.shapeA, c.shapeB));
    --touchingCount_;
  }
  const auto ci = static_cast<size_t>(contactIndex);
  RemoveContactRef(c.shapeA, contactRefs_[ci].inA);
  RemoveContactRef(c.shapeB, contactRefs_[ci].inB);
  // Keep the list dense: the last contact takes the freed place, and its shapes' entries
  // are pointed at the new place.
  if (ci + 1 != contacts_.size()) {
    c = contacts_.back();
    contactRefs_[ci] = contactRefs_.back();
    shapes_[c.shapeA].contacts[contactRefs_[ci].inA].contact = contactIndex;
    shapes_[c.shapeB].contacts[contactRefs_[ci].inB].contact = contactIndex;
  }
  contacts_.pop_back();
  contactRefs_.pop_back();
}

// Takes the entry at `at` out of a shape's contact list; the list's last entry fills the gap
// and its contact learns where it now is.
void PhysicsWorld::RemoveContactRef(uint32_t shape, uint32_t at) {
  std::vector<ContactRef>& list = shapes_[shape].contacts;
  const ContactRef moved = list.back();
  list.pop_back();
  if (at == list.size()) return;
  list[at] = moved;
  const auto mc = static_cast<size_t>(moved.contact);
  if (contacts_[mc].shapeA == shape)
    contactRefs_[mc].inA = at;
  else
    contactRefs_[mc].inB = at;
}

void PhysicsWorld::EndAllContacts(uint32_t index) {
  std::vector<ContactRef>& list = shapes_[index].contacts;
  while (!list.empty()) DestroyContact(list.back().contact, pendingEnds_);
}

PhysicsWorld::KeyedEvent PhysicsWorld::MakeEvent(uint32_t indexA, uint32_t indexB) const {
  const Shape* a = &shapes_[indexA];
  const Shape* b = &shapes_[indexB];
  if (b->serial < a->serial) {
    std::swap(a, b);
    std::swap(indexA, indexB);
  }
  return {a->serial, b->serial, {IdOf(indexA), IdOf(indexB), a->def.userData, b->def.userData}};
}

void PhysicsWorld::Publish(std::vector<KeyedEvent>& from, std::vector<OverlapEvent>& to) {
  std::sort(from.begin(), from.end(), [](const KeyedEvent& x, const KeyedEvent& y) {
    return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
  });
  to.clear();
  to.reserve(from.size());
  for (const KeyedEvent& e : from) to.push_back(e.event);
}

// --- step --------------------------------------------------------------------------------

void PhysicsWorld::Step() {
  ++stepCount_;
  stepEnds_.swap(pendingEnds_);
  pendingEnds_.clear();
  stepBegins_.clear();
  FindNewPairs();
  UpdateContacts();
  refilterAll_ = false;
  Publish(stepEnds_, endEvents_);
  Publish(stepBegins_, beginEvents_);
}

// Every pair whose enlarged boxes overlap is tracked as a contact. Enlarged boxes change only
// when a proxy is (re)inserted, which puts it in the move buffer, so querying the buffered
// proxies finds every new pair.
void PhysicsWorld::FindNewPairs() {
  struct PairQuery {
    PhysicsWorld* world;
    const b2DynamicTree* tree;
    uint32_t self;
    uint32_t stamp;
    bool QueryCallback(int32_t proxy) {
      const uint32_t other = IndexOf(*tree, proxy);
      if (other == self) return true;
      const Shape& o = world->shapes_[other];
      // Both moved: the higher index finds the pair when it queries.
      if (o.inMoveBuffer && other > self) return true;
      uint32_t& mark = world->pairMarks_[other];
      if (mark == stamp) return true;  // already a contact
      if (world->ShouldCollide(world->shapes_[self], o)) {
        world->AddPair(self, other);
        mark = stamp;
      }
      return true;
    }
  };
  if (pairMarks_.size() < shapes_.size()) pairMarks_.resize(shapes_.size(), 0);
  for (uint32_t index : moveBuffer_) {
    const Shape& s = shapes_[index];
    if (s.proxy < 0) continue;
    // Mark the shapes this one already has a contact with, so the query tells a known pair
    // at once instead of searching a contact list (a crowded lane's lists are long).
    if (++pairMarkStamp_ == 0) {
      std::fill(pairMarks_.begin(), pairMarks_.end(), 0);
      pairMarkStamp_ = 1;
    }
    for (const ContactRef& r : s.contacts) pairMarks_[r.other] = pairMarkStamp_;
    // Only the trees of layers this shape's layer collides with, and for a shape nobody
    // hears only their observed halves.
    const uint32_t collides = layerCollision_[s.def.layer];
    uint64_t trees = (uint64_t{collides} << LayerMask::kLayerCount) & treeMask_;
    if (s.def.observed) trees |= collides & treeMask_;
    for (; trees != 0; trees &= trees - 1) {
      const b2DynamicTree& tree = *trees_[std::countr_zero(trees)];
      PairQuery query{this, &tree, index, pairMarkStamp_};
      tree.Query(&query, fatBoxes_[index]);
    }
  }
  for (uint32_t index : moveBuffer_) shapes_[index].inMoveBuffer = false;
  moveBuffer_.clear();
}

// Every contact is looked at every step, without branching on whether its shapes moved: a
// crowd of which some stand and some walk makes that branch a coin toss per contact, which
// cost more than the test it saved. The test is exact and its inputs are those of the last
// step for a pair neither of whose shapes changed (every change of geometry goes through
// SetPosition or SetGeometry), so it can only flip for pairs that moved. New contacts, ones
// whose filter changed and ones whose enlarged boxes were set anew go the long way.
void PhysicsWorld::UpdateContacts() {
  const auto now = static_cast<uint32_t>(stepCount_);
  const SweepSlot* sweep = sweep_.data();
  // The list is dense: destroying a contact moves the last one into its place, which is then
  // looked at in its turn (the order of the sweep does not show: the events are sorted).
  for (size_t i = 0; i < contacts_.size();) {
    Contact& c = contacts_[i];
    const SweepSlot& sa = sweep[c.shapeA];
    const SweepSlot& sb = sweep[c.shapeB];
    // Bitwise ors: one branch, nearly never taken, rather than one per flag.
    const bool special = c.fresh | c.refilter | refilterAll_ | (sa.fatChangedStep == now) |
                         (sb.fatChangedStep == now);
    if (special) [[unlikely]] {
      // The enlarged boxes of a pair that survived the last step overlapped then; they can
      // only have parted if one of them was set anew since.
      const bool refilter = c.refilter | refilterAll_;
      if ((refilter && !ShouldCollide(shapes_[c.shapeA], shapes_[c.shapeB])) ||
          !b2TestOverlap(fatBoxes_[c.shapeA], fatBoxes_[c.shapeB])) {
        DestroyContact(static_cast<int32_t>(i), stepEnds_);
        continue;
      }
      c.fresh = false;
      c.refilter = false;
    }
    ++i;
    // Strict overlap: the interiors intersect (a shape without area has none).
    const bool touching = (sa.hasArea & sb.hasArea) && SweepOverlap(sa, sb);
    if (touching == c.touching) [[likely]] continue;
    c.touching = touching;
    if (touching) {
      stepBegins_.push_back(MakeEvent(c.shapeA, c.shapeB));
      ++touchingCount_;
    } else {
      stepEnds_.push_back(MakeEvent(c.shapeA, c.shapeB));
      --touchingCount_;
    }
  }
}

// --- queries -----------------------------------------------------------------------------

std::optional<SegmentHit> PhysicsWorld::SegmentCast(Vec2 from, Vec2 to, uint32_t layerMask) const {
  if (!IsFinite(from) || !IsFinite(to)) {
    Debug::LogError("PhysicsWorld: SegmentCast with a non-finite end point");
    return std::nullopt;
  }
  if (layerMask == 0) return std::nullopt;
  const Vec2 d = to - from;
  if (d.x * d.x + d.y * d.y == 0) {
    const std::vector<ShapeId> inside = OverlapPoint(from, layerMask);
    if (inside.empty()) return std::nullopt;
    return SegmentHit{inside.front(), GetUserData(inside.front()), from, 0, 0};
  }
  struct FirstHit {
    const PhysicsWorld* world;
    const b2DynamicTree* tree;
    Vec2 from;
    Vec2 d;
    uint32_t mask;
    uint32_t best = 0;
    uint64_t bestSerial = 0;  // 0: nothing hit yet
    float bestFraction = 0;
    float RayCastCallback(const b2RayCastInput& input, int32_t proxy) {
      const uint32_t index = IndexOf(*tree, proxy);
      const Shape& s = world->shapes_[index];
      if (((mask >> s.def.layer) & 1u) == 0) return -1;  // filtered: the segment goes on
      const std::optional<float> t = SegmentFraction(s.def.geometry, from, d, input.maxFraction);
      if (t &&
          (bestSerial == 0 || *t < bestFraction || (*t == bestFraction && s.serial < bestSerial))) {
        best = index;
        bestSerial = s.serial;
        bestFraction = *t;
      }
      if (bestSerial == 0) return input.maxFraction;
      // Clip the segment to the best hit so farther proxies are skipped. 0 would stop the
      // walk and could miss an older shape also hit at 0, so clip to the smallest positive.
      return std::max(bestFraction, std::numeric_limits<float>::min());
    }
  };
  FirstHit cast{this, nullptr, from, d, layerMask};
  b2RayCastInput input;
  input.p1 = ToB2(from);
  input.p2 = ToB2(to);
  // The layers' trees one after another; each starts clipped to the best hit so far, which
  // finds the same hit as one walk over all of them.
  for (uint64_t trees = TreesOfLayers(layerMask); trees != 0; trees &= trees - 1) {
    cast.tree = trees_[std::countr_zero(trees)].get();
    input.maxFraction =
        cast.bestSerial == 0 ? 1.0f : std::max(cast.bestFraction, std::numeric_limits<float>::min());
    cast.tree->RayCast(&cast, input);
  }
  if (cast.bestSerial == 0) return std::nullopt;
  return SegmentHit{IdOf(cast.best), shapes_[cast.best].def.userData, from + d * cast.bestFraction,
                    cast.bestFraction, cast.bestFraction * d.Length()};
}

std::vector<SegmentHit> PhysicsWorld::SegmentCastAll(Vec2 from, Vec2 to, uint32_t layerMask) const {
  std::vector<SegmentHit> hits;
  if (!IsFinite(from) || !IsFinite(to)) {
    Debug::LogError("PhysicsWorld: SegmentCastAll with a non-finite end point");
    return hits;
  }
  if (layerMask == 0) return hits;
  const Vec2 d = to - from;
  if (d.x * d.x + d.y * d.y == 0) {
    for (ShapeId id : OverlapPoint(from, layerMask)) {
      hits.push_back({id, GetUserData(id), from, 0, 0});
    }
    return hits;
  }
  struct Hit {
    uint64_t serial;
    uint32_t index;
    float fraction;
  };
  struct AllHits {
    const PhysicsWorld* world;
    const b2DynamicTree* tree;
    Vec2 from;
    Vec2 d;
    uint32_t mask;
    std::vector<Hit> found;
    float RayCastCallback(const b2RayCastInput& input, int32_t proxy) {
      const uint32_t index = IndexOf(*tree, proxy);
      const Shape& s = world->shapes_[index];
      if (((mask >> s.def.layer) & 1u) == 0) return -1;
      if (const std::optional<float> t =
              SegmentFraction(s.def.geometry, from, d, input.maxFraction)) {
        found.push_back({s.serial, index, *t});
      }
      return input.maxFraction;
    }
  };
  AllHits cast{this, nullptr, from, d, layerMask, {}};
  b2RayCastInput input;
  input.p1 = ToB2(from);
  input.p2 = ToB2(to);
  input.maxFraction = 1;
  for (uint64_t trees = TreesOfLayers(layerMask); trees != 0; trees &= trees - 1) {
    cast.tree = trees_[std::countr_zero(trees)].get();
    cast.tree->RayCast(&cast, input);
  }
  std::sort(cast.found.begin(), cast.found.end(), [](const Hit& x, const Hit& y) {
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.serial < y.serial;
  });
  const float length = d.Length();
  hits.reserve(cast.found.size());
  for (const Hit& h : cast.found) {
    hits.push_back({IdOf(h.index), shapes_[h.index].def.userData, from + d * h.fraction, h.fraction,
                    h.fraction * length});
  }
  return hits;
}

bool PhysicsWorld::SegmentCastAny(Vec2 from, Vec2 to, uint32_t layerMask,
                                  bool (*accept)(void* context, uint64_t userData),
                                  void* context) const {
  // The same shapes as SegmentCastAll (and its message for bad input), without the list.
  if (!IsFinite(from) || !IsFinite(to)) {
    Debug::LogError("PhysicsWorld: SegmentCastAll with a non-finite end point");
    return false;
  }
  if (layerMask == 0) return false;
  const Vec2 d = to - from;
  if (d.x * d.x + d.y * d.y == 0) {
    for (ShapeId id : OverlapPoint(from, layerMask))
      if (accept(context, GetUserData(id))) return true;
    return false;
  }
  struct AnyHit {
    const PhysicsWorld* world;
    const b2DynamicTree* tree;
    Vec2 from;
    Vec2 d;
    uint32_t mask;
    bool (*accept)(void*, uint64_t);
    void* context;
    bool taken = false;
    float RayCastCallback(const b2RayCastInput& input, int32_t proxy) {
      const uint32_t index = IndexOf(*tree, proxy);
      const Shape& s = world->shapes_[index];
      if (((mask >> s.def.layer) & 1u) == 0) return -1;
      if (SegmentFraction(s.def.geometry, from, d, input.maxFraction) &&
          accept(context, s.def.userData)) {
        taken = true;
        return 0;  // ends the walk
      }
      return input.maxFraction;
    }
  };
  AnyHit cast{this, nullptr, from, d, layerMask, accept, context};
  b2RayCastInput input;
  input.p1 = ToB2(from);
  input.p2 = ToB2(to);
  input.maxFraction = 1;
  for (uint64_t trees = TreesOfLayers(layerMask); trees != 0 && !cast.taken; trees &= trees - 1) {
    cast.tree = trees_[std::countr_zero(trees)].get();
    cast.tree->RayCast(&cast, input);
  }
  return cast.taken;
}

std::vector<ShapeId> PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask) const {
  std::vector<ShapeId> result;
  if (!IsFinite(point)) {
    Debug::LogError("PhysicsWorld: OverlapPoint with a non-finite point");
    return result;
  }
  if (layerMask == 0) return result;
  struct PointQuery {
    const PhysicsWorld* world;
    const b2DynamicTree* tree;
    Vec2 point;
    uint32_t mask;
    std::vector<std::pair<uint64_t, uint32_t>> found;  // (serial, index)
    bool QueryCallback(int32_t proxy) {
      const uint32_t index = IndexOf(*tree, proxy);
      const Shape& s = world->shapes_[index];
      if (((mask >> s.def.layer) & 1u) != 0 && Contains(s.def.geometry, point)) {
        found.emplace_back(s.serial, index);
      }
      return true;
    }
  };
  PointQuery query{this, nullptr, point, layerMask, {}};
  b2AABB box;
  box.lowerBound = box.upperBound = ToB2(point);
  for (uint64_t trees = TreesOfLayers(layerMask); trees != 0; trees &= trees - 1) {
    query.tree = trees_[std::countr_zero(trees)].get();
    query.tree->Query(&query, box);
  }
  std::sort(query.found.begin(), query.found.end());
  result.reserve(query.found.size());
  for (const auto& [serial, index] : query.found) result.push_back(IdOf(index));
  return result;
}

}  // namespace engine
