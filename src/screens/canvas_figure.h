#pragma once
// CanvasFigure: shows the skeletal figure of its object inside a canvas, as the settings
// switches' characters. The object's SkeletonAnimation plays the figure (SetAnimationName,
// GetAnimationLength work on it as anywhere) but is left disabled, so it does not also draw
// in the world; this component steps it every frame and draws its slots as canvas sprites,
// one figure unit being one canvas unit times the object's scale.

#include "engine/reflect.h"
#include "engine/ui_graphic.h"

namespace engine {
class SkeletonAnimation;
}

namespace screens {

class CanvasFigure : public ::engine::UIGraphic {
  BW_COMPONENT(CanvasFigure, ::engine::UIGraphic)
 public:
  // Dialogs play while the battle or the menu is paused: the unscaled clock by default.
  bool unscaledTime = true;

  template <class B>
  static void Describe(B& b) {
    UIGraphic::Describe(b);
    b.Field("unscaledTime", &CanvasFigure::unscaledTime);
  }

  CanvasFigure() { raycastTarget = false; }

  void Update() override;
  void CollectDraw(engine::DrawList& list) override;

 private:
  engine::SkeletonAnimation* Figure() const;
};

}  // namespace screens
