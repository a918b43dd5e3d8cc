/*
 * Checks the geometry helpers on shapes whose results can be worked out by hand: transforms,
 * polygon triangulation, clipping, strokes and rounded rectangles. The triangle-producing helpers
 * are mostly judged by total area through MeshArea, which leaves them free to choose their
 * triangles. Only the transform test needs a world.
 */
#include "engine/render_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/world.h"

using engine::Vec2;
using engine::Vertex;

namespace {
float MeshArea(const engine::TriangleList& tris) {
  float sum = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const auto a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return sum;
}
// Two counter-clockwise triangles that share the diagonal from (0, 0) to (1, 1).
engine::TriangleList UnitSquare(engine::Color c = {}) {
  const Vertex a{{0, 0}, c}, b{{1, 0}, c}, d{{1, 1}, c}, e{{0, 1}, c};
  return {a, b, d, a, d, e};
}
}  // namespace

TEST(RenderGeometry, WorldMatrixMatchesTransformPoint) {
  engine::World world;
  auto* root = world.CreateObject("root");
  root->localPosition = {3, -2, 0};
  root->localRotation = 30;
  root->localScale = {2, 0.5f};
  auto* child = world.CreateObject("child", root);
  child->localPosition = {1, 4, 0};
  child->localRotation = -75;
  // A rotated, mirrored child under a non-uniform scale is sheared, so a matrix built by merely
  // adding angles and multiplying scales would fail here.
  child->localScale = {-1, 3};
  const engine::Affine2 m = engine::WorldMatrix(*child);
  for (Vec2 p : {Vec2{0, 0}, Vec2{1, 0}, Vec2{-2.5f, 7}}) {
    const Vec2 expected = child->TransformPoint(p);
    const Vec2 got = m.Apply(p);
    EXPECT_NEAR(got.x, expected.x, 1e-4);
    EXPECT_NEAR(got.y, expected.y, 1e-4);
    const Vec2 back = m.Inverse().Apply(got);
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
  }
}

TEST(RenderGeometry, TriangulatesConcaveOutlinesAndRefusesCrossedOnes) {
  std::vector<uint32_t> idx;
  // A comb with three teeth: every notch is a reflex corner.
  const std::vector<Vec2> comb{{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1},
                               {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  ASSERT_TRUE(engine::TriangulatePolygon(comb, idx));
  // A simple polygon of n corners splits into n - 2 triangles: 12 corners give 10 triangles and 30
  // indices.
  EXPECT_EQ(idx.size(), 3 * (comb.size() - 2));
  engine::TriangleList tris;
  for (uint32_t i : idx) tris.push_back({comb[i], {}});
  EXPECT_NEAR(MeshArea(tris), 8.0f, 1e-4);  // a 5 x 2 block less two 1 x 1 notches

  const std::vector<Vec2> bowtie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  EXPECT_FALSE(engine::TriangulatePolygon(bowtie, idx));
  // The list still held the comb's indices, so this shows that a refusal also clears the output.
  EXPECT_TRUE(idx.empty());
}

TEST(RenderGeometry, ClipKeepsThePositiveSideAndInterpolatesColour) {
  engine::TriangleList out;
  engine::TriangleList square = UnitSquare();
  // A left-to-right ramp from black to white.
  for (Vertex& v : square) v.color = {v.position.x, v.position.x, v.position.x, 1};
  // The numbers are a, b and c of a * x + b * y + c >= 0, here -x + 0.25 >= 0.
  engine::ClipTriangles(square, -1, 0, 0.25f, out);  // keep x <= 0.25
  EXPECT_NEAR(MeshArea(out), 0.25f, 1e-5);
  for (const Vertex& v : out) {
    EXPECT_LE(v.position.x, 0.25f + 1e-6f);
    // On this ramp the colour equals x, so vertices created at the cut must carry an interpolated
    // colour of 0.25.
    EXPECT_NEAR(v.color.r, v.position.x, 1e-5);
  }
  out.clear();
  engine::ClipTriangles(square, 1, 0, -2, out);  // keep x >= 2: nothing
  EXPECT_TRUE(out.empty());
}

TEST(RenderGeometry, StrokeIsAsLongAsItsPathTimesItsWidth) {
  engine::TriangleList out;
  const std::vector<Vec2> path{{0, 0}, {2, 0}, {2, 0}, {2, 3}};  // the repeated point is skipped
  engine::AppendStroke(out, path, false, 0.2f, [](Vec2) { return engine::Color{}; });
  // Two segments of lengths 2 and 3; the mitred corner adds and removes equal triangles.
  EXPECT_NEAR(MeshArea(out), 5 * 0.2f, 1e-4);
}

TEST(RenderGeometry, RoundRectRadiusIsClampedToHalfTheShortSide) {
  // A radius of 5 on a box 1 high has to shrink to 0.5; unclamped corners would leave the range 0
  // to 1 in y.
  const auto pts = engine::RoundRectPoints({0, 0, 4, 1}, 5, 8);
  for (Vec2 p : pts) {
    EXPECT_GE(p.y, -1e-5f);
    EXPECT_LE(p.y, 1 + 1e-5f);
  }
  EXPECT_GT(engine::SignedArea2(pts), 0) << "counter-clockwise";
}
