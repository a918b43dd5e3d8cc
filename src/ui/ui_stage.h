#pragma once
// UIStage: where the UI kit meets the engine. It sits on an object with a Canvas (sorted
// above the game's own UI), sizes the root to the screen through the content scaler, runs the
// root's clock every frame on unscaled time, draws the root into the canvas's layer of the
// draw list, and feeds the root with the engine's pointer and keyboard input.
//
// Pointer: the stage answers the engine's UI raycast only where a touchable kit object is,
// so the game below keeps its clicks elsewhere. A press starts onTouchBegin on the hit
// object (bubbling to its parents), a release onTouchEnd, and a release over the pressed
// object onClick (bubbling; buttons and lists act on it). Drags scroll the nearest scroll
// pane or move a slider's grip.
#include <memory>

#include "engine/reflect.h"
#include "engine/render_types.h"
#include "engine/ui_graphic.h"

namespace ui {

class GObject;
class GRoot;

class UIStage : public engine::UIGraphic {
  BW_COMPONENT(UIStage, ::engine::UIGraphic)
 public:
  template <class B>
  static void Describe(B& b) {
    engine::UIGraphic::Describe(b);
    b.Property("childCount", [](const UIStage& s) { return s.childCount(); });
  }

  static UIStage* instance();
  // The stage, created on first need on a persistent object "UIStage" of the current world
  // (a Canvas above the game's UI, the content scaler and the stage). nullptr without a world.
  static UIStage* Ensure();
  static constexpr int32_t kCanvasSortingOrder = 100;
  int32_t childCount() const;

  // Screen design pixels (origin bottom-left) to root units and back.
  engine::Vec2 ScreenToRoot(engine::Vec2 screen) const;
  engine::Vec2 RootToScreen(engine::Vec2 root) const;
  engine::Affine2 RootToCanvas() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void CollectDraw(engine::DrawList& list) override;
  bool RaycastHit(engine::Vec2 screen) const override;
  bool HitIsItsRect() const override { return false; }

  bool WantsPointer() const override { return true; }
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  // The same entry points in root coordinates (tests drive the kit without a screen).
  static void TouchBegin(GRoot& root, engine::Vec2 rootPoint);
  static void TouchMove(GRoot& root, engine::Vec2 rootPoint);
  static void TouchEnd(GRoot& root, engine::Vec2 rootPoint);
  // Scrolls the scroll pane under a root point by wheel steps (y up scrolls towards the top).
  static bool Wheel(GRoot& root, engine::Vec2 rootPoint, engine::Vec2 steps);

 private:
  int32_t keyListener_ = -1;
  int32_t wheelListener_ = -1;
};

// Registers the kit's engine components (UIStage, UIContentScaler, UIPanel).
void RegisterUiComponents();

}  // namespace ui
