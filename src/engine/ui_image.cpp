#include "engine/ui_image.h"

#include <cmath>
#include <numbers>

#include "engine/draw_list.h"
#include "engine/sprite.h"
#include "engine/ui_rect.h"

namespace engine {
namespace {

// The sprite's box stretched over the rectangle.
Affine2 FitSprite(const Sprite& s, Rect r) {
  const Rect box = s.bounds();
  return Affine2::Translate({r.x, r.y}) * Affine2::Scale({r.w / box.w, r.h / box.h}) *
         Affine2::Translate({-box.x, -box.y});
}

}  // namespace

void ApplyFill(std::span<const Vertex> in, Rect rect, FillMethod method, int32_t origin,
               bool clockwise, float amount, TriangleList& out) {
  amount = Clamp01(amount);
  if (amount >= 1) {
    out.insert(out.end(), in.begin(), in.end());
    return;
  }
  if (amount <= 0) return;
  switch (method) {
    case FillMethod::Horizontal: {
      if (origin == 1)  // from the right: keep x >= right - amount * w
        ClipTriangles(in, 1, 0, -(rect.x + rect.w * (1 - amount)), out);
      else
        ClipTriangles(in, -1, 0, rect.x + rect.w * amount, out);
      return;
    }
    case FillMethod::Vertical: {
      if (origin == 1)
        ClipTriangles(in, 0, 1, -(rect.y + rect.h * (1 - amount)), out);
      else
        ClipTriangles(in, 0, -1, rect.y + rect.h * amount, out);
      return;
    }
    case FillMethod::Radial360: {
      // Angles are measured in the rectangle's normalised square, so the wipe reaches the
      // corners at the same fractions whatever the rectangle's aspect.
      constexpr float kPi = std::numbers::pi_v<float>;
      const float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};
      const float a0 = startAngles[((origin % 4) + 4) % 4];
      const float sweep = amount * 2 * kPi;
      // The kept sector, counter-clockwise from `from` to `from + sweep`.
      const float from = clockwise ? a0 - sweep : a0;
      const float cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
      const float sx = rect.w > 0 ? 1 / rect.w : 0, sy = rect.h > 0 ? 1 / rect.h : 0;
      // Keeps the side counter-clockwise of direction `angle` (cross(d, q) >= 0), written as a
      // plane in local coordinates; `flip` keeps the clockwise side instead.
      auto clipByRay = [&](std::span<const Vertex> src, float angle, bool flip, TriangleList& dst) {
        const float dx = std::cos(angle), dy = std::sin(angle);
        float a = -dy * sx, b = dx * sy, c = dy * sx * cx - dx * sy * cy;
        if (flip) a = -a, b = -b, c = -c;
        ClipTriangles(src, a, b, c, dst);
      };
      // Sectors up to half a turn are the meeting of two half-planes; larger ones are split.
      auto sector = [&](float start, float length) {
        TriangleList half;
        clipByRay(in, start, false, half);
        clipByRay(half, start + length, true, out);
      };
      if (sweep <= kPi) {
        sector(from, sweep);
      } else {
        sector(from, kPi);
        sector(from + kPi, sweep - kPi);
      }
      return;
    }
  }
}

void Image::BuildGeometry(TriangleList& out) const {
  const Rect r = UIRect::RectOf(*gameObject());
  TriangleList full;
  const Sprite* s = Sprite::TryLoad(sprite);
  if (s) {
    full = s->triangles;
    TransformVertices(full, FitSprite(*s, r), color);
  } else if (sprite.empty()) {
    const Vertex v[4] = {{{r.x, r.y}, color},
                         {{r.x + r.w, r.y}, color},
                         {{r.x + r.w, r.y + r.h}, color},
                         {{r.x, r.y + r.h}, color}};
    full = {v[0], v[1], v[2], v[0], v[2], v[3]};
  }
  ApplyFill(full, r, fillMethod, fillOrigin, fillClockwise, fillAmount, out);
}

void Image::CollectDraw(DrawList& list) {
  if (color.a <= 0) return;
  // A whole sprite stretched over the rectangle goes as one sprite item; a partly filled
  // one needs its clipped triangles.
  if (const Sprite* s = Sprite::TryLoad(sprite); s && Clamp01(fillAmount) >= 1) {
    list.AddCanvasSprite(*s, list.objectMatrix() * FitSprite(*s, UIRect::RectOf(*gameObject())),
                         color);
    return;
  }
  TriangleList tris;
  BuildGeometry(tris);
  list.AddCanvasMesh(tris, list.objectMatrix());
}

}  // namespace engine
