#pragma once
// UIContentScaler: the design resolution of the kit. The root is sized so that the design
// resolution fits the screen (the smaller ratio wins, as the engine's canvases do), and the
// rest of the screen extends the root. The game's orientation switch changes the design
// resolution through it.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace ui {

class UIContentScaler : public engine::Component {
  BW_COMPONENT(UIContentScaler, ::engine::Component)
 public:
  int32_t designResolutionX = 1280;
  int32_t designResolutionY = 720;

  template <class B>
  static void Describe(B& b) {
    b.Field("designResolutionX", &UIContentScaler::designResolutionX);
    b.Field("designResolutionY", &UIContentScaler::designResolutionY);
    b.Property("scaleFactor", [](const UIContentScaler& s) { return s.scaleFactor(); });
  }

  // The live scaler (the first one awake), or nullptr.
  static UIContentScaler* instance();
  void SetDesignResolution(int32_t w, int32_t h);
  // Canvas units per design pixel of the screen.
  float scaleFactor() const;
  // The root's size for the current screen.
  engine::Vec2 RootSize() const;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace ui
