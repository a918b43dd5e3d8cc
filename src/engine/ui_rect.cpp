/*
 * Maps UI rectangles between an object's local space and canvas units. Bounds go outward through
 * the object's canvas matrix, while a pointer test brings the screen point back through the
 * inverse, so a rotated element is tested against its real shape and not against its bounding box.
 */
#include "engine/ui_rect.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/render_geometry.h"

namespace engine {

Rect UIRect::RectOf(const GameObject& object) {
  if (const UIRect* r = object.GetComponent<UIRect>()) return r->rect();
  return {-kDefaultSize.x / 2, -kDefaultSize.y / 2, kDefaultSize.x, kDefaultSize.y};
}

Rect UIRect::canvasRect() const {
  const Affine2 m = CanvasSpaceMatrix(*gameObject());
  const Rect r = rect();
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool first = true;
  for (Vec2 corner : RectPoints(r)) {
    const Vec2 p = m.Apply(corner);
    // The first corner seeds the bounds; starting from the zeros above would stretch every box to
    // include the canvas origin.
    if (first) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      first = false;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

bool UIRect::ContainsScreenPoint(Vec2 screen) const {
  return UiRectContainsScreenPoint(*gameObject(), screen);
}

bool UiRectContainsScreenPoint(const GameObject& object, Vec2 screen) {
  const Canvas* canvas = FindCanvas(object);
  if (!canvas) return false;
  const Affine2 m = CanvasSpaceMatrix(object);
  if (m.Determinant() == 0) return false;  // scaled to nothing: nothing to hit
  const Vec2 local = m.Inverse().Apply(canvas->ScreenToCanvasPoint(screen));
  return UIRect::RectOf(object).Contains(local);
}

}  // namespace engine
