/*
 * Converts points between world and screen for an orthographic view and keeps track of the enabled
 * cameras. Conversions go through a CameraView, a snapshot View() builds afresh on each call from
 * the object's position, the view height and the screen size. OnEnable and OnDisable maintain one
 * shared list of raw pointers, which main() searches.
 */
#include "engine/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/game_object.h"

namespace engine {

Vec2 CameraView::WorldToScreen(Vec2 world) const {
  const float ppu = PixelsPerUnit();
  return {(world.x - position.x) * ppu + screenSize.x * 0.5f,
          (world.y - position.y) * ppu + screenSize.y * 0.5f};
}

Vec2 CameraView::ScreenToWorld(Vec2 screen) const {
  const float ppu = PixelsPerUnit();
  return {(screen.x - screenSize.x * 0.5f) / ppu + position.x,
          (screen.y - screenSize.y * 0.5f) / ppu + position.y};
}

Rect CameraView::WorldRect() const {
  const float ppu = PixelsPerUnit();
  const float w = screenSize.x / ppu, h = screenSize.y / ppu;
  return {position.x - w / 2, position.y - h / 2, w, h};
}

// Erases the pointer here as well, so the list keeps none to a dead camera even if OnDisable did
// not run; erasing an absent entry does nothing.
Camera::~Camera() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Camera*>& Camera::Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

void Camera::OnEnable() {
  auto& list = Enabled();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Enabled()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject()->tag == "MainCamera") return c;
    // An untagged camera is only remembered, since a tagged one may still follow in the list.
    if (!first) first = c;
  }
  return first;
}

float Camera::viewHalfHeight() const {
  constexpr float kDegToRad = std::numbers::pi_v<float> / 360.0f;  // half the angle, in radians
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  // At 60 degrees the ratio is 1; at 90 it is 1 / 0.577, so a size of 5 shows about 8.66 units.
  // The clamp keeps the tangent positive and finite.
  return orthographicSize * std::tan(fov * kDegToRad) / std::tan(kReferenceFieldOfView * kDegToRad);
}

CameraView Camera::View() const {
  CameraView v;
  v.position = gameObject() ? gameObject()->position().xy() : Vec2{};
  v.halfHeight = viewHalfHeight();
  v.backgroundColor = backgroundColor;
  v.screenSize = Screen::size();
  return v;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec2 s = View().WorldToScreen(world.xy());
  const float camZ = gameObject() ? gameObject()->position().z : 0;
  return {s.x, s.y, world.z - camZ};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec2 w = View().ScreenToWorld(screen.xy());
  const float camZ = gameObject() ? gameObject()->position().z : 0;
  return {w.x, w.y, camZ + screen.z};
}

}  // namespace engine
