#include "engine/ui_raycast.h"

#include <algorithm>
#include <vector>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect.h"
#include "engine/world.h"

namespace engine {
namespace {

struct Layer {
  int32_t sortingOrder;
  uint32_t sequence;
  std::vector<std::pair<GameObject*, UIGraphic*>> targets;  // tree order
};

// The object's first Canvas, as GetComponent<Canvas> finds it, asked of each component with
// one virtual call instead of a dynamic_cast (or a walk of its type description): the
// pointer is tested against every object of the scene each frame.
Canvas* RaycastCanvasOf(const GameObject& o) {
  for (auto& comp : o.components())
    if (Canvas* c = comp->AsCanvas()) return c;
  return nullptr;
}

void Collect(GameObject& o, int32_t layer, std::vector<Layer>& layers, uint32_t& sequence,
             const GameObject* ignore) {
  if (!o.activeSelf() || &o == ignore) return;
  if (Canvas* c = RaycastCanvasOf(o); c && c->enabled()) {
    layers.push_back({c->sortingOrder, sequence++, {}});
    layer = static_cast<int32_t>(layers.size()) - 1;
  }
  if (layer >= 0) {
    for (auto& comp : o.components()) {
      UIGraphic* g = comp->AsUIGraphic();
      if (g && g->enabled() && g->raycastTarget) {
        layers[static_cast<size_t>(layer)].targets.emplace_back(&o, g);
        break;
      }
    }
  }
  for (size_t i = 0; i < o.childCount(); ++i)
    Collect(*o.GetChild(i), layer, layers, sequence, ignore);
}

}  // namespace

bool UIGraphic::RaycastHit(Vec2 screen) const {
  return UiRectContainsScreenPoint(*gameObject(), screen);
}

GameObject* RaycastUi(World& world, Vec2 screen, const GameObject* ignore) {
  std::vector<Layer> layers;
  uint32_t sequence = 0;
  for (GameObject* root : world.Roots()) Collect(*root, -1, layers, sequence, ignore);
  std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.sequence > b.sequence;
  });
  for (const Layer& l : layers)
    for (auto it = l.targets.rbegin(); it != l.targets.rend(); ++it)
      if (it->second->RaycastHit(screen)) return it->first;
  return nullptr;
}

}  // namespace engine
