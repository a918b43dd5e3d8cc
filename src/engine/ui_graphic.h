#pragma once
// The base of drawn UI elements (images, texts): a colour, whether the element catches the
// pointer, and its contribution to its canvas's layer of the draw list. Graphics outside any
// canvas are not drawn.
#include "engine/color_target.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace engine {

class DrawList;

class UIGraphic : public Component, public IColorTarget {
  BW_COMPONENT(UIGraphic, ::engine::Component)
 public:
  UIGraphic* AsUIGraphic() override { return this; }
  Color color;
  Color GetTint() const override { return color; }
  void SetTint(Color tint) override { color = tint; }
  // Whether this element takes pointer presses over its rectangle (and hides what is below).
  bool raycastTarget = true;

  template <class B>
  static void Describe(B& b) {
    b.Field("color", &UIGraphic::color);
    b.Field("raycastTarget", &UIGraphic::raycastTarget);
  }

  // Adds this frame's items to the current canvas layer; list.objectMatrix() maps the
  // object's local space to canvas units. Must not change the scene.
  virtual void CollectDraw(DrawList& list) = 0;
  // Whether a screen point (design pixels) hits this element: its UI rectangle by default.
  // Elements that draw a tree of their own (the UI kit's stage) answer for that tree.
  virtual bool RaycastHit(Vec2 screen) const;
  // True when RaycastHit is the UI rectangle test; the UI picker then makes that test itself
  // with what it already knows of the canvas (an element that overrides RaycastHit says false).
  virtual bool HitIsItsRect() const { return true; }
};

}  // namespace engine
