/*
 * Places UI in canvas units around the screen centre and maps them to screen pixels. Scale comes
 * from the design resolution of the outermost enabled canvas, so nested canvases share one
 * coordinate space. FindCanvas and CanvasSpaceMatrix walk up the parents to find an object's
 * canvas and its transform within that space.
 */
#include "engine/canvas.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/render_geometry.h"
#include "engine/render_screen.h"

namespace engine {

float CanvasScaleFactor(Vec2 designResolution) {
  if (designResolution.x <= 0 || designResolution.y <= 0) return 1;
  // A 1280 x 720 design on a 1920 x 1440 screen gets min(1.5, 2) = 1.5, so the whole design fits.
  return std::min(Screen::width() / designResolution.x, Screen::height() / designResolution.y);
}

Canvas* Canvas::rootCanvas() const {
  // Starts from this canvas even if it is disabled; the loop does not stop at the first match, so
  // the topmost enabled one wins.
  const Canvas* root = this;
  for (const GameObject* o = gameObject() ? gameObject()->parent() : nullptr; o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() const {
  return CanvasScaleFactor(rootCanvas()->designResolution);
}

Vec2 Canvas::CanvasToScreenPoint(Vec2 canvas) const {
  const float s = scaleFactor();
  return {Screen::width() * 0.5f + canvas.x * s, Screen::height() * 0.5f + canvas.y * s};
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screen) const {
  const float s = scaleFactor();
  return {(screen.x - Screen::width() * 0.5f) / s, (screen.y - Screen::height() * 0.5f) / s};
}

namespace {
// GetComponent<Canvas> without a dynamic_cast per component: UI hit tests walk up from every
// graphic to its canvas each frame.
Canvas* FirstCanvasOf(const GameObject& o) {
  const TypeInfo* canvas = &Canvas::StaticTypeInfo();
  for (auto& comp : o.components())
    for (const TypeInfo* t = &comp->GetTypeInfo(); t; t = t->base())
      if (t == canvas) return static_cast<Canvas*>(comp.get());
  return nullptr;
}
}  // namespace

Canvas* FindCanvas(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (Canvas* c = FirstCanvasOf(*o); c && c->enabled()) return c;
  return nullptr;
}

Affine2 CanvasSpaceMatrix(const GameObject& object) {
  const Canvas* canvas = FindCanvas(object);
  const GameObject* rootObject = canvas ? canvas->rootCanvas()->gameObject() : nullptr;
  Affine2 m;
  for (const GameObject* o = &object; o && o != rootObject; o = o->parent())
    m = LocalMatrix(*o) * m;
  return m;
}

}  // namespace engine
