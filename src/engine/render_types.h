#pragma once
// Plain values shared by the render model and every backend: coloured vertices and the 2D
// affine transforms that carry them from an object's local space to the world or a canvas.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/math.h"

namespace engine {

// One corner of a triangle. Positions are in whatever space the owner states (sprite units,
// world units or canvas design pixels); colours are straight RGBA in 0..1.
struct Vertex {
  Vec2 position;
  Color color;
  constexpr bool operator==(const Vertex&) const = default;
};

enum class TextAlignment { Left, Center, Right };

// p' = (a*x + c*y + tx, b*x + d*y + ty). Composition reads right to left: (A * B) applies B
// first, so a child's world transform is parent * local.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Translation, then rotation (degrees, counter-clockwise), then scale: the order objects use.
  static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
    float cs = 1, sn = 0;
    if (degrees != 0) {
      const float r = degrees * std::numbers::pi_v<float> / 180.0f;
      cs = std::cos(r);
      sn = std::sin(r);
    }
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }

  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The linear part only (directions and extents).
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr float Determinant() const { return a * d - b * c; }
  // The inverse; a singular transform (zero scale) inverts to the zero map.
  constexpr Affine2 Inverse() const {
    const float det = Determinant();
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const float inv = 1.0f / det;
    const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  constexpr bool operator==(const Affine2&) const = default;
};

constexpr Color MultiplyColor(Color x, Color y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color LerpColor(Color x, Color y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

}  // namespace engine
