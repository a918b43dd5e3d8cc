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

// The layers of the last pick, kept with their room: the pointer is picked every frame.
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

  bool Hit(const Layer& l, const GameObject& object, Vec2 screen) {
    if (!ready) {
      rootObject = l.canvas->rootCanvas()->gameObject();
      canvasPoint = l.canvas->ScreenToCanvasPoint(screen);
      ready = true;
    }
    Affine2 m;
    for (const GameObject* o = &object; o && o != rootObject; o = o->parent())
      m = LocalMatrix(*o) * m;
    if (m.Determinant() == 0) return false;  // scaled to nothing: nothing to hit
    const Vec2 local = m.Inverse().Apply(canvasPoint);
    if (const UIRect* r = RaycastRectOf(object)) return r->rect().Contains(local);
    return UIRect::RectOf(object).Contains(local);
  }
};

}  // namespace

bool UIGraphic::RaycastHit(Vec2 screen) const {
  return UiRectContainsScreenPoint(*gameObject(), screen);
}

GameObject* RaycastUi(World& world, Vec2 screen, const GameObject* ignore) {
  // Picks do not nest (no hit test picks), but a nested one would get storage of its own.
  thread_local RaycastLayers kept;
  thread_local bool busy = false;
  RaycastLayers fresh;
  RaycastLayers& layers = busy ? fresh : kept;
  const bool owner = !busy;
  busy = true;
  layers.used = 0;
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
      const bool inside = it->second->HitIsItsRect() ? test.Hit(*l, *it->first, screen)
                                                     : it->second->RaycastHit(screen);
      if (inside) hit = it->first;
    }
    if (hit) break;
  }
  if (owner) busy = false;
  return hit;
}

}  // namespace engine
