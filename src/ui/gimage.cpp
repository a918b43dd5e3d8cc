/*
 * Draws a sprite's triangles stretched over the object's box, with optional nine-slicing, flipping
 * and partial fill. Draw picks the cheapest path: a plain sprite goes straight to the painter, a
 * sliced, flipped or filled one uses the triangles kept in cache_, and only a partial fill cuts a
 * copy of them. An image without a sprite name is a rectangle of its colour.
 */
#include "ui/gimage.h"

#include <algorithm>

#include "engine/render_geometry.h"
#include "engine/sprite.h"
#include "engine/ui_image.h"
#include "ui/ui_painter.h"
#include "ui/ui_reader.h"

namespace ui {
namespace {

// One axis of a nine-slice: sprite offset (from the box's low edge) to box offset.
float Slice(float s, float size, float lo, float hi, float target) {
  const float borders = lo + hi;
  // With borders 10 and 20, size 100 and target 15, offset 50 lands at 7.5. Returning here also
  // keeps mid below above zero, so the last division is sound.
  if (borders >= target || borders >= size) {
    // Too small for the borders: everything scales together.
    return size > 0 ? s * target / size : 0;
  }
  // Offsets within a border keep their distance to that edge and the middle takes up the rest.
  // With size 100, borders 10 and 20 and target 200: 5 stays 5, 95 becomes 195, and 45 becomes 10
  // + 35 * 170 / 70 = 95.
  if (s <= lo) return s;
  if (s >= size - hi) return target - (size - s);
  const float mid = size - borders;
  return lo + (s - lo) * (target - borders) / mid;
}

}  // namespace

void AppendSpriteQuad(const engine::Sprite& sprite, engine::Rect box,
                      const std::optional<std::array<float, 4>>& grid, bool flipX, bool flipY,
                      std::vector<engine::Vertex>& out) {
  const engine::Rect b = sprite.bounds();
  // A sprite without width or height has nothing to stretch and would divide by zero below.
  if (b.w <= 0 || b.h <= 0) return;
  out.reserve(out.size() + sprite.triangles.size());
  for (engine::Vertex v : sprite.triangles) {
    float sx = v.position.x - b.x;          // 0..w, left to right
    float sy = b.h - (v.position.y - b.y);  // 0..h, top to bottom
    // Flipping comes before slicing, so the grid applies to the flipped picture: the left border
    // value always governs the left side of the box.
    if (flipX) sx = b.w - sx;
    if (flipY) sy = b.h - sy;
    float lx, ly;
    if (grid) {
      const auto& g = *grid;  // left, top, right, bottom
      lx = Slice(sx, b.w, g[0], g[2], box.w);
      ly = Slice(sy, b.h, g[1], g[3], box.h);
    } else {
      lx = sx * box.w / b.w;
      ly = sy * box.h / b.h;
    }
    v.position = {box.x + lx, box.y + ly};
    out.push_back(v);
  }
}

void GImage::Draw(UiPainter& p) {
  if (width() <= 0 || height() <= 0) return;
  std::vector<engine::Vertex> tris;
  if (sprite.empty()) {
    const engine::Color c = color;
    tris = {{{0, 0}, c}, {{width(), 0}, c},        {{width(), height()}, c},
            {{0, 0}, c}, {{width(), height()}, c}, {{0, height()}, c}};
  } else {
    const engine::Sprite* s = engine::Sprite::TryLoad(sprite);
    if (!s) return;
    if (!fill && !scale9Grid && !flipX && !flipY) {
      p.AddSprite(*s, {0, 0, width(), height()}, color);
      return;
    }
    // The key holds what shapes the triangles. Colour and fill are left out because they are
    // applied later, so animating them does not rebuild the geometry. A new input to
    // AppendSpriteQuad must be added here as well.
    if (cache_.spriteId != s->id || cache_.size.x != width() || cache_.size.y != height() ||
        cache_.grid != scale9Grid || cache_.flipX != flipX || cache_.flipY != flipY) {
      cache_.triangles.clear();
      AppendSpriteQuad(*s, {0, 0, width(), height()}, scale9Grid, flipX, flipY, cache_.triangles);
      cache_.spriteId = s->id;
      cache_.size = size();
      cache_.grid = scale9Grid;
      cache_.flipX = flipX;
      cache_.flipY = flipY;
    }
    if (!fill || fillAmount >= 1) {
      p.AddTriangles(cache_.triangles, color);
      return;
    }
    // Works on a copy, so the cache stays uncut and untinted. The tint goes into the vertices
    // because the final AddTriangles call passes no colour.
    tris = cache_.triangles;
    for (auto& v : tris) v.color = engine::MultiplyColor(v.color, color);
  }
  if (fill && fillAmount < 1) {
    // The engine's fill works y-up; flip in, cut, flip back.
    const float h = height();
    // With height 40, y 10 becomes 30 for the cut and returns to 10 after it.
    for (auto& v : tris) v.position.y = h - v.position.y;
    std::vector<engine::Vertex> cut;
    engine::ApplyFill(tris, {0, 0, width(), h}, fillMethod, fillOrigin, fillClockwise,
                      std::clamp(fillAmount, 0.0f, 1.0f), cut);
    for (auto& v : cut) v.position.y = h - v.position.y;
    tris.swap(cut);
  }
  p.AddTriangles(tris);
}

void GImage::Setup(const nlohmann::json& item, const std::string& where) {
  GObject::Setup(item, where);
  Reader r(item, where);
  sprite = r.String("sprite", sprite);
  color = r.Color("color", color);
  if (item.contains("scale9Grid")) {
    const auto& g = item["scale9Grid"];
    if (!g.is_array() || g.size() != 4) r.Fail("scale9Grid", "expected [left, top, right, bottom]");
    std::array<float, 4> v{};
    for (size_t i = 0; i < 4; ++i) {
      if (!g[i].is_number()) r.Fail("scale9Grid", "expected numbers");
      v[i] = g[i].get<float>();
    }
    scale9Grid = v;
  }
  // Either key switches the fill on. With only "fillMethod" and the default amount of 1 the image
  // is still drawn whole. Without both keys the fill is switched off.
  fill = item.contains("fillAmount") || item.contains("fillMethod");
  fillAmount = r.Float("fillAmount", fillAmount);
  const std::string m = r.String("fillMethod", "Horizontal");
  if (m == "Horizontal")
    fillMethod = engine::FillMethod::Horizontal;
  else if (m == "Vertical")
    fillMethod = engine::FillMethod::Vertical;
  else if (m == "Radial360")
    fillMethod = engine::FillMethod::Radial360;
  else
    r.Fail("fillMethod", "expected Horizontal, Vertical or Radial360");
  fillOrigin = r.Int("fillOrigin", fillOrigin);
  fillClockwise = r.Bool("fillClockwise", fillClockwise);
  flipX = r.Bool("flipX", flipX);
  flipY = r.Bool("flipY", flipY);
}

}  // namespace ui
