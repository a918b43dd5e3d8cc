#pragma once
// The orthographic camera: it looks at the world from its object's position, showing
// `orthographicSize` world units from the centre to the top edge of the screen (the width
// follows the screen's aspect). Screen points are design pixels (see Screen).
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/render_screen.h"

namespace engine {

// What a camera sees, as a value: backends and screenshots keep this, never the component.
struct CameraView {
  Vec2 position;
  float halfHeight = 5;  // world units from the centre to the top edge
  Color backgroundColor{0.11f, 0.13f, 0.17f, 1};
  Vec2 screenSize = Screen::kDefaultSize;

  // Design pixels per world unit.
  float PixelsPerUnit() const { return halfHeight > 0 ? screenSize.y / (2 * halfHeight) : 1; }
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  // The visible world rectangle (x, y is its bottom-left corner).
  Rect WorldRect() const;
};

class Camera : public Component {
  BW_COMPONENT(Camera, ::engine::Component)
 public:
  // The field of view a camera starts with; orthographicSize is what it shows at this angle.
  static constexpr float kReferenceFieldOfView = 60;

  float orthographicSize = 5;
  Color backgroundColor{0.11f, 0.13f, 0.17f, 1};
  // Degrees. The camera stays orthographic: widening the angle shows more of the world, as a
  // perspective camera at a fixed distance would (the view height follows tan(angle / 2)),
  // so code that fits the view to tall screens by widening the angle works unchanged.
  float fieldOfView = kReferenceFieldOfView;

  template <class B>
  static void Describe(B& b) {
    b.Field("orthographicSize", &Camera::orthographicSize);
    b.Field("backgroundColor", &Camera::backgroundColor);
    b.Field("fieldOfView", &Camera::fieldOfView);
    b.Method("WorldToScreenPoint",
             static_cast<Vec3 (Camera::*)(Vec3) const>(&Camera::WorldToScreenPoint));
    b.Method("ScreenToWorldPoint",
             static_cast<Vec3 (Camera::*)(Vec3) const>(&Camera::ScreenToWorldPoint));
  }

  ~Camera() override;

  // The camera the game draws with: the first enabled camera on an active object tagged
  // "MainCamera", else the first enabled one; nullptr when there is none.
  static Camera* main();

  // World units from the centre to the top edge, after the field of view.
  float viewHalfHeight() const;
  CameraView View() const;

  // z passes through as the distance in front of the camera (world z minus camera z).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec2 WorldToScreenPoint(Vec2 world) const { return View().WorldToScreen(world); }
  Vec2 ScreenToWorldPoint(Vec2 screen) const { return View().ScreenToWorld(screen); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  static std::vector<Camera*>& Enabled();
};

}  // namespace engine
