/*
 * Checks image fills by measuring the triangles they produce, so a different triangulation of the
 * same shape still passes. The first two tests drive an Image inside a small world through its
 * fill fields and BuildGeometry; the last calls ApplyFill directly on a hand-made list. Area gives
 * the size of the result, and Covers probes single points, because the right area alone would also
 * accept a fill that grows from the wrong side.
 */
#include "engine/ui_image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas.h"
#include "engine/ui_rect.h"
#include "engine/world.h"

using engine::FillMethod;
using engine::Vec2;

namespace {
// The absolute value makes the winding irrelevant, but overlapping triangles count twice, so an
// overlap shows up as excess area.
float Area(const engine::TriangleList& tris) {
  float sum = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const auto a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return sum;
}
bool Covers(const engine::TriangleList& tris, Vec2 p) {
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const auto a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
    // A triangle collapsed to a point gives zero for the three edge tests below, whatever p is,
    // and would report false cover.
    if (std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) < 1e-6f)
      continue;  // no area
    const float d1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const float d2 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
    const float d3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
    // Either winding is accepted, and a point exactly on an edge counts as covered.
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}
}  // namespace

TEST(ImageFill, PartialFillsKeepTheRightPartOfTheRectangle) {
  engine::World world;
  auto* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* o = world.CreateObject("bar", canvas);
  auto* rect = o->AddComponent<engine::UIRect>();
  rect->size = {200, 100};  // local rectangle from (-100, -50) to (100, 50)
  auto* image = o->AddComponent<engine::Image>();

  struct Case {
    FillMethod method;
    int32_t origin;
    bool clockwise;
    float amount;
    Vec2 filled;  // a point that must be covered
    Vec2 empty;   // a point that must not be
  };
  // In the last case the sweep takes both lower quadrants and then half of the top-left one: 10000
  // + 2500 = 12500, or 0.625 of 20000. The cut therefore runs along the diagonal to the corner,
  // with (-60, 20) below it and (-20, 40) above.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.25f, {-90, 0}, {-10, 0}},
      {FillMethod::Horizontal, 1, true, 0.25f, {90, 0}, {10, 0}},
      {FillMethod::Vertical, 0, true, 0.5f, {0, -40}, {0, 10}},
      {FillMethod::Vertical, 1, true, 0.3f, {0, 45}, {0, -10}},
      // From the top, clockwise, a quarter: the top-right quadrant.
      {FillMethod::Radial360, 2, true, 0.25f, {50, 25}, {-50, 25}},
      {FillMethod::Radial360, 2, false, 0.25f, {-50, 25}, {50, 25}},
      // From the bottom, clockwise, three quarters: all but the bottom-right quadrant.
      {FillMethod::Radial360, 0, true, 0.75f, {50, 25}, {50, -25}},
      {FillMethod::Radial360, 1, true, 0.625f, {-60, 20}, {-20, 40}},
  };
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->fillAmount = c.amount;
    engine::TriangleList tris;
    image->BuildGeometry(tris);
    SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                      << c.origin << " amount " << c.amount);
    EXPECT_NEAR(Area(tris), 200 * 100 * c.amount, 200 * 100 * 1e-4);
    EXPECT_TRUE(Covers(tris, c.filled));
    EXPECT_FALSE(Covers(tris, c.empty));
  }
}

TEST(ImageFill, AmountsOutsideZeroToOneClamp) {
  engine::World world;
  world.CreateObject("Canvas")->AddComponent<engine::Canvas>();
  auto* image = world.CreateObject("img", world.Find("Canvas"))->AddComponent<engine::Image>();
  for (float amount : {-0.5f, 0.0f, 1.0f, 7.0f}) {
    image->fillAmount = amount;
    engine::TriangleList tris;
    image->BuildGeometry(tris);
    // No size is set on this image, so the 100 x 100 expected for amounts 1 and 7 is the default
    // rectangle.
    EXPECT_NEAR(Area(tris), amount <= 0 ? 0 : 100 * 100, 1e-2) << amount;
  }
}

TEST(ImageFill, RadialFillGrowsMonotonically) {
  const engine::TriangleList square = {{{0, 0}, {}}, {{4, 0}, {}}, {{4, 2}, {}},
                                       {{0, 0}, {}}, {{4, 2}, {}}, {{0, 2}, {}}};
  // Below any possible area, so the empty fill at step 0 passes the comparison.
  float last = -1;
  for (int step = 0; step <= 20; ++step) {
    engine::TriangleList out;
    engine::ApplyFill(square, {0, 0, 4, 2}, FillMethod::Radial360, 3, true, step / 20.0f, out);
    const float a = Area(out);
    // The slack absorbs float rounding between neighbouring steps of 0.05.
    EXPECT_GE(a, last - 1e-4f) << step;
    last = a;
  }
  EXPECT_NEAR(last, 8, 1e-4);
}
