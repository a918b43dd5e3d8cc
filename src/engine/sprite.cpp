/*
 * Turns a sprite's JSON description into one flat list of coloured triangles and keeps the results
 * by name. Parse checks the outer object, lets a ShapeBuilder for each shape append to a shared
 * list in file order, then moves the result to the pivot and measures it. Reader supplies the
 * checked values and throws a ContentError at the first problem. Load passes that error on, while
 * TryLoad logs it and remembers the name as failed. The cache is a plain static without a lock, so
 * its users must not run at the same time.
 */
#include "engine/sprite.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "engine/content.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/render_geometry.h"

namespace engine {
namespace {

using nlohmann::json;

// Counts the segments of a full turn; a rounded corner takes a quarter of it, here 12.
constexpr int kDefaultSegments = 48;
// An outline is filled by ear clipping, whose cost grows with the cube of its points; the
// art needs a few dozen, and this keeps a sprite quick to build (as the segment limit does).
constexpr size_t kMaxPoints = 256;

// Reads one file's values, turning every problem into a ContentError naming the field.
struct Reader {
  // Only a reference, so the file name has to outlive the Reader.
  const std::string& file;

  [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
    throw ContentError(file, field, message);
  }

  const json& Required(const json& obj, const char* key, const std::string& at) const {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(Join(at, key), "is missing");
    return *it;
  }

  static std::string Join(const std::string& at, const std::string& key) {
    // Fields of the sprite itself have an empty `at` and read as "size"; those of a shape read as
    // "shapes[3].radius".
    return at.empty() ? key : at + "." + key;
  }

  float Number(const json& j, const std::string& field) const {
    if (!j.is_number()) Fail(field, "expected a number, got " + JsonKindName(j));
    const double v = j.get<double>();
    // The range is tested on the double, before the narrowing, so the value always fits a float.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
      Fail(field, "expected a finite number, got " + j.dump());
    return static_cast<float>(v);
  }

  float Positive(const json& j, const std::string& field) const {
    const float v = Number(j, field);
    // Tested after the narrowing to float: 1e-60 is above zero in the file but becomes 0 here and
    // is refused.
    if (!(v > 0)) Fail(field, "must be greater than 0, got " + j.dump());
    return v;
  }

  Vec2 Pair(const json& j, const std::string& field) const {
    if (!j.is_array() || j.size() != 2) Fail(field, "expected [x, y], got " + j.dump());
    return {Number(j[0], field + "[0]"), Number(j[1], field + "[1]")};
  }

  Color ColorValue(const json& j, const std::string& field) const {
    Color c;
    IdResolver none;
    try {
      FieldCodec<Color>::Decode(j, c, none);
    } catch (const FieldError& e) {
      // The codec's error is thrown again as a ContentError, which adds the file and field and is
      // the one type TryLoad catches.
      Fail(field, e.what());
    }
    return c;
  }

  // Optional keys are only looked up by name, so a misspelt one would otherwise be ignored without
  // a word. This check makes it an error that lists the accepted keys.
  void CheckKeys(const json& obj, const std::string& at, std::initializer_list<const char*> allowed,
                 const std::string& what) const {
    for (auto& item : obj.items()) {
      // A named copy, not a structured binding: lambdas may not capture those before clang 16.
      const std::string& key = item.key();
      if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }) !=
          allowed.end())
        continue;
      std::string known;
      for (const char* a : allowed) known += (known.empty() ? "" : ", ") + std::string(a);
      Fail(Join(at, key), "unknown key for " + what + " (expected one of " + known + ")");
    }
  }
};

// How a shape is coloured: a solid colour, a vertical gradient over [minY, maxY], or a radial
// gradient from the centre out (applied by the fan itself).
struct Paint {
  enum class Kind { None, Solid, Vertical, Radial } kind = Kind::None;
  Color a;  // solid, top or inner
  Color b;  // bottom or outer
  float minY = 0, maxY = 1;

  Color At(Vec2 p) const {
    if (kind != Kind::Vertical) return a;
    // The top colour belongs to the largest y. With minY 0 and maxY 10, a point at y 7.5 gets t =
    // 0.75, three quarters of the way from `b` to `a`. A span without height takes the top colour
    // rather than dividing by zero.
    const float t = maxY > minY ? Clamp01((p.y - minY) / (maxY - minY)) : 1.0f;
    return LerpColor(b, a, t);
  }
};

Color WithAlpha(Color c, float alpha) {
  return {c.r, c.g, c.b, c.a * alpha};
}

// Builds one shape. Apart from its two strings it holds only references, so it must not outlive
// the JSON, the Reader or the triangle list it appends to. Optional keys are tested with Has
// first, because operator[] on a const json object requires the key to exist.
struct ShapeBuilder {
  const Reader& in;
  const json& shape;
  std::string at;  // "shapes[3]"
  std::string type;
  TriangleList& out;

  std::string F(const char* key) const { return at + "." + key; }
  bool Has(const char* key) const { return shape.contains(key); }

  int Segments() const {
    if (!Has("segments")) return kDefaultSegments;
    const json& j = shape["segments"];
    // The kind is tested first, since get would throw the JSON library's own error on a string. A
    // value written as 48.0 is a float to the library and is refused too.
    if (!j.is_number_integer() || j.get<int64_t>() < 3 || j.get<int64_t>() > 256)
      in.Fail(F("segments"), "expected a whole number from 3 to 256, got " + j.dump());
    return static_cast<int>(j.get<int64_t>());
  }

  float Alpha() const {
    if (!Has("alpha")) return 1;
    const float a = in.Number(shape["alpha"], F("alpha"));
    if (a < 0 || a > 1) in.Fail(F("alpha"), "must be from 0 to 1, got " + shape["alpha"].dump());
    return a;
  }

  // Reads whichever paint the shape names and leaves Kind::None when there is none, which callers
  // accept or refuse. The kinds are counted rather than returned at once, so that a shape with two
  // of them is an error instead of silently using one.
  Paint ReadPaint(bool radialAllowed) const {
    Paint p;
    const float alpha = Alpha();
    int kinds = 0;
    if (Has("fill")) {
      p.kind = Paint::Kind::Solid;
      p.a = in.ColorValue(shape["fill"], F("fill"));
      ++kinds;
    }
    if (Has("gradient")) {
      const json& g = shape["gradient"];
      if (!g.is_object()) in.Fail(F("gradient"), "expected {\"top\": colour, \"bottom\": colour}");
      in.CheckKeys(g, F("gradient"), {"top", "bottom"}, "a gradient");
      p.kind = Paint::Kind::Vertical;
      p.a = in.ColorValue(in.Required(g, "top", F("gradient")), F("gradient") + ".top");
      p.b = in.ColorValue(in.Required(g, "bottom", F("gradient")), F("gradient") + ".bottom");
      ++kinds;
    }
    if (Has("radial")) {
      // CheckKeys lets "radial" through for every shape type, so that this clearer message is
      // given instead of "unknown key".
      if (!radialAllowed) in.Fail(F("radial"), "a radial gradient needs a circle or an ellipse");
      const json& g = shape["radial"];
      if (!g.is_object()) in.Fail(F("radial"), "expected {\"inner\": colour, \"outer\": colour}");
      in.CheckKeys(g, F("radial"), {"inner", "outer"}, "a radial gradient");
      p.kind = Paint::Kind::Radial;
      p.a = in.ColorValue(in.Required(g, "inner", F("radial")), F("radial") + ".inner");
      p.b = in.ColorValue(in.Required(g, "outer", F("radial")), F("radial") + ".outer");
      ++kinds;
    }
    if (kinds > 1) in.Fail(at, "\"fill\", \"gradient\" and \"radial\" exclude each other");
    // The shape's alpha multiplies the colour's own: 0.5 on a colour with alpha 0.5 gives 0.25.
    p.a = WithAlpha(p.a, alpha);
    p.b = WithAlpha(p.b, alpha);
    return p;
  }

  // Fills (fan from the centre for convex outlines, ear clipping otherwise) and outlines.
  void FillAndOutline(const std::vector<Vec2>& ring, bool convex, Vec2 center, const Paint& paint) {
    // A copy, because the gradient's bounds are filled in for this ring. The gradient therefore
    // spans the height of the shape, not of the sprite. The ring must not be empty.
    Paint p = paint;
    if (p.kind == Paint::Kind::Vertical) {
      p.minY = p.maxY = ring.front().y;
      for (Vec2 v : ring) {
        p.minY = std::min(p.minY, v.y);
        p.maxY = std::max(p.maxY, v.y);
      }
    }
    if (p.kind != Paint::Kind::None) {
      if (convex) {
        std::vector<Vertex> rim;
        rim.reserve(ring.size());
        // For a radial paint the rim takes the outer colour, while At returns the inner one for
        // the centre below. The blend between them comes from the fan's triangles.
        for (Vec2 v : ring) rim.push_back({v, p.kind == Paint::Kind::Radial ? p.b : p.At(v)});
        AppendFan(out, {center, p.At(center)}, rim);
      } else {
        std::vector<uint32_t> idx;
        if (!TriangulatePolygon(ring, idx))
          in.Fail(F("points"), "the outline crosses itself or encloses no area");
        // The indices come in threes, one triangle each, and only the ring's own points are used,
        // so a gradient is sampled at the corners alone.
        for (uint32_t i : idx) out.push_back({ring[i], p.At(ring[i])});
      }
    }
    // Comes after the fill, so the stroke's triangles follow the fill's in the list.
    Outline(ring);
  }

  // Strokes the closed ring in one colour. The shape's alpha applies here as well, so it fades
  // fill and outline alike. It does nothing when the shape has no outline.
  void Outline(const std::vector<Vec2>& ring) {
    if (!Has("outline")) return;
    const json& o = shape["outline"];
    if (!o.is_object()) in.Fail(F("outline"), "expected {\"color\": colour, \"width\": w}");
    in.CheckKeys(o, F("outline"), {"color", "width"}, "an outline");
    const Color c = WithAlpha(
        in.ColorValue(in.Required(o, "color", F("outline")), F("outline") + ".color"), Alpha());
    const float w = in.Positive(in.Required(o, "width", F("outline")), F("outline") + ".width");
    AppendStroke(out, ring, true, w, [c](Vec2) { return c; });
  }

  void RequirePaintOrOutline(const Paint& p) const {
    // Without this a shape with neither would add no triangles and simply be missing from the
    // sprite.
    if (p.kind == Paint::Kind::None && !Has("outline"))
      in.Fail(at, "a " + type + " needs a \"fill\", \"gradient\", \"radial\" or \"outline\"");
  }

  std::vector<Vec2> Points(size_t minimum) const {
    const json& pts = in.Required(shape, "points", at);
    if (!pts.is_array())
      in.Fail(F("points"), "expected an array of [x, y], got " + JsonKindName(pts));
    if (pts.size() < minimum)
      in.Fail(F("points"), "needs at least " + std::to_string(minimum) + " points, got " +
                               std::to_string(pts.size()));
    if (pts.size() > kMaxPoints)
      in.Fail(F("points"), "takes at most " + std::to_string(kMaxPoints) + " points, got " +
                               std::to_string(pts.size()));
    std::vector<Vec2> out_;
    for (size_t i = 0; i < pts.size(); ++i)
      out_.push_back(in.Pair(pts[i], F("points") + "[" + std::to_string(i) + "]"));
    return out_;
  }

  // Each branch checks the keys first, then reads geometry and paint, and appends triangles last.
  // An error can still come after some triangles were appended, as with a bad outline behind a
  // good fill; Parse's list is local, so the partial result is dropped with it.
  void Build() {
    if (type == "rect" || type == "roundRect") {
      in.CheckKeys(
          shape, at,
          {"type", "rect", "radius", "fill", "gradient", "radial", "outline", "alpha", "segments"},
          "a " + type);
      const json& r = in.Required(shape, "rect", at);
      if (!r.is_array() || r.size() != 4)
        in.Fail(F("rect"), "expected [x, y, w, h], got " + r.dump());
      const Rect rect{in.Number(r[0], F("rect") + "[0]"), in.Number(r[1], F("rect") + "[1]"),
                      in.Positive(r[2], F("rect") + "[2]"), in.Positive(r[3], F("rect") + "[3]")};
      // A roundRect must give a radius above 0. A plain rect may leave it out or give 0, which
      // yields four square corners, and a larger value rounds it just the same.
      float radius = 0;
      if (type == "roundRect")
        radius = in.Positive(in.Required(shape, "radius", at), F("radius"));
      else if (Has("radius"))
        radius = in.Number(shape["radius"], F("radius"));
      if (radius < 0) in.Fail(F("radius"), "must not be negative");
      const Paint p = ReadPaint(false);
      RequirePaintOrOutline(p);
      // A quarter of the full turn's segments for each corner, but at least 2: the default 48
      // gives 12, while 3 would give 0 and is raised to 2.
      const int corner = std::max(2, Segments() / 4);
      FillAndOutline(radius > 0 ? RoundRectPoints(rect, radius, corner) : RectPoints(rect), true,
                     {rect.x + rect.w / 2, rect.y + rect.h / 2}, p);
    } else if (type == "circle" || type == "ellipse") {
      const bool circle = type == "circle";
      if (circle)
        in.CheckKeys(shape, at,
                     {"type", "center", "radius", "fill", "gradient", "radial", "outline", "alpha",
                      "segments"},
                     "a circle");
      else
        in.CheckKeys(shape, at,
                     {"type", "center", "radii", "rotation", "fill", "gradient", "radial",
                      "outline", "alpha", "segments"},
                     "an ellipse");
      const Vec2 c = in.Pair(in.Required(shape, "center", at), F("center"));
      Vec2 radii;
      float rotation = 0;
      if (circle) {
        const float r = in.Positive(in.Required(shape, "radius", at), F("radius"));
        radii = {r, r};
      } else {
        radii = in.Pair(in.Required(shape, "radii", at), F("radii"));
        // Pair only ensures finite numbers, so the sign has to be tested here.
        if (!(radii.x > 0) || !(radii.y > 0))
          in.Fail(F("radii"), "both radii must be greater than 0");
        if (Has("rotation")) rotation = in.Number(shape["rotation"], F("rotation"));
      }
      const Paint p = ReadPaint(true);
      RequirePaintOrOutline(p);
      FillAndOutline(EllipsePoints(c, radii, rotation, Segments()), true, c, p);
    } else if (type == "polygon") {
      in.CheckKeys(shape, at, {"type", "points", "fill", "gradient", "radial", "outline", "alpha"},
                   "a polygon");
      const auto pts = Points(3);
      const Paint p = ReadPaint(false);
      RequirePaintOrOutline(p);
      // Polygons may be concave, so they go through ear clipping, which has no use for the centre
      // passed here.
      FillAndOutline(pts, false, {}, p);
    } else if (type == "polyline") {
      in.CheckKeys(shape, at,
                   {"type", "points", "width", "closed", "fill", "gradient", "radial", "alpha"},
                   "a polyline");
      auto pts = Points(2);
      const float w = in.Positive(in.Required(shape, "width", at), F("width"));
      bool closed = false;
      if (Has("closed")) {
        if (!shape["closed"].is_boolean())
          in.Fail(F("closed"), "expected a boolean, got " + JsonKindName(shape["closed"]));
        closed = shape["closed"].get<bool>();
      }
      Paint p = ReadPaint(false);
      if (p.kind == Paint::Kind::None)
        in.Fail(at, "a polyline needs a \"fill\" or \"gradient\" for its colour");
      // The stroke reaches half its width beyond the points, so the gradient's bounds are widened
      // by as much. A level line at y 5 with width 4 gets bounds 3 and 7; with the bare points it
      // would have no height and show only the top colour.
      p.minY = p.maxY = pts.front().y;
      for (Vec2 v : pts) {
        p.minY = std::min(p.minY, v.y - w / 2);
        p.maxY = std::max(p.maxY, v.y + w / 2);
      }
      AppendStroke(out, pts, closed, w, [p](Vec2 v) { return p.At(v); });
    } else {
      in.Fail(F("type"), "unknown shape type \"" + type +
                             "\" (expected rect, roundRect, circle, ellipse, polygon or polyline)");
    }
  }
};

// Each sprite sits in its own heap allocation, so references handed out stay valid while others
// are added. They end when the entry is replaced by Add or dropped by ClearCache.
struct Cache {
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> loaded;
  std::set<std::string, std::less<>> failed;  // logged once, answered nullptr after
  uint64_t stamp = 1;
  std::filesystem::path stampRoot;  // the content root when the stamp was last handed out
  uint64_t stampRootStamp = 0;      // Content::RootStamp() when stampRoot was last compared
};

Cache& TheCache() {
  static Cache c;
  return c;
}

// Sprites are cached per content root, so a test or tool that switches roots never sees
// another root's sprite under the same name.
std::string CacheKey(std::string_view name) {
  return Content::Root().string() + "|" + std::string(name);
}

}  // namespace

Sprite Sprite::Parse(const json& data, const std::string& file, std::string name) {
  Reader in{file};
  if (!data.is_object()) in.Fail("", "expected a sprite object, got " + JsonKindName(data));
  in.CheckKeys(data, "", {"size", "pivot", "shapes"}, "a sprite");
  Sprite s;
  s.name = std::move(name);
  s.size = in.Pair(in.Required(data, "size", ""), "size");
  if (!(s.size.x > 0) || !(s.size.y > 0)) in.Fail("size", "both sides must be greater than 0");
  if (data.contains("pivot")) s.pivot = in.Pair(data["pivot"], "pivot");
  const json& shapes = in.Required(data, "shapes", "");
  if (!shapes.is_array())
    in.Fail("shapes", "expected an array of shapes, got " + JsonKindName(shapes));
  if (shapes.empty()) in.Fail("shapes", "a sprite needs at least one shape");
  TriangleList tris;
  for (size_t i = 0; i < shapes.size(); ++i) {
    const std::string at = "shapes[" + std::to_string(i) + "]";
    const json& shape = shapes[i];
    if (!shape.is_object()) in.Fail(at, "expected a shape object, got " + JsonKindName(shape));
    const json& type = in.Required(shape, "type", at);
    if (!type.is_string())
      in.Fail(at + ".type", "expected a shape type name, got " + JsonKindName(type));
    ShapeBuilder b{in, shape, at, type.get<std::string>(), tris};
    b.Build();
  }
  // The pivot is a fraction of the size. With size 100 by 40 and pivot (0.5, 0) the origin is (50,
  // 0), and a vertex at (60, 10) moves to (10, 10).
  const Vec2 origin{s.pivot.x * s.size.x, s.pivot.y * s.size.y};
  for (Vertex& v : tris) v.position = v.position - origin;
  s.triangles = std::move(tris);
  if (!s.triangles.empty()) {
    // Measured from the vertices after the shift, so it is relative to the pivot. Shapes are not
    // clipped to `size`, and the extent may be larger or smaller than it.
    Vec2 lo = s.triangles[0].position, hi = lo;
    for (const Vertex& v : s.triangles) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    s.extent = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  static std::atomic<uint64_t> nextId{1};
  // Each parse takes a new id, even for a name parsed before. Only uniqueness matters, so relaxed
  // order is enough.
  s.id = nextId.fetch_add(1, std::memory_order_relaxed);
  return s;
}

// Errors pass to the caller and leave the cache untouched, since the entry is made only after
// Parse has succeeded. A later call then tries the file again.
const Sprite& Sprite::Load(std::string_view name) {
  Cache& cache = TheCache();
  const std::string key = CacheKey(name);
  if (auto it = cache.loaded.find(key); it != cache.loaded.end()) return *it->second;
  const json& data = Content::Load("sprites", name);
  auto sprite = std::make_shared<Sprite>(
      Parse(data, Content::DisplayPath("sprites", name), std::string(name)));
  return *cache.loaded.emplace(key, std::move(sprite)).first->second;
}

const Sprite& Sprite::Add(Sprite sprite) {
  Cache& cache = TheCache();
  // The key has to be made before the sprite, and its name with it, is moved away.
  const std::string key = CacheKey(sprite.name);
  cache.failed.erase(key);
  auto shared = std::make_shared<Sprite>(std::move(sprite));
  auto& slot = cache.loaded[key];
  slot = std::move(shared);
  return *slot;
}

// Looks among loaded sprites before failed ones, so a name that has since been loaded is found.
// Other exceptions than ContentError pass through. A failed name is not read again here until
// ClearCache or Add forgets the failure, or Load succeeds.
const Sprite* Sprite::TryLoad(std::string_view name) {
  if (name.empty()) return nullptr;
  Cache& cache = TheCache();
  const std::string key = CacheKey(name);
  if (auto it = cache.loaded.find(key); it != cache.loaded.end()) return it->second.get();
  if (cache.failed.contains(key)) return nullptr;
  try {
    return &Load(name);
  } catch (const ContentError& e) {
    cache.failed.insert(key);
    Debug::LogError(std::string("sprite \"") + std::string(name) + "\" is not drawn: " + e.what());
    return nullptr;
  }
}

void Sprite::ClearCache() {
  TheCache().loaded.clear();
  TheCache().failed.clear();
  // Every pointer to a cached sprite is now dangling; the raised stamp lets a holder that compares
  // CacheStamp notice.
  ++TheCache().stamp;
}

uint64_t Sprite::CacheStamp() {
  Cache& cache = TheCache();
  // Asked for every figure every frame: the roots are compared only after SetRoot was called.
  if (const uint64_t rootStamp = Content::RootStamp(); cache.stampRootStamp != rootStamp) {
    cache.stampRootStamp = rootStamp;
    // Setting the same root again, or changing it and back between two calls, leaves the stamp
    // alone. Sprites are keyed by root, so the earlier ones still hold.
    if (cache.stampRoot.native() != Content::Root().native()) {
      cache.stampRoot = Content::Root();
      ++cache.stamp;
    }
  }
  return cache.stamp;
}

}  // namespace engine
