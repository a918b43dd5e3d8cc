#pragma once
// The frame's draw list: everything visible, flattened into coloured triangles and text runs
// with their final positions and colours, in the order a backend paints them. Building it
// reads the scene and changes nothing, so any backend (or none) can consume it, and a
// screenshot can replay it later.
//
// Order: world items by sortingOrder ascending, then z descending (larger z is farther
// back), then tree order; then the debug overlay; then every canvas layer (by the canvas's
// sortingOrder, then tree order), each in tree order.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render_types.h"

namespace engine {

class Canvas;
class GameObject;
class Skeleton;
class SkeletonAnimation;
class Sprite;
class World;

// A line of text for a backend to lay out: it wraps at the box width (when the box has
// one) and sits centred vertically in the box. Canvas units.
struct TextRun {
  std::string text;  // UTF-8; '\n' breaks lines
  float fontSize = 24;
  Color color;
  TextAlignment alignment = TextAlignment::Center;
  bool bold = false;
  Vec2 position;  // the owning object's origin
  Rect box;       // x, y is the bottom-left corner
  // A font file for this run (the UI kit picks one per language); empty is the backend's
  // default face. A font that cannot be opened falls back to the default, logged once.
  std::string font;
  // Canvas-unit rectangle (x, y bottom-left) outside which nothing of the run is painted
  // (scrolled lists); ignored unless hasClip.
  Rect clip;
  bool hasClip = false;
};

// A whole loaded sprite drawn at a transform: kept as the sprite itself rather than its
// triangles, so a backend can paint it from a rasterised copy (one textured quad instead of
// hundreds of triangles a frame). `matrix` maps sprite units to world or canvas units.
struct SpriteDraw {
  std::shared_ptr<const Sprite> sprite;
  Affine2 matrix;
  Color tint;
};

struct DrawItem {
  enum class Kind : uint8_t { Triangles, Text, Sprite };
  Kind kind = Kind::Triangles;
  int32_t sortingOrder = 0;
  float z = 0;
  uint32_t sequence = 0;  // collection order, which is tree order
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  uint32_t textIndex = 0;  // Text: into the texts; Sprite: into the sprite draws
  uint32_t layer = 0;  // canvas items: index into canvases()
  Handle<GameObject> source;
};

struct CanvasLayer {
  int32_t sortingOrder = 0;
  uint32_t sequence = 0;
  // The root canvas's mapping: canvas units to screen design pixels, around the centre.
  Vec2 designResolution{1280, 720};
  float scaleFactor = 1;
  Handle<GameObject> canvasObject;
  uint32_t firstItem = 0;  // into canvasItems()
  uint32_t itemCount = 0;
};

// An outline for the debug overlay (collider shapes and the like), in world units.
struct DebugShape {
  std::vector<Vec2> points;
  bool closed = true;
  Color color{0.2f, 1, 0.3f, 1};

  static DebugShape Box(Vec2 center, Vec2 halfExtents, Color color, float rotationDegrees = 0);
  static DebugShape Circle(Vec2 center, float radius, Color color, int segments = 32);
  static DebugShape Segment(Vec2 from, Vec2 to, Color color);
};

struct DrawListOptions;

class DrawList {
 public:
  void Clear();

  // ---- while a renderer collects (valid only inside CollectDraw) ----
  GameObject* object() const { return object_; }
  // The collected object's local space to world units (world renderers) or to canvas units
  // (UI graphics).
  const Affine2& objectMatrix() const { return matrix_; }
  // The collected object's world z (its own and its parents' z added up).
  float objectZ() const { return z_; }
  bool inCanvas() const { return layer_ >= 0; }

  // World triangles (three vertices each) at a sort key.
  void AddWorldTriangles(int32_t sortingOrder, float z, std::span<const Vertex> worldVertices);
  // Local triangles transformed by `m` and tinted.
  void AddWorldMesh(int32_t sortingOrder, float z, std::span<const Vertex> local, const Affine2& m,
                    Color tint = {});
  // Canvas triangles and text for the canvas being collected; ignored outside a canvas.
  void AddCanvasTriangles(std::span<const Vertex> canvasVertices);
  void AddCanvasMesh(std::span<const Vertex> local, const Affine2& m, Color tint = {});
  // A loaded sprite (see Sprite::Load) as one item; a sprite that the sprite cache does not
  // own (parsed by hand) is added as its triangles instead.
  void AddWorldSprite(int32_t sortingOrder, float z, const Sprite& sprite, const Affine2& m,
                      Color tint = {});
  void AddCanvasSprite(const Sprite& sprite, const Affine2& m, Color tint = {});
  void AddText(TextRun run);
  // A figure drawn in this walk: the next walk of the world hands the poses that then wait
  // in these figures to SkeletonPoseAhead's helper.
  void NoteFigureDrawn(SkeletonAnimation& figure);
  void AddDebugShape(DebugShape shape) { debug_.push_back(std::move(shape)); }

  // ---- for backends, in paint order ----
  const std::vector<DrawItem>& worldItems() const { return world_; }
  const std::vector<CanvasLayer>& canvases() const { return layers_; }
  const std::vector<DrawItem>& canvasItems() const { return canvasItems_; }
  std::span<const DrawItem> ItemsOf(const CanvasLayer& layer) const {
    return std::span<const DrawItem>(canvasItems_).subspan(layer.firstItem, layer.itemCount);
  }
  // A triangle item's vertices (empty for text and sprite items).
  std::span<const Vertex> VerticesOf(const DrawItem& item) const {
    return std::span<const Vertex>(vertices_).subspan(item.firstVertex, item.vertexCount);
  }
  const SpriteDraw& SpriteOf(const DrawItem& item) const { return sprites_[item.textIndex]; }
  // Any item's triangles in its final space and colours: a sprite item's sprite transformed
  // and tinted, a triangle item's own vertices, nothing for text. Appends to `out`.
  void AppendTriangles(const DrawItem& item, std::vector<Vertex>& out) const;
  std::vector<Vertex> TrianglesOf(const DrawItem& item) const;
  const TextRun& TextOf(const DrawItem& item) const { return texts_[item.textIndex]; }
  const std::vector<DebugShape>& debugShapes() const { return debug_; }
  size_t vertexCount() const { return vertices_.size(); }
  size_t spriteCount() const { return sprites_.size(); }
  // Triangles the list stands for, sprite items counted by their sprite's triangles.
  size_t TriangleCount() const;

 private:
  friend class DrawListBuilder;
  friend void BuildDrawList(World& world, DrawList& out, const DrawListOptions& options);
  // An item at the next sequence number for the object being collected.
  DrawItem NewItem(DrawItem::Kind kind, int32_t sortingOrder, float z);
  // The same in the canvas being collected (layer_ must name one).
  DrawItem NewCanvasItem(DrawItem::Kind kind);
  uint32_t AppendVertices(std::span<const Vertex> v);
  // The sprite cache's owner of a loaded sprite, or null for one it does not own.
  std::shared_ptr<const Sprite> SharedSprite(const Sprite& sprite);
  void Finish();
  void SortWorldItems();

  std::vector<Vertex> vertices_;
  std::vector<TextRun> texts_;
  std::vector<SpriteDraw> sprites_;
  std::vector<DrawItem> world_;
  std::vector<DrawItem> canvasItems_;
  std::vector<CanvasLayer> layers_;
  std::vector<DebugShape> debug_;
  // This frame's owners of the sprites drawn, filed by sprite id: most sprites are drawn many
  // times a frame (every monster of a kind, every particle), and taking the owner from the
  // sprite itself (weak_from_this, lock) costs several atomic operations per item.
  static constexpr size_t kSpriteOwnerSlots = 512;
  std::vector<std::shared_ptr<const Sprite>> spriteOwners_;
  std::vector<uint32_t> spriteOwnersUsed_;  // the slots filed this frame
  // Finish's sort: runs of consecutive world items that share a sort key, and the sorted
  // items (both kept for their storage).
  struct SortRun {
    uint64_t key = 0;
    uint32_t first = 0;
    uint32_t count = 0;
  };
  std::vector<SortRun> runs_;
  std::vector<DrawItem> sorted_;
  // The figures drawn in this walk and in the last walk of a world, in the order drawn, and
  // the skeletons handed to the helper (kept for their storage).
  std::vector<Handle<SkeletonAnimation>> figuresDrawn_;
  std::vector<Handle<SkeletonAnimation>> figuresBefore_;
  std::vector<Skeleton*> posesAhead_;
  uint32_t sequence_ = 0;
  // The object being collected.
  GameObject* object_ = nullptr;
  Affine2 matrix_;
  float z_ = 0;
  int32_t layer_ = -1;
};

struct DrawListOptions {
  // Runs the debug hooks (collider outlines for the overlay).
  bool debugShapes = false;
};

// Walks the active objects of the world in tree order and collects every enabled renderer
// and UI graphic. `out` is cleared first and keeps its storage, so a list reused every frame
// stops allocating.
void BuildDrawList(World& world, DrawList& out, const DrawListOptions& options = {});
DrawList BuildDrawList(World& world, const DrawListOptions& options = {});
// The same walk over object trees that are not in a world (a scene built ahead of its load,
// see RenderAhead): what they would draw once activated. No debug shapes.
void BuildDrawList(std::span<const std::unique_ptr<GameObject>> roots, DrawList& out);

// Sources of debug shapes (the physics layer adds its collider outlines), run by
// BuildDrawList when options.debugShapes is set, in the order they were added.
using DebugDrawHook = std::function<void(World&, DrawList&)>;
int32_t AddDebugDrawHook(DebugDrawHook hook);
void RemoveDebugDrawHook(int32_t id);

}  // namespace engine
