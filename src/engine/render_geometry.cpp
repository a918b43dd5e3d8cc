/*
 * Turns outlines into triangles and reshapes finished triangle lists. The outline builders return
 * counter-clockwise points, which TriangulatePolygon cuts into indices and AppendStroke follows as
 * a path; strokes and fans go straight into the caller's list behind what it already holds.
 * ClipTriangles and TransformVertices work on such lists afterwards, the first into a second list,
 * the second in place. Nothing is kept between calls.
 */
#include "engine/render_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/game_object.h"

namespace engine {
namespace {

// Room for `more` vertices, growing the list geometrically: an exact reserve per shape would
// copy the whole list into fresh memory for every shape a sprite has.
void ReserveMore(TriangleList& out, size_t more) {
  // With 90 of 100 slots used and 30 more needed, need is 120 and the capacity doubles to 200.
  const size_t need = out.size() + more;
  if (need > out.capacity()) out.reserve(std::max(need, 2 * out.capacity()));
}

constexpr float kPi = std::numbers::pi_v<float>;

// Twice the signed area of the triangle (o, p, q), positive for a left turn: (0,0), (1,0), (0,1)
// gives 1.
float Cross(Vec2 o, Vec2 p, Vec2 q) {
  return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

// A zero vector stays zero instead of dividing by zero; AppendStroke relies on that to notice a
// reversal.
Vec2 Normalized(Vec2 v) {
  const float len = v.Length();
  return len > 0 ? Vec2{v.x / len, v.y / len} : Vec2{0, 0};
}

float Dot(Vec2 u, Vec2 v) {
  return u.x * v.x + u.y * v.y;
}

// Inside or on the edge of the counter-clockwise triangle (a, b, c).
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

Affine2 LocalMatrix(const GameObject& object) {
  return Affine2::TRS(object.localPosition.xy(), object.localRotation, object.localScale);
}

Affine2 WorldMatrix(const GameObject& object) {
  Affine2 m = LocalMatrix(object);
  // Each parent multiplies from the left, so the object's own transform applies first and the
  // root's last.
  for (const GameObject* p = object.parent(); p; p = p->parent()) m = LocalMatrix(*p) * m;
  return m;
}

std::vector<Vec2> EllipsePoints(Vec2 center, Vec2 radii, float rotationDegrees, int segments) {
  segments = std::max(segments, 3);
  const Affine2 m = Affine2::TRS(center, rotationDegrees, {1, 1});
  std::vector<Vec2> out;
  out.reserve(static_cast<size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    // The angle stops one step short of a full turn, so the first point is not repeated: 4
    // segments give 0, 90, 180 and 270 degrees.
    const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back(m.Apply({radii.x * std::cos(t), radii.y * std::sin(t)}));
  }
  return out;
}

std::vector<Vec2> RectPoints(Rect r) {
  return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
}

std::vector<Vec2> RoundRectPoints(Rect r, float radius, int segmentsPerCorner) {
  // A 10 x 4 rectangle with radius 5 gets radius 2, so its short sides become half circles.
  radius = std::min(radius, std::min(r.w, r.h) * 0.5f);
  if (radius <= 0) return RectPoints(r);
  segmentsPerCorner = std::max(segmentsPerCorner, 1);
  // Corner centres counter-clockwise from bottom-right, each sweeping a quarter turn.
  const Vec2 centers[4] = {{r.x + r.w - radius, r.y + radius},
                           {r.x + r.w - radius, r.y + r.h - radius},
                           {r.x + radius, r.y + r.h - radius},
                           {r.x + radius, r.y + radius}};
  std::vector<Vec2> out;
  out.reserve(static_cast<size_t>(4 * (segmentsPerCorner + 1)));
  for (int k = 0; k < 4; ++k) {
    // Corner 0 sweeps from -90 to 0 degrees, corner 1 from 0 to 90, and so on. Both ends are
    // included, hence segmentsPerCorner + 1 points per corner.
    const float start = -kPi / 2 + static_cast<float>(k) * kPi / 2;
    for (int i = 0; i <= segmentsPerCorner; ++i) {
      const float t =
          start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(segmentsPerCorner);
      out.push_back({centers[k].x + radius * std::cos(t), centers[k].y + radius * std::sin(t)});
    }
  }
  return out;
}

float SignedArea2(std::span<const Vec2> points) {
  // Shoelace sum over the edges, the last one wrapping to the first point; a counter-clockwise
  // unit square gives 2.
  float sum = 0;
  for (size_t i = 0, n = points.size(); i < n; ++i) {
    const Vec2 p = points[i], q = points[(i + 1) % n];
    sum += p.x * q.y - q.x * p.y;
  }
  return sum;
}

bool TriangulatePolygon(std::span<const Vec2> points, std::vector<uint32_t>& indices) {
  indices.clear();
  const size_t n = points.size();
  if (n < 3) return false;
  const float area = SignedArea2(points);
  // Written as a negated comparison so that a NaN area is refused along with zero.
  if (!(std::fabs(area) > 0)) return false;
  // Tolerance for "collinear", relative to the polygon's size.
  const float eps = std::fabs(area) * 1e-7f;
  std::vector<uint32_t> ring(n);
  // A clockwise outline is walked backwards, so a positive turn means a convex corner below. The
  // ring holds indices into the caller's points, which stay untouched.
  for (size_t i = 0; i < n; ++i) ring[i] = static_cast<uint32_t>(area > 0 ? i : n - 1 - i);
  auto at = [&](size_t k) { return points[ring[k]]; };

  // Every pass removes one point or gives up, so the loop ends.
  while (ring.size() > 3) {
    const size_t m = ring.size();
    bool clipped = false;
    for (size_t k = 0; k < m && !clipped; ++k) {
      const size_t kp = (k + m - 1) % m, kn = (k + 1) % m;
      const Vec2 a = at(kp), b = at(k), c = at(kn);
      const float turn = Cross(a, b, c);
      if (turn < -eps) continue;  // reflex corner
      // No triangle is emitted here, since the corner covers practically no area; keeping the
      // point could leave the ring without a usable ear.
      if (turn <= eps) {          // collinear (or a spike back onto itself): drop the point
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
        clipped = true;
        break;
      }
      bool empty = true;
      for (size_t j = 0; j < m && empty; ++j) {
        if (j == kp || j == k || j == kn) continue;
        const Vec2 p = at(j);
        // Points are compared by value, because an outline may visit a place twice, and InTriangle
        // counts the border as inside: such a twin would block the ear.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) empty = false;
      }
      if (!empty) continue;
      // The corner is an ear: no other point lies in it, so cutting it off leaves a smaller
      // polygon with the same winding.
      indices.insert(indices.end(), {ring[kp], ring[k], ring[kn]});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
      clipped = true;
    }
    if (!clipped) {
      indices.clear();
      return false;
    }
  }
  // Dropped collinear points can leave a flat last triangle, which is skipped.
  if (Cross(at(0), at(1), at(2)) > eps) indices.insert(indices.end(), {ring[0], ring[1], ring[2]});
  // A simple polygon's triangles cover exactly its area; anything else crossed itself.
  float covered = 0;
  // Both sums are twice the area, so they compare directly, with 0.1 percent allowed for rounding.
  for (size_t t = 0; t + 2 < indices.size(); t += 3)
    covered += Cross(points[indices[t]], points[indices[t + 1]], points[indices[t + 2]]);
  if (indices.empty() || std::fabs(covered - std::fabs(area)) > std::fabs(area) * 1e-3f) {
    indices.clear();
    return false;
  }
  return true;
}

void AppendFan(TriangleList& out, Vertex center, std::span<const Vertex> ring) {
  const size_t n = ring.size();
  if (n < 2) return;
  // A ring of n points gives n triangles, the last joining its end to its start.
  ReserveMore(out, 3 * n);
  for (size_t i = 0; i < n; ++i) {
    out.push_back(center);
    out.push_back(ring[i]);
    out.push_back(ring[(i + 1) % n]);
  }
}

void AppendStroke(TriangleList& out, std::span<const Vec2> input, bool closed, float width,
                  const ColorAt& color) {
  if (!(width > 0)) return;
  std::vector<Vec2> pts;
  pts.reserve(input.size());
  // Repeated neighbours have no direction and would give a zero normal.
  for (Vec2 p : input)
    if (pts.empty() || !(p == pts.back())) pts.push_back(p);
  // A closed path may repeat its start at the end; the wrapping segment would then have no length.
  if (closed && pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
  const size_t n = pts.size();
  if (n < 2) return;
  const size_t segments = closed ? n : n - 1;
  std::vector<Vec2> normals(segments);
  for (size_t s = 0; s < segments; ++s) {
    const Vec2 d = Normalized(pts[(s + 1) % n] - pts[s]);
    // The direction turned a quarter counter-clockwise, so it points left of the path: (1, 0)
    // becomes (0, 1).
    normals[s] = {-d.y, d.x};
  }
  const float half = width * 0.5f;
  constexpr float kMiterLimit = 4.0f;
  std::vector<Vec2> left(n), right(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 nPrev, nNext;
    // Point i lies between segments i - 1 and i. The ends of an open path use their one segment
    // twice, which makes the cut square.
    if (closed) {
      nPrev = normals[(i + segments - 1) % segments];
      nNext = normals[i % segments];
    } else {
      nPrev = normals[i == 0 ? 0 : i - 1];
      nNext = normals[i == n - 1 ? segments - 1 : i];
    }
    Vec2 miter = Normalized(nPrev + nNext);
    if (miter == Vec2{0, 0}) miter = nPrev;  // the path turns straight back
    // Dividing by the cosine of half the turn keeps the band's width through a join. A right-angle
    // turn has cosine 0.707, so the offset is 1.414 half widths; the floor of 0.25 caps it at 4.
    const float cosHalf = std::max(Dot(miter, nNext), 1.0f / kMiterLimit);
    const Vec2 offset = miter * (half / cosHalf);
    left[i] = pts[i] + offset;
    right[i] = pts[i] - offset;
  }
  ReserveMore(out, 6 * segments);
  // Neighbouring segments share the left and right points of their join, so the band has no gaps
  // there. Colours are sampled at the band's edges, not on the path.
  for (size_t s = 0; s < segments; ++s) {
    const size_t t = (s + 1) % n;
    const Vertex l0{left[s], color(left[s])}, r0{right[s], color(right[s])};
    const Vertex l1{left[t], color(left[t])}, r1{right[t], color(right[t])};
    out.insert(out.end(), {r0, r1, l1, r0, l1, l0});
  }
}

void ClipTriangles(std::span<const Vertex> in, float a, float b, float c, TriangleList& out) {
  // Corners left over after the last full triangle are ignored. The input must not view the output
  // list, whose growth may move its storage.
  for (size_t t = 0; t + 2 < in.size(); t += 3) {
    const Vertex* tri = &in[t];
    float side[3];
    int inside = 0;
    for (int k = 0; k < 3; ++k) {
      // Only signs and ratios of these values matter, so (a, b) need not have unit length.
      side[k] = a * tri[k].position.x + b * tri[k].position.y + c;
      if (side[k] >= 0) ++inside;
    }
    if (inside == 3) {
      out.insert(out.end(), {tri[0], tri[1], tri[2]});
      continue;
    }
    if (inside == 0) continue;
    // Sutherland-Hodgman against one plane: at most four corners remain.
    Vertex poly[4];
    int count = 0;
    for (int k = 0; k < 3; ++k) {
      const int j = (k + 1) % 3;
      const Vertex& p = tri[k];
      const Vertex& q = tri[j];
      if (side[k] >= 0) poly[count++] = p;
      if ((side[k] >= 0) != (side[j] >= 0)) {
        // The signs differ, so the divisor is not zero. With sides 3 and -1 the cut lies at 3 / 4
        // of the way from p to q.
        const float u = side[k] / (side[k] - side[j]);
        poly[count++] =
            Vertex{{Lerp(p.position.x, q.position.x, u), Lerp(p.position.y, q.position.y, u)},
                   LerpColor(p.color, q.color, u)};
      }
    }
    // Fans out from the first corner: three corners give one triangle, four give two, with the
    // winding kept.
    for (int k = 1; k + 1 < count; ++k) {
      // A cut through a corner leaves slivers without area; they would only cost fill time.
      if (Cross(poly[0].position, poly[k].position, poly[k + 1].position) == 0) continue;
      out.insert(out.end(), {poly[0], poly[k], poly[k + 1]});
    }
  }
}

void TransformVertices(std::span<Vertex> vertices, const Affine2& m, Color tint) {
  // A default Color counts as no tint and skips the multiplication.
  const bool plain = tint == Color{};
  for (Vertex& v : vertices) {
    v.position = m.Apply(v.position);
    if (!plain) v.color = MultiplyColor(v.color, tint);
  }
}

}  // namespace engine
