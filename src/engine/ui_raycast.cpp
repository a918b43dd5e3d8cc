#include "engine/ui_raycast.h"

#include <algorithm>
#include <vector>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect.h"
#include "engine/render_geometry.h"
#include "engine/world.h"

namespace engine {
namespace {

struct Layer {
  int32_t sortingOrder;
  uint32_t sequence;
  Canvas* canvas;
  std::vector<std::pair<GameObject*, UIGraphic*>> targets;  // tree order
};

// The layers found by a walk of the scene (RaycastUiByWalk).
struct RaycastLayers {
  std::vector<Layer> layers;
  size_t used = 0;
  Layer& Add(int32_t sortingOrder, uint32_t sequence, Canvas* canvas) {
    if (used == layers.size()) layers.emplace_back();
    Layer& l = layers[used++];
    l.sortingOrder = sortingOrder;
    l.sequence = sequence;
    l.canvas = canvas;
    l.targets.clear();
    return l;
  }
};

// The object's first Canvas, as GetComponent<Canvas> finds it, asked of each component with
// one virtual call instead of a dynamic_cast (or a walk of its type description): the
// pointer is tested against every object of the scene each frame.
Canvas* RaycastCanvasOf(const GameObject& o) {
  for (auto& comp : o.components())
    if (Canvas* c = comp->AsCanvas()) return c;
  return nullptr;
}

void Collect(GameObject& o, int32_t layer, RaycastLayers& layers, uint32_t& sequence,
             const GameObject* ignore) {
  if (!o.activeSelf() || &o == ignore) return;
  if (Canvas* c = RaycastCanvasOf(o); c && c->enabled()) {
    layers.Add(c->sortingOrder, sequence++, c);
    layer = static_cast<int32_t>(layers.used) - 1;
  }
  if (layer >= 0) {
    for (auto& comp : o.components()) {
      UIGraphic* g = comp->AsUIGraphic();
      if (g && g->enabled() && g->raycastTarget) {
        layers.layers[static_cast<size_t>(layer)].targets.emplace_back(&o, g);
        break;
      }
    }
  }
  for (size_t i = 0; i < o.childCount(); ++i)
    Collect(*o.GetChild(i), layer, layers, sequence, ignore);
}

// The object's UIRect, as GetComponent<UIRect> finds it, from the type descriptions.
const UIRect* RaycastRectOf(const GameObject& o) {
  const TypeInfo* rect = &UIRect::StaticTypeInfo();
  for (auto& comp : o.components())
    for (const TypeInfo* t = &comp->GetTypeInfo(); t; t = t->base())
      if (t == rect) return static_cast<const UIRect*>(comp.get());
  return nullptr;
}

// What UiRectContainsScreenPoint computes for a graphic of the layer, with the layer's canvas
// (the graphic's nearest enabled one), its root object and the point in canvas units found
// once for the layer instead of once for every graphic, by the same arithmetic.
struct LayerHitTest {
  const GameObject* rootObject = nullptr;
  Vec2 canvasPoint;
  bool ready = false;

  // rect: the object's UIRect (nullptr: it has none, the default rectangle).
  bool Hit(const Canvas& canvas, const GameObject& object, const UIRect* rect, Vec2 screen) {
    if (!ready) {
      rootObject = canvas.rootCanvas()->gameObject();
      canvasPoint = canvas.ScreenToCanvasPoint(screen);
      ready = true;
    }
    Affine2 m;
    for (const GameObject* o = &object; o && o != rootObject; o = o->parent())
      m = LocalMatrix(*o) * m;
    if (m.Determinant() == 0) return false;  // scaled to nothing: nothing to hit
    const Vec2 local = m.Inverse().Apply(canvasPoint);
    if (rect) return rect->rect().Contains(local);
    return UIRect::RectOf(object).Contains(local);
  }
};

// The pointer's UI targets kept between picks. A pick used to walk every object of the scene
// and read every component for a canvas and a graphic; what that walk finds depends only on
// the trees' structure (GameObject::subtreeStamp), so it is kept per root and found again only
// for the roots whose trees changed. What the walk read besides structure is read at each pick
// as it was: whether a graphic is enabled and a raycast target, the canvases' sortingOrder,
// and of course every transform and rectangle.
struct RaycastTarget {
  GameObject* object;
  const UIRect* rect;       // its UIRect, or nullptr
  uint32_t firstGraphic;    // its graphics (components answering AsUIGraphic), in order,
  uint32_t graphicCount;    // in the layer's graphics
};

struct RaycastLayerPart {
  Canvas* canvas = nullptr;
  std::vector<RaycastTarget> targets;  // tree order
  std::vector<UIGraphic*> graphics;
};

struct RaycastRootPart {
  int64_t rootId = 0;  // the root's instance id (never reused, unlike its address)
  uint64_t stamp = 0;  // its subtreeStamp when found
  std::vector<RaycastLayerPart> layers;  // in tree order of their canvases
};

struct RaycastCache {
  const World* world = nullptr;
  uint64_t version = 0;  // GameObject::StructureVersion() it was made at
  std::vector<RaycastRootPart> roots;
  std::vector<const RaycastLayerPart*> layers;  // every layer in tree order (its sequence)
  std::vector<std::pair<int32_t, uint32_t>> order;  // (sortingOrder, sequence), pick order
};

void CollectRaycastPart(GameObject& o, int32_t layer, std::vector<RaycastLayerPart>& layers) {
  if (!o.activeSelf()) return;
  if (Canvas* c = RaycastCanvasOf(o); c && c->enabled()) {
    layers.emplace_back().canvas = c;
    layer = static_cast<int32_t>(layers.size()) - 1;
  }
  if (layer >= 0) {
    RaycastLayerPart& part = layers[static_cast<size_t>(layer)];
    const auto first = static_cast<uint32_t>(part.graphics.size());
    for (auto& comp : o.components())
      if (UIGraphic* g = comp->AsUIGraphic()) part.graphics.push_back(g);
    const auto count = static_cast<uint32_t>(part.graphics.size()) - first;
    if (count > 0) part.targets.push_back({&o, RaycastRectOf(o), first, count});
  }
  for (size_t i = 0; i < o.childCount(); ++i) CollectRaycastPart(*o.GetChild(i), layer, layers);
}

void RefreshRaycastCache(RaycastCache& cache, World& world) {
  const uint64_t version = GameObject::StructureVersion();
  if (cache.world == &world && cache.version == version) return;
  // Roots keep their order among themselves (new ones are appended, gone ones removed), so
  // the parts of roots whose trees did not change are found in one pass.
  std::vector<RaycastRootPart> kept = std::move(cache.roots);
  if (cache.world != &world) kept.clear();
  cache.roots.clear();
  size_t cursor = 0;
  for (GameObject* root : world.Roots()) {
    const int64_t id = root->GetInstanceID();
    size_t found = kept.size();
    for (size_t i = cursor; i < kept.size(); ++i)
      if (kept[i].rootId == id) {
        found = i;
        break;
      }
    RaycastRootPart part;
    if (found < kept.size()) cursor = found + 1;
    if (found < kept.size() && kept[found].stamp == root->subtreeStamp()) {
      part = std::move(kept[found]);
    } else {
      part.rootId = id;
      part.stamp = root->subtreeStamp();
      CollectRaycastPart(*root, -1, part.layers);
    }
    cache.roots.push_back(std::move(part));
  }
  cache.layers.clear();
  for (const RaycastRootPart& r : cache.roots)
    for (const RaycastLayerPart& l : r.layers) cache.layers.push_back(&l);
  cache.world = &world;
  cache.version = version;
}

bool RaycastIsWithin(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

GameObject* RaycastKept(RaycastCache& cache, World& world, Vec2 screen, const GameObject* ignore) {
  RefreshRaycastCache(cache, world);
  // Canvases drawn last are asked first; the order is read afresh (sortingOrder is a field).
  cache.order.clear();
  for (size_t i = 0; i < cache.layers.size(); ++i)
    cache.order.emplace_back(cache.layers[i]->canvas->sortingOrder, static_cast<uint32_t>(i));
  std::sort(cache.order.begin(), cache.order.end(),
            [](const auto& a, const auto& b) { return a > b; });
  for (const auto& [sortingOrder, sequence] : cache.order) {
    const RaycastLayerPart& l = *cache.layers[sequence];
    LayerHitTest test;
    for (auto it = l.targets.rbegin(); it != l.targets.rend(); ++it) {
      // What is dragged, and everything below it, is not there for the pick.
      if (ignore && RaycastIsWithin(it->object, ignore)) continue;
      UIGraphic* graphic = nullptr;
      for (uint32_t g = 0; g < it->graphicCount; ++g) {
        UIGraphic* candidate = l.graphics[it->firstGraphic + g];
        if (candidate->enabled() && candidate->raycastTarget) {
          graphic = candidate;
          break;
        }
      }
      if (!graphic) continue;
      const bool inside = graphic->HitIsItsRect() ? test.Hit(*l.canvas, *it->object, it->rect, screen)
                                                  : graphic->RaycastHit(screen);
      if (inside) return it->object;
    }
  }
  return nullptr;
}

}  // namespace

bool UIGraphic::RaycastHit(Vec2 screen) const {
  return UiRectContainsScreenPoint(*gameObject(), screen);
}

GameObject* RaycastUi(World& world, Vec2 screen, const GameObject* ignore) {
  // Picks do not nest (no hit test picks), but a nested one walks the scene itself.
  thread_local RaycastCache cache;
  thread_local bool busy = false;
  if (busy) return RaycastUiByWalk(world, screen, ignore);
  busy = true;
  GameObject* hit = RaycastKept(cache, world, screen, ignore);
  busy = false;
  return hit;
}

GameObject* RaycastUiByWalk(World& world, Vec2 screen, const GameObject* ignore) {
  RaycastLayers layers;
  uint32_t sequence = 0;
  for (GameObject* root : world.Roots()) Collect(*root, -1, layers, sequence, ignore);
  std::vector<const Layer*> order;
  order.reserve(layers.used);
  for (size_t i = 0; i < layers.used; ++i) order.push_back(&layers.layers[i]);
  std::sort(order.begin(), order.end(), [](const Layer* a, const Layer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
    return a->sequence > b->sequence;
  });
  GameObject* hit = nullptr;
  for (const Layer* l : order) {
    LayerHitTest test;
    for (auto it = l->targets.rbegin(); it != l->targets.rend() && !hit; ++it) {
      const bool inside = it->second->HitIsItsRect()
                              ? test.Hit(*l->canvas, *it->first, RaycastRectOf(*it->first), screen)
                              : it->second->RaycastHit(screen);
      if (inside) hit = it->first;
    }
    if (hit) break;
  }
  return hit;
}

}  // namespace engine
