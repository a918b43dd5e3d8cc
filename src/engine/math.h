#pragma once
// Small value types shared by every engine module. World units are the battle's units
// (a lane is a little over one unit tall); angles are degrees, counter-clockwise.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
};

// Straight (not premultiplied) RGBA in 0..1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  constexpr bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0;  // left
  float y = 0;  // bottom (world) or top (screen), by the owner's convention
  float w = 0;
  float h = 0;
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

inline float Distance(Vec3 a, Vec3 b) {
  const Vec3 d = b - a;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A step of at most maxStep from `from` toward `target`, landing on it when close enough.
inline Vec3 MoveTowards(Vec3 from, Vec3 target, float maxStep) {
  const float dist = Distance(from, target);
  if (dist <= maxStep || dist == 0) return target;
  return from + (target - from) * (maxStep / dist);
}
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace engine
