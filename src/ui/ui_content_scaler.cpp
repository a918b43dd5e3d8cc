/*
 * Keeps the first awake scaler as the shared instance and derives the root's size from the screen
 * and the design resolution.
 */
#include "ui/ui_content_scaler.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/render_screen.h"

namespace ui {
namespace {
engine::Handle<UIContentScaler>& Current() {
  static engine::Handle<UIContentScaler> h;
  return h;
}
}  // namespace

UIContentScaler* UIContentScaler::instance() {
  return Current().Get();
}

void UIContentScaler::Awake() {
  if (!Current().Get()) Current() = this;
}

void UIContentScaler::OnDestroy() {
  // Only the registered scaler clears the handle; destroying another one leaves the instance in
  // place.
  if (Current().Get() == this) Current().Reset();
}

void UIContentScaler::SetDesignResolution(int32_t w, int32_t h) {
  // At least 1, so the scale computation never gets a zero or negative size from here.
  designResolutionX = std::max(1, w);
  designResolutionY = std::max(1, h);
}

float UIContentScaler::scaleFactor() const {
  return engine::CanvasScaleFactor(
      {static_cast<float>(designResolutionX), static_cast<float>(designResolutionY)});
}

engine::Vec2 UIContentScaler::RootSize() const {
  const float k = scaleFactor();
  return {engine::Screen::width() / k, engine::Screen::height() / k};
}

}  // namespace ui
