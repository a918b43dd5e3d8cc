#include "engine/draw_list.h"

#include <algorithm>
#include <bit>
#include <map>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/render_geometry.h"
#include "engine/render_renderer.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_pose_ahead.h"
#include "engine/sprite.h"
#include "engine/ui_graphic.h"
#include "engine/world.h"

namespace engine {

DebugShape DebugShape::Box(Vec2 center, Vec2 halfExtents, Color color, float rotationDegrees) {
  const Affine2 m = Affine2::TRS(center, rotationDegrees, {1, 1});
  DebugShape s;
  s.color = color;
  for (Vec2 p : RectPoints({-halfExtents.x, -halfExtents.y, 2 * halfExtents.x, 2 * halfExtents.y}))
    s.points.push_back(m.Apply(p));
  return s;
}

DebugShape DebugShape::Circle(Vec2 center, float radius, Color color, int segments) {
  DebugShape s;
  s.color = color;
  s.points = EllipsePoints(center, {radius, radius}, 0, segments);
  return s;
}

DebugShape DebugShape::Segment(Vec2 from, Vec2 to, Color color) {
  DebugShape s;
  s.color = color;
  s.closed = false;
  s.points = {from, to};
  return s;
}

void DrawList::Clear() {
  vertices_.clear();
  texts_.clear();
  sprites_.clear();
  world_.clear();
  canvasItems_.clear();
  layers_.clear();
  debug_.clear();
  figuresDrawn_.clear();
  for (uint32_t slot : spriteOwnersUsed_) spriteOwners_[slot].reset();
  spriteOwnersUsed_.clear();
  sequence_ = 0;
  object_ = nullptr;
  matrix_ = {};
  z_ = 0;
  layer_ = -1;
}

DrawItem DrawList::NewItem(DrawItem::Kind kind, int32_t sortingOrder, float z) {
  DrawItem item;
  item.kind = kind;
  item.sortingOrder = sortingOrder;
  item.z = z;
  item.sequence = sequence_++;
  item.source = object_;
  return item;
}

DrawItem DrawList::NewCanvasItem(DrawItem::Kind kind) {
  DrawItem item = NewItem(kind, layers_[static_cast<size_t>(layer_)].sortingOrder, 0);
  item.layer = static_cast<uint32_t>(layer_);
  return item;
}

uint32_t DrawList::AppendVertices(std::span<const Vertex> v) {
  const auto first = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), v.begin(), v.end());
  return first;
}

void DrawList::AddWorldTriangles(int32_t sortingOrder, float z,
                                 std::span<const Vertex> worldVertices) {
  const size_t n = worldVertices.size() / 3 * 3;
  if (n == 0) return;
  DrawItem item = NewItem(DrawItem::Kind::Triangles, sortingOrder, z);
  item.firstVertex = AppendVertices(worldVertices.first(n));
  item.vertexCount = static_cast<uint32_t>(n);
  world_.push_back(item);
}

void DrawList::AddWorldMesh(int32_t sortingOrder, float z, std::span<const Vertex> local,
                            const Affine2& m, Color tint) {
  const size_t before = vertices_.size();
  AddWorldTriangles(sortingOrder, z, local);
  TransformVertices(std::span<Vertex>(vertices_).subspan(before), m, tint);
}

void DrawList::AddCanvasTriangles(std::span<const Vertex> canvasVertices) {
  const size_t n = canvasVertices.size() / 3 * 3;
  if (layer_ < 0 || n == 0) return;
  DrawItem item = NewCanvasItem(DrawItem::Kind::Triangles);
  item.firstVertex = AppendVertices(canvasVertices.first(n));
  item.vertexCount = static_cast<uint32_t>(n);
  canvasItems_.push_back(item);
}

void DrawList::AddCanvasMesh(std::span<const Vertex> local, const Affine2& m, Color tint) {
  const size_t before = vertices_.size();
  AddCanvasTriangles(local);
  TransformVertices(std::span<Vertex>(vertices_).subspan(before), m, tint);
}

std::shared_ptr<const Sprite> DrawList::SharedSprite(const Sprite& sprite) {
  if (spriteOwners_.empty()) spriteOwners_.resize(kSpriteOwnerSlots);
  // Ids are handed out in turn, so the sprites of one scene fall into different slots.
  const auto slot = static_cast<uint32_t>(sprite.id & (kSpriteOwnerSlots - 1));
  std::shared_ptr<const Sprite>& owner = spriteOwners_[slot];
  // A filed owner keeps its sprite alive, so no other sprite can have its address.
  if (owner.get() == &sprite) return owner;
  std::shared_ptr<const Sprite> shared = sprite.weak_from_this().lock();
  if (shared) {
    if (!owner) spriteOwnersUsed_.push_back(slot);
    owner = shared;
  }
  return shared;
}

void DrawList::AddWorldSprite(int32_t sortingOrder, float z, const Sprite& sprite,
                              const Affine2& m, Color tint) {
  std::shared_ptr<const Sprite> shared = SharedSprite(sprite);
  if (!shared) {
    AddWorldMesh(sortingOrder, z, sprite.triangles, m, tint);
    return;
  }
  if (sprite.triangles.empty()) return;
  DrawItem item = NewItem(DrawItem::Kind::Sprite, sortingOrder, z);
  item.textIndex = static_cast<uint32_t>(sprites_.size());
  sprites_.push_back({std::move(shared), m, tint});
  world_.push_back(item);
}

void DrawList::AddCanvasSprite(const Sprite& sprite, const Affine2& m, Color tint) {
  if (layer_ < 0) return;
  std::shared_ptr<const Sprite> shared = SharedSprite(sprite);
  if (!shared) {
    AddCanvasMesh(sprite.triangles, m, tint);
    return;
  }
  if (sprite.triangles.empty()) return;
  DrawItem item = NewCanvasItem(DrawItem::Kind::Sprite);
  item.textIndex = static_cast<uint32_t>(sprites_.size());
  sprites_.push_back({std::move(shared), m, tint});
  canvasItems_.push_back(item);
}

void DrawList::AppendTriangles(const DrawItem& item, std::vector<Vertex>& out) const {
  if (item.kind == DrawItem::Kind::Triangles) {
    const auto v = VerticesOf(item);
    out.insert(out.end(), v.begin(), v.end());
  } else if (item.kind == DrawItem::Kind::Sprite) {
    const SpriteDraw& d = SpriteOf(item);
    const size_t before = out.size();
    out.insert(out.end(), d.sprite->triangles.begin(), d.sprite->triangles.end());
    TransformVertices(std::span<Vertex>(out).subspan(before), d.matrix, d.tint);
  }
}

std::vector<Vertex> DrawList::TrianglesOf(const DrawItem& item) const {
  std::vector<Vertex> out;
  AppendTriangles(item, out);
  return out;
}

size_t DrawList::TriangleCount() const {
  size_t n = vertices_.size();
  for (const SpriteDraw& d : sprites_) n += d.sprite->triangles.size();
  return n / 3;
}

void DrawList::NoteFigureDrawn(SkeletonAnimation& figure) {
  figuresDrawn_.push_back(&figure);
}

void DrawList::AddText(TextRun run) {
  if (layer_ < 0 || run.text.empty()) return;
  DrawItem item = NewCanvasItem(DrawItem::Kind::Text);
  item.textIndex = static_cast<uint32_t>(texts_.size());
  texts_.push_back(std::move(run));
  canvasItems_.push_back(item);
}

namespace {

// A world item's place by sortingOrder ascending, then z descending, as one unsigned number:
// the order in the high half (sign bit flipped), the z's bits mapped so that unsigned order
// is float order (negative numbers' bits turned over), then turned over for descending.
// Both zeros are one key, as they compare equal.
uint64_t WorldSortKey(const DrawItem& item) {
  const uint32_t order = static_cast<uint32_t>(item.sortingOrder) ^ 0x80000000u;
  const uint32_t bits = item.z == 0 ? 0u : std::bit_cast<uint32_t>(item.z);
  const uint32_t ascending = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
  return static_cast<uint64_t>(order) << 32 | static_cast<uint32_t>(~ascending);
}

}  // namespace

void DrawList::SortWorldItems() {
  // Items are added in sequence order, and an object's items (a figure's parts, a particle
  // system's sprites) come in runs at one key. Sorting the runs by key, then by where they
  // start, puts the items in the order of (sortingOrder, z descending, sequence).
  runs_.clear();
  for (uint32_t i = 0; i < world_.size(); ++i) {
    const uint64_t key = WorldSortKey(world_[i]);
    if (!runs_.empty() && runs_.back().key == key)
      ++runs_.back().count;
    else
      runs_.push_back({key, i, 1});
  }
  const auto byKeyThenStart = [](const SortRun& a, const SortRun& b) {
    return a.key != b.key ? a.key < b.key : a.first < b.first;
  };
  if (std::is_sorted(runs_.begin(), runs_.end(), byKeyThenStart)) return;
  std::sort(runs_.begin(), runs_.end(), byKeyThenStart);
  sorted_.clear();
  sorted_.reserve(world_.size());
  for (const SortRun& run : runs_)
    sorted_.insert(sorted_.end(), world_.begin() + run.first,
                   world_.begin() + run.first + run.count);
  world_.swap(sorted_);
}

void DrawList::Finish() {
  SortWorldItems();
  // Layers by (sortingOrder, tree order); items keep tree order inside their layer.
  std::vector<uint32_t> order(layers_.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    if (layers_[a].sortingOrder != layers_[b].sortingOrder)
      return layers_[a].sortingOrder < layers_[b].sortingOrder;
    return layers_[a].sequence < layers_[b].sequence;
  });
  std::vector<uint32_t> rank(layers_.size());
  for (uint32_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
  std::stable_sort(
      canvasItems_.begin(), canvasItems_.end(),
      [&](const DrawItem& a, const DrawItem& b) { return rank[a.layer] < rank[b.layer]; });
  std::vector<CanvasLayer> sorted;
  sorted.reserve(layers_.size());
  for (uint32_t idx : order) sorted.push_back(layers_[idx]);
  for (DrawItem& item : canvasItems_) item.layer = rank[item.layer];
  for (CanvasLayer& l : sorted) l.itemCount = 0;
  for (uint32_t i = 0; i < canvasItems_.size(); ++i) {
    CanvasLayer& l = sorted[canvasItems_[i].layer];
    if (l.itemCount == 0) l.firstItem = i;
    ++l.itemCount;
  }
  layers_ = std::move(sorted);
  object_ = nullptr;
  layer_ = -1;
}

// Walks the tree once, carrying each object's world transform, its canvas transform and the
// canvas layer it draws into, so no object's transform is computed twice.
class DrawListBuilder {
 public:
  explicit DrawListBuilder(DrawList& list) : list_(list) {}

  void Visit(GameObject& o, const Affine2& parentWorld, float parentZ, const Affine2& parentCanvas,
             int32_t parentLayer, Vec2 rootDesign) {
    if (!o.activeSelf()) return;
    // The walk waits on memory more than on arithmetic (the painting in between has pushed
    // the scene out of the caches): what this object's visit will read next is asked for
    // now, its components and its children, so the misses overlap.
    for (const auto& comp : o.components()) __builtin_prefetch(comp.get());
    const size_t children = o.childCount();
    for (size_t i = 0; i < children; ++i) {
      const char* child = reinterpret_cast<const char*>(o.GetChild(i));
      for (size_t at = 0; at < sizeof(GameObject); at += 64) __builtin_prefetch(child + at);
    }
    const Affine2 local = LocalMatrix(o);
    const Affine2 world = parentWorld * local;
    const float z = parentZ + o.localPosition.z;
    // Canvas units mean something only inside a canvas; outside one, the next canvas down the
    // tree is a root canvas, which starts its own units.
    Affine2 canvasM;
    if (parentLayer >= 0) canvasM = parentCanvas * local;
    int32_t layer = parentLayer;
    // The first canvas among the components, as GetComponent<Canvas> finds it.
    Canvas* c = nullptr;
    for (auto& comp : o.components())
      if ((c = comp->AsCanvas())) break;
    if (c && c->enabled()) {
      if (parentLayer < 0) {
        canvasM = {};  // a root canvas is the origin of its UI
        rootDesign = c->designResolution;
      }
      CanvasLayer l;
      l.sortingOrder = c->sortingOrder;
      l.sequence = list_.sequence_++;
      l.designResolution = rootDesign;
      l.scaleFactor = CanvasScaleFactor(rootDesign);
      l.canvasObject = &o;
      layer = static_cast<int32_t>(list_.layers_.size());
      list_.layers_.push_back(l);
    }
    for (auto& comp : o.components()) {
      if (!comp->enabled()) continue;
      if (Renderer* r = comp->AsRenderer()) {
        list_.object_ = &o;
        list_.matrix_ = world;
        list_.z_ = z;
        list_.layer_ = layer;
        r->CollectDraw(list_);
      } else if (UIGraphic* g = layer >= 0 ? comp->AsUIGraphic() : nullptr) {
        list_.object_ = &o;
        list_.matrix_ = canvasM;
        list_.z_ = z;
        list_.layer_ = layer;
        g->CollectDraw(list_);
      }
    }
    for (size_t i = 0; i < children; ++i) Visit(*o.GetChild(i), world, z, canvasM, layer, rootDesign);
  }

  void Finish() { list_.Finish(); }

 private:
  DrawList& list_;
};

namespace {
std::map<int32_t, DebugDrawHook>& Hooks() {
  static std::map<int32_t, DebugDrawHook> hooks;
  return hooks;
}
int32_t g_nextHook = 1;
}  // namespace

int32_t AddDebugDrawHook(DebugDrawHook hook) {
  const int32_t id = g_nextHook++;
  Hooks().emplace(id, std::move(hook));
  return id;
}

void RemoveDebugDrawHook(int32_t id) {
  Hooks().erase(id);
}

void BuildDrawList(World& world, DrawList& out, const DrawListOptions& options) {
  out.figuresBefore_.swap(out.figuresDrawn_);
  out.Clear();
  // The figures of the last walk whose poses wait go to the helper, in the order drawn.
  out.posesAhead_.clear();
  for (const Handle<SkeletonAnimation>& figure : out.figuresBefore_)
    if (SkeletonAnimation* f = figure.Get())
      if (Skeleton* rig = f->PoseWaiting()) out.posesAhead_.push_back(rig);
  {
    struct PoseAheadScope {
      explicit PoseAheadScope(std::span<Skeleton* const> waiting) {
        SkeletonPoseAhead::Begin(waiting);
      }
      ~PoseAheadScope() { SkeletonPoseAhead::End(); }
    } poseAhead(out.posesAhead_);
    DrawListBuilder builder(out);
    for (GameObject* root : world.Roots()) builder.Visit(*root, {}, 0, {}, -1, {1280, 720});
  }
  out.Finish();
  if (options.debugShapes) {
    // Copied so a hook may remove itself while running.
    const auto hooks = Hooks();
    for (auto& [id, hook] : hooks) hook(world, out);
  }
}

void BuildDrawList(std::span<const std::unique_ptr<GameObject>> roots, DrawList& out) {
  out.Clear();
  DrawListBuilder builder(out);
  for (const auto& root : roots)
    if (root) builder.Visit(*root, {}, 0, {}, -1, {1280, 720});
  builder.Finish();
}

DrawList BuildDrawList(World& world, const DrawListOptions& options) {
  DrawList list;
  BuildDrawList(world, list, options);
  return list;
}

}  // namespace engine
