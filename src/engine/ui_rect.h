#pragma once
// The rectangle of a UI element: its size in canvas units around a pivot at the object's
// position. It is what images stretch their sprite over, what texts wrap in, and what the
// pointer hits. An element without one is 100 x 100 around its position.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace engine {

class UIRect : public Component {
  BW_COMPONENT(UIRect, ::engine::Component)
 public:
  static constexpr Vec2 kDefaultSize{100, 100};

  Vec2 size = kDefaultSize;
  Vec2 pivot{0.5f, 0.5f};  // fraction of the size; [0.5, 0.5] is the centre

  template <class B>
  static void Describe(B& b) {
    b.Field("size", &UIRect::size);
    b.Field("pivot", &UIRect::pivot);
    b.Method("ContainsScreenPoint", &UIRect::ContainsScreenPoint);
  }

  // Local rectangle (x, y is the bottom-left corner).
  Rect rect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
  // The rectangle in canvas units, as the axis-aligned box around its transformed corners.
  Rect canvasRect() const;
  // Whether a screen point (design pixels) falls inside the transformed rectangle.
  bool ContainsScreenPoint(Vec2 screen) const;

  // The local rectangle of any object: its UIRect's, or the default.
  static Rect RectOf(const GameObject& object);
};

// Whether a screen point falls inside an object's UI rectangle (canvas mapping included).
bool UiRectContainsScreenPoint(const GameObject& object, Vec2 screen);

}  // namespace engine
