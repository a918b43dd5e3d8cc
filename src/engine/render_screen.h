#pragma once
// The screen that cameras, canvases and pointer input agree on: design pixels with the
// origin at the bottom-left corner and y up, 1280 x 720 unless the game changes it (an
// orientation switch swaps it). Backends fit this screen into their real output, keeping
// its aspect with letterbox bars, so game code never sees window pixels.
#include "engine/math.h"

namespace engine {

class Screen {
 public:
  static constexpr Vec2 kDefaultSize{1280, 720};

  static float width() { return size_.x; }
  static float height() { return size_.y; }
  static Vec2 size() { return size_; }
  // Sizes below one pixel are refused (kept as they were): every mapping divides by them.
  static void SetSize(Vec2 designPixels);
  static void Reset() { size_ = kDefaultSize; }

 private:
  static inline Vec2 size_ = kDefaultSize;
};

// Where the design screen lands inside an output of `outputSize` pixels: the largest
// centred rectangle of the design aspect. `scale` is output pixels per design pixel.
struct Letterbox {
  float x = 0, y = 0, w = 0, h = 0;  // output pixels, y down from the top
  float scale = 1;

  static Letterbox Fit(Vec2 designSize, Vec2 outputSize);
  // A design-screen point (y up) to output pixels (y down), and back.
  Vec2 ToOutput(Vec2 screen, Vec2 designSize) const;
  Vec2 ToScreen(Vec2 output, Vec2 designSize) const;
};

}  // namespace engine
