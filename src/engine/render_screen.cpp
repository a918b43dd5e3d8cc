/*
 * Holds the design size and maps points between it and the output.
 */
#include "engine/render_screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(Vec2 designPixels) {
  // The negated tests refuse NaN too.
  if (!(designPixels.x >= 1) || !(designPixels.y >= 1)) return;
  size_ = designPixels;
}

Letterbox Letterbox::Fit(Vec2 designSize, Vec2 outputSize) {
  Letterbox box;
  if (designSize.x <= 0 || designSize.y <= 0 || outputSize.x <= 0 || outputSize.y <= 0) return box;
  // The tighter axis decides: 1280 x 720 in 1000 x 1000 gives scale 0.78125, a 1000 x 562.5 box
  // and y = 218.75.
  box.scale = std::min(outputSize.x / designSize.x, outputSize.y / designSize.y);
  box.w = designSize.x * box.scale;
  box.h = designSize.y * box.scale;
  box.x = (outputSize.x - box.w) * 0.5f;
  box.y = (outputSize.y - box.h) * 0.5f;
  return box;
}

Vec2 Letterbox::ToOutput(Vec2 screen, Vec2 designSize) const {
  // Subtracting from the design height flips y.
  return {x + screen.x * scale, y + (designSize.y - screen.y) * scale};
}

Vec2 Letterbox::ToScreen(Vec2 output, Vec2 designSize) const {
  if (scale <= 0) return {};
  return {(output.x - x) / scale, designSize.y - (output.y - y) / scale};
}

}  // namespace engine
