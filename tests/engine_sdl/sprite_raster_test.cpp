// Sprite copies are filled by our own triangle filler; these tests hold it to SDL's software
// renderer, texel for texel, on random triangles and on every sprite the game ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstring>
#include <random>
#include <vector>

#include "engine/content.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/sdl/sprite_raster.h"
#include "engine/sprite.h"

namespace {

struct RasterRun {
  size_t first, count;
  bool blend;
};

// What SDL's software renderer draws for the runs, each one SDL_RenderGeometry call.
std::vector<uint32_t> FilledBySdl(int w, int h, const std::vector<engine::RasterVertex>& v,
                                  const std::vector<RasterRun>& runs) {
  std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (const RasterRun& run : runs)
    EXPECT_TRUE(engine::FillTrianglesWithSdl(out.data(), w, h, v.data() + run.first, run.count, run.blend));
  return out;
}

std::vector<uint32_t> FilledByUs(int w, int h, const std::vector<engine::RasterVertex>& v,
                                 const std::vector<RasterRun>& runs) {
  std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (const RasterRun& run : runs)
    engine::FillTrianglesAsSdl(out.data(), w, h, v.data() + run.first, run.count, run.blend);
  return out;
}

size_t DifferentTexels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  size_t n = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
  return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

class SpriteRasterTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ConfigureHeadless(); }
};

// Random triangles of every kind the renderer treats apart: flat and shaded, opaque,
// translucent and invisible, either winding, on and past the edges, and pairs that make
// axis-aligned rectangles (filled as rectangles) or nearly do.
TEST_F(SpriteRasterTest, RandomTrianglesMatchSdlTexelForTexel) {
  std::mt19937 rng(12345);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  struct RasterColor {
    uint8_t r, g, b, a;
  };
  auto color = [&] {
    const int kind = pick(4);
    const uint8_t a = kind == 0 ? 255 : kind == 1 ? 0 : static_cast<uint8_t>(pick(256));
    return RasterColor{static_cast<uint8_t>(pick(256)), static_cast<uint8_t>(pick(256)),
                       static_cast<uint8_t>(pick(256)), a};
  };
  auto vertex = [](float x, float y, RasterColor c) {
    return engine::RasterVertex{x, y, c.r, c.g, c.b, c.a};
  };
  constexpr int kRasterW = 97, kRasterH = 61;
  for (int round = 0; round < 300; ++round) {
    std::vector<engine::RasterVertex> v;
    std::vector<RasterRun> runs;
    const int triangles = 1 + pick(40);
    for (int t = 0; t < triangles; ++t) {
      const RasterColor c = color();
      const bool flat = pick(2) == 0;
      auto point = [&] {
        float x = uniform(-12, kRasterW + 12), y = uniform(-12, kRasterH + 12);
        if (pick(3) == 0) {
          x = std::round(x);
          y = std::round(y) + (pick(2) ? 0.5f : 0);
        }
        return std::pair<float, float>{x, y};
      };
      if (pick(3) == 0) {
        // A rectangle as two triangles, in one of the orders a tessellator writes them.
        const auto [px, py] = point();
        const float w = pick(5) == 0 ? 0 : uniform(0.5f, 30), h = uniform(0.5f, 30);
        const std::pair<float, float> q[4] = {{px, py}, {px + w, py}, {px + w, py + h}, {px, py + h}};
        static constexpr int kOrders[3][6] = {{0, 1, 2, 0, 2, 3}, {0, 1, 3, 1, 2, 3}, {3, 2, 1, 3, 1, 0}};
        const int* order = kOrders[pick(3)];
        const RasterColor other = pick(4) == 0 ? color() : c;
        for (int i = 0; i < 6; ++i)
          v.push_back(vertex(q[order[i]].first, q[order[i]].second, i == 5 ? other : c));
        ++t;
        continue;
      }
      for (int i = 0; i < 3; ++i) {
        const auto [x, y] = point();
        v.push_back(vertex(x, y, flat ? c : color()));
      }
    }
    for (size_t first = 0; first < v.size();) {
      const size_t count = std::min(v.size() - first, size_t{3} * static_cast<size_t>(1 + pick(12)));
      runs.push_back({first, count, pick(2) == 0});
      first += count;
    }
    const auto sdl = FilledBySdl(kRasterW, kRasterH, v, runs);
    const auto ours = FilledByUs(kRasterW, kRasterH, v, runs);
    ASSERT_EQ(DifferentTexels(sdl, ours), 0u) << "round " << round;
  }
}

// A window's frame is 32-bit XRGB and already holds a picture: blended triangles filled into it
// must give the colours SDL's software renderer gives there (its top byte is not kept).
TEST_F(SpriteRasterTest, BlendedTrianglesOnAnXrgbFrameMatchSdl) {
  std::mt19937 rng(4242);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  constexpr int kFrameW = 83, kFrameH = 57;
  for (int round = 0; round < 300; ++round) {
    std::vector<uint32_t> frame(static_cast<size_t>(kFrameW) * kFrameH);
    for (uint32_t& p : frame) p = static_cast<uint32_t>(rng());
    std::vector<engine::RasterVertex> v;
    const int triangles = 1 + pick(30);
    for (int t = 0; t < triangles; ++t) {
      const int kind = pick(4);
      const uint8_t a = kind == 0 ? 255 : kind == 1 ? 0 : static_cast<uint8_t>(pick(256));
      const uint8_t r = static_cast<uint8_t>(pick(256)), g = static_cast<uint8_t>(pick(256)),
                    b = static_cast<uint8_t>(pick(256));
      if (pick(3) == 0) {
        // A rectangle as two triangles (filled as a rectangle).
        const float x = std::round(uniform(-8, kFrameW)), y = std::round(uniform(-8, kFrameH));
        const float w = uniform(1, 25), h = uniform(1, 25);
        const float q[6][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y}, {x + w, y + h}, {x, y + h}};
        for (const auto& p : q) v.push_back({p[0], p[1], r, g, b, a});
        ++t;
        continue;
      }
      for (int i = 0; i < 3; ++i) {
        const bool flat = pick(2) == 0;
        v.push_back({uniform(-10, kFrameW + 10), uniform(-10, kFrameH + 10),
                     flat ? r : static_cast<uint8_t>(pick(256)), flat ? g : static_cast<uint8_t>(pick(256)),
                     flat ? b : static_cast<uint8_t>(pick(256)), flat ? a : static_cast<uint8_t>(pick(256))});
      }
    }
    std::vector<uint32_t> sdl = frame, ours = frame;
    ASSERT_TRUE(engine::FillTrianglesWithSdl(sdl.data(), kFrameW, kFrameH, v.data(), v.size(), true, true));
    engine::FillTrianglesAsSdl(ours.data(), kFrameW, kFrameH, v.data(), v.size(), true);
    size_t different = 0;
    for (size_t i = 0; i < frame.size(); ++i) different += ((sdl[i] ^ ours[i]) & 0xffffffu) != 0;
    ASSERT_EQ(different, 0u) << "round " << round;
  }
}

// Every shipped sprite, at two sizes and positions off the texel grid, split into opaque and
// translucent runs as copies are.
TEST_F(SpriteRasterTest, ShippedSpritesMatchSdlTexelForTexel) {
  engine::Content::SetRoot(BW_CONTENT_DIR);
  engine::Sprite::ClearCache();
  size_t checked = 0;
  for (const std::string& name : engine::Content::Names("sprites")) {
    const engine::Sprite* sprite = engine::Sprite::TryLoad(name);
    if (!sprite || sprite->triangles.empty()) continue;
    const engine::Rect e = sprite->extent;
    for (float pixels : {37.3f, 151.7f}) {
      const float k = pixels / std::max(e.w, e.h);
      const int w = static_cast<int>(std::ceil(e.w * k)) + 3, h = static_cast<int>(std::ceil(e.h * k)) + 3;
      std::vector<engine::RasterVertex> v;
      for (const engine::Vertex& t : sprite->triangles) {
        auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
        v.push_back(engine::RasterVertex{(t.position.x - e.x) * k + 1.5f, (e.y + e.h - t.position.y) * k + 1.5f,
                                         byte(t.color.r), byte(t.color.g), byte(t.color.b), byte(t.color.a)});
      }
      std::vector<RasterRun> runs;
          auto opaque = [&](size_t i) { return v[i].a == 255 && v[i + 1].a == 255 && v[i + 2].a == 255; };
      for (size_t first = 0; first + 3 <= v.size();) {
        size_t end = first + 3;
        while (end + 3 <= v.size() && opaque(end) == opaque(first)) end += 3;
        runs.push_back({first, end - first, !opaque(first)});
        first = end;
      }
      EXPECT_EQ(DifferentTexels(FilledBySdl(w, h, v, runs), FilledByUs(w, h, v, runs)), 0u)
          << name << " at " << pixels << " pixels";
      ++checked;
    }
  }
  EXPECT_GT(checked, 40u);
}

// Copies mapped through quads (turned, sheared, mirrored, stretched, tinted, on and past the
// edges, down to a texel or a pixel wide) over a frame that already holds a picture: each
// pixel's colour as SDL's software renderer maps them, and each band of rows as the whole
// gives it. Axis-aligned rectangles are SDL's to copy and are left alone.
TEST_F(SpriteRasterTest, QuadsOfCopiesOnAnXrgbFrameMatchSdl) {
  std::mt19937 rng(9090);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto byte = [&] { return static_cast<uint8_t>(pick(256)); };
  constexpr int kQuadFrameW = 91, kQuadFrameH = 67;
  size_t drawn = 0, rectangles = 0;
  for (int round = 0; round < 600; ++round) {
    engine::RasterQuad q;
    q.w = pick(4) == 0 ? 1 + pick(3) : 1 + pick(60);
    q.h = pick(4) == 0 ? 1 + pick(3) : 1 + pick(60);
    std::vector<uint32_t> texels(static_cast<size_t>(q.w) * static_cast<size_t>(q.h));
    for (uint32_t& t : texels) {
      const int kind = pick(4);
      const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : byte();
      t = a << 24 | uint32_t{byte()} << 16 | uint32_t{byte()} << 8 | byte();
    }
    q.texels = texels.data();
    if (pick(2) == 0) {
      q.r = byte();
      q.g = byte();
      q.b = byte();
      q.a = pick(3) == 0 ? uint8_t{255} : byte();
    }
    const int kind = pick(5);
    const float ox = uniform(-20, kQuadFrameW + 20), oy = uniform(-20, kQuadFrameH + 20);
    if (kind == 0) {
      // Four free corners: the quad need not even be convex.
      for (int k = 0; k < 4; ++k) {
        q.x[k] = uniform(-15, kQuadFrameW + 15);
        q.y[k] = uniform(-15, kQuadFrameH + 15);
      }
    } else {
      const float angle = kind == 1 ? 0.5f * 3.14159265f * static_cast<float>(pick(4)) : uniform(-4, 4);
      const float scale = uniform(0.3f, 2.5f) * (pick(3) == 0 ? -1.0f : 1.0f);
      const float shear = kind == 2 ? uniform(-1, 1) : 0;
      const float ax = std::cos(angle) * scale, ay = std::sin(angle) * scale;
      const float stretch = uniform(0.3f, 2.5f);
      const float bx = (-std::sin(angle) + shear * std::cos(angle)) * stretch;
      const float by = (std::cos(angle) + shear * std::sin(angle)) * stretch;
      const float w = static_cast<float>(q.w), h = static_cast<float>(q.h);
      const float px[4] = {ox, ox + ax * w, ox + ax * w + bx * h, ox + bx * h};
      const float py[4] = {oy, oy + ay * w, oy + ay * w + by * h, oy + by * h};
      for (int k = 0; k < 4; ++k) {
        q.x[k] = kind == 1 ? std::round(px[k]) : px[k];
        q.y[k] = kind == 1 ? std::round(py[k]) : py[k];
      }
    }
    std::vector<uint32_t> frame(static_cast<size_t>(kQuadFrameW) * kQuadFrameH);
    for (uint32_t& p : frame) p = static_cast<uint32_t>(rng());
    std::vector<uint32_t> sdl = frame, ours = frame, banded = frame;
    ASSERT_TRUE(engine::BlitQuadWithSdl(sdl.data(), kQuadFrameW, kQuadFrameH, q));
    engine::BlitQuadAsSdl(ours.data(), kQuadFrameW, kQuadFrameH, q);
    if (engine::QuadIsSdlRectangle(q)) {
      ++rectangles;
      EXPECT_EQ(ours, frame) << "round " << round;
      continue;
    }
    size_t different = 0;
    for (size_t i = 0; i < frame.size(); ++i) different += ((sdl[i] ^ ours[i]) & 0xffffffu) != 0;
    ASSERT_EQ(different, 0u) << "round " << round;
    drawn += sdl != frame;
    for (int top = 0; top < kQuadFrameH;) {
      const int rows = std::min(kQuadFrameH - top, 1 + pick(20));
      engine::BlitQuadAsSdl(banded.data() + static_cast<size_t>(top) * kQuadFrameW, kQuadFrameW,
                            kQuadFrameH, q, top, rows);
      top += rows;
    }
    ASSERT_EQ(banded, ours) << "round " << round;
  }
  // The table reached both kinds, and most quads drew something.
  EXPECT_GT(rectangles, 10u);
  EXPECT_GT(drawn, 300u);
}

// The window blends copies into its frame eight pixels at a time; each pixel must come out as
// the one-at-a-time blend makes it, for every tint, alpha and stretch, and at the copy's own
// width without a column table.
TEST_F(SpriteRasterTest, RowBlendMatchesTheBlendOfOnePixelAtATime) {
  std::mt19937 rng(777);
  auto byte = [&] { return static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng)); };
  auto alphaOf = [&] {
    const int kind = std::uniform_int_distribution<int>(0, 3)(rng);
    return kind == 0 ? 0 : kind == 1 ? 255 : static_cast<int>(byte());
  };
  for (int round = 0; round < 2000; ++round) {
    const int texels = 1 + static_cast<int>(rng() % 70);
    const int pixels = round % 3 == 0 ? texels : 1 + static_cast<int>(rng() % 90);
    std::vector<uint32_t> src(static_cast<size_t>(texels));
    for (uint32_t& t : src)
      t = static_cast<uint32_t>(alphaOf()) << 24 | uint32_t{byte()} << 16 | uint32_t{byte()} << 8 | byte();
    std::vector<int> columns(static_cast<size_t>(pixels));
    const bool mirrored = rng() % 2 == 0;
    for (int i = 0; i < pixels; ++i) {
      const int sx = static_cast<int>((2 * int64_t{i} + 1) * texels / (2 * int64_t{pixels}));
      columns[static_cast<size_t>(i)] = mirrored ? texels - 1 - sx : sx;
    }
    std::vector<uint32_t> frame(static_cast<size_t>(pixels));
    for (uint32_t& p : frame) p = static_cast<uint32_t>(byte()) << 24 | uint32_t{byte()} << 16 | uint32_t{byte()} << 8 | byte();
    const bool plain = rng() % 3 == 0;
    const uint8_t tr = plain ? 255 : byte(), tg = plain ? 255 : byte(), tb = plain ? 255 : byte();
    const uint8_t ta = plain ? 255 : static_cast<uint8_t>(alphaOf());
    const int i0 = static_cast<int>(rng() % static_cast<unsigned>(pixels));
    const int i1 = i0 + static_cast<int>(rng() % static_cast<unsigned>(pixels - i0 + 1));
    std::vector<uint32_t> fast = frame, slow = frame;
    engine::BlendCopyRow(src.data(), texels, columns.data(), fast.data(), i0, i1, tr, tg, tb, ta);
    engine::BlendCopyRowOneByOne(src.data(), columns.data(), slow.data(), i0, i1, tr, tg, tb, ta);
    ASSERT_EQ(fast, slow) << "round " << round;
    if (pixels == texels) {
      // At the copy's own width the row is blended without its column table.
      std::vector<uint32_t> straight = frame;
      engine::BlendCopyRowStraight(mirrored ? src.data() + texels - 1 : src.data(), mirrored,
                                   straight.data(), i0, i1, tr, tg, tb, ta);
      ASSERT_EQ(straight, slow) << "round " << round << ", at the copy's width";
    }
  }
}

}  // namespace
