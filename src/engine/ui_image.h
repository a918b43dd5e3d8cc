#pragma once
// A UI picture: a sprite stretched over the element's rectangle (a plain rectangle of
// `color` without one), optionally filled only in part, as progress bars and cool-down
// wipes are.
#include <string>

#include "engine/reflect.h"
#include "engine/render_geometry.h"
#include "engine/ui_graphic.h"

namespace engine {

// How a partial fill grows. fillOrigin picks the side it starts from:
// Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right,
// 2 top, 3 left (the wipe starts pointing that way from the centre).
enum class FillMethod { Horizontal, Vertical, Radial360 };

}  // namespace engine

BW_ENUM_NAMES(engine::FillMethod, {engine::FillMethod::Horizontal, "Horizontal"},
              {engine::FillMethod::Vertical, "Vertical"},
              {engine::FillMethod::Radial360, "Radial360"});

namespace engine {

class Image : public UIGraphic {
  BW_COMPONENT(Image, UIGraphic)
 public:
  std::string sprite;
  float fillAmount = 1;  // 0..1; values outside are clamped when drawn
  FillMethod fillMethod = FillMethod::Horizontal;
  int32_t fillOrigin = 0;
  bool fillClockwise = true;  // Radial360 only

  template <class B>
  static void Describe(B& b) {
    UIGraphic::Describe(b);
    b.Field("sprite", &Image::sprite);
    b.Field("fillAmount", &Image::fillAmount);
    b.Field("fillMethod", &Image::fillMethod);
    b.Field("fillOrigin", &Image::fillOrigin);
    b.Field("fillClockwise", &Image::fillClockwise);
  }

  // The triangles in the object's local space (canvas units), colour applied, fill cut.
  void BuildGeometry(TriangleList& out) const;
  void CollectDraw(DrawList& list) override;
};

// Cuts triangles lying in `rect` down to the filled part.
void ApplyFill(std::span<const Vertex> in, Rect rect, FillMethod method, int32_t origin,
               bool clockwise, float amount, TriangleList& out);

}  // namespace engine
