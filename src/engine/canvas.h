#pragma once
// The root of a screen-space UI: everything below a canvas is laid out in design pixels with
// the origin at the screen centre and y up, and drawn over the world. The canvas scales its
// design resolution to fit the screen, keeping its aspect (the smaller ratio wins), so UI
// authored for 1280 x 720 keeps its proportions on any screen.
//
// Canvases draw in order of sortingOrder (then tree order). A canvas nested in another keeps
// the outer canvas's coordinates and scale, and draws as its own layer by its own order.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/render_types.h"

namespace engine {

class Canvas : public Component {
  BW_COMPONENT(Canvas, ::engine::Component)
 public:
  Vec2 designResolution{1280, 720};
  int32_t sortingOrder = 0;

  Canvas* AsCanvas() override { return this; }

  template <class B>
  static void Describe(B& b) {
    b.Field("designResolution", &Canvas::designResolution);
    b.Field("sortingOrder", &Canvas::sortingOrder);
    b.Property("scaleFactor", [](const Canvas& c) { return c.scaleFactor(); });
  }

  // The outermost canvas above (or at) this one: it decides coordinates and scale.
  Canvas* rootCanvas() const;
  bool isRootCanvas() const { return rootCanvas() == this; }
  // Screen design pixels per canvas unit.
  float scaleFactor() const;
  // Canvas units (origin centre) to screen design pixels (origin bottom-left), and back.
  Vec2 CanvasToScreenPoint(Vec2 canvas) const;
  Vec2 ScreenToCanvasPoint(Vec2 screen) const;
};

// The scale of a canvas of this design resolution on the current screen.
float CanvasScaleFactor(Vec2 designResolution);

// The canvas an object's UI belongs to: the nearest Canvas on it or above it that is
// enabled, or nullptr.
Canvas* FindCanvas(const GameObject& object);

// From an object's local space to its root canvas's space (the root canvas object's own
// transform is the origin and does not count). For an object under no canvas this is its
// world transform.
Affine2 CanvasSpaceMatrix(const GameObject& object);

}  // namespace engine
