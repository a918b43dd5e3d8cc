#pragma once
// Vector sprites: authored as JSON under content/sprites/ (found by file name anywhere below
// that folder), parsed and tessellated once into coloured triangles that every backend can
// draw, and cached by name for the life of the content root.
//
// File shape (sprite units; a sprite drawn at scale 1 is one unit per sprite unit):
//   { "size": [w, h],            the sprite's box, origin at its bottom-left corner, y up
//     "pivot": [px, py],         the point the object's position sits on, as a fraction of
//                                the box (default [0.5, 0.5])
//     "shapes": [ { "type": ..., paint..., geometry... }, ... ] }   drawn in list order
// Shape types and their geometry:
//   "rect"      "rect": [x, y, w, h], optional "radius" (rounded corners)
//   "roundRect" the same with "radius" required
//   "circle"    "center": [x, y], "radius": r
//   "ellipse"   "center": [x, y], "radii": [rx, ry], optional "rotation" (degrees)
//   "polygon"   "points": [[x, y], ...] (a simple outline of either winding)
//   "polyline"  "points": [...], "width": w, optional "closed" (a stroke; the paint is its colour)
// Paint (each shape has a fill, an outline, or both):
//   "fill": colour | "gradient": {"top": colour, "bottom": colour} (vertical, over the shape's
//   own height) | "radial": {"inner": colour, "outer": colour} (circles and ellipses);
//   "outline": {"color": colour, "width": w} (centred on the edge); "alpha": 0..1 (multiplies
//   every colour of the shape); "segments": curve resolution (3..256).
// Colours are "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "engine/render_types.h"

namespace engine {

// Loaded sprites are shared: a draw list holds on to the sprites it names, so a frame kept
// for a later screenshot still draws after the cache is cleared.
class Sprite : public std::enable_shared_from_this<Sprite> {
 public:
  std::string name;
  Vec2 size{1, 1};
  Vec2 pivot{0.5f, 0.5f};
  // Triangles relative to the pivot, in sprite units, with final shape colours.
  std::vector<Vertex> triangles;
  // What the triangles cover, relative to the pivot (outlines and shapes may reach past the
  // box); empty when there are no triangles.
  Rect extent{0, 0, 0, 0};
  // Unique for every parsed sprite of the process, so a backend can key its rasterised copy
  // of the sprite by it without mistaking a reloaded sprite for the old one.
  uint64_t id = 0;

  // The box relative to the pivot: x, y is its bottom-left corner.
  Rect bounds() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

  // The cached sprite; throws ContentError naming the file and field when it is missing or
  // malformed. The reference stays valid until ClearCache.
  static const Sprite& Load(std::string_view name);
  // The same without throwing: logs the error once per name and answers nullptr. Renderers
  // use this so a broken file costs a log line, never a frame.
  static const Sprite* TryLoad(std::string_view name);
  // Builds a sprite from parsed JSON; `file` names it in errors.
  static Sprite Parse(const nlohmann::json& data, const std::string& file, std::string name = {});
  // Keeps a sprite made at run time (a downloaded picture) in the cache under its name, for
  // the content root in use, replacing one of that name; renderers then find it by name.
  // The reference stays valid until ClearCache.
  static const Sprite& Add(Sprite sprite);
  // Forgets every loaded sprite (content rewritten, tests). Invalidates earlier references.
  static void ClearCache();
  // Changes (never to 0) whenever pointers from Load or TryLoad may have gone stale or a name
  // may now mean another sprite: a ClearCache or another content root. A caller that keeps
  // such pointers keeps them while the stamp stays the same.
  static uint64_t CacheStamp();
};

}  // namespace engine
