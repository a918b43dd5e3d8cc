// The window draws its copies and blended triangles in bands of rows on several threads; the
// frame must come out byte for byte as one thread drawing them one after another makes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/sdl/copy_blend.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/sdl/sprite_raster.h"

namespace {

constexpr int kBandFrameW = 203, kBandFrameH = 171;

struct TestCopy {
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  std::vector<std::pair<uint16_t, uint16_t>> spans;
};

// One item of a frame: a copy's blend, a copy mapped through a quad, a run of triangles, or a
// rectangle written with one value (the frame's clear).
struct FrameItem {
  bool fill = false;
  bool quad = false;
  bool solid = false;  // `blend`'s rectangle written with `value`
  uint32_t value = 0;
  engine::RasterQuad through;
  engine::CopyBlend blend;
  std::vector<engine::RasterVertex> triangles;
};

struct TestFrame {
  std::vector<TestCopy> copies;  // reserved up front: blends point into them
  std::vector<FrameItem> items;
  std::vector<uint32_t> start;
};

TestFrame RandomFrame(std::mt19937& rng, int items) {
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto byte = [&] { return static_cast<uint8_t>(pick(256)); };
  auto tint = [&](uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) {
    r = byte();
    g = byte();
    b = byte();
    a = pick(4) == 0 ? uint8_t{255} : byte();
  };
  TestFrame f;
  f.start.resize(static_cast<size_t>(kBandFrameW) * kBandFrameH);
  for (uint32_t& p : f.start) p = static_cast<uint32_t>(rng());
  f.copies.reserve(static_cast<size_t>(items));
  for (int i = 0; i < items; ++i) {
    FrameItem item;
    if (pick(12) == 0) {
      item.solid = true;
      item.value = static_cast<uint32_t>(rng());
      engine::CopyBlend& r = item.blend;
      r.x0 = pick(kBandFrameW + 20) - 20;
      r.y0 = pick(kBandFrameH + 20) - 20;
      r.x1 = r.x0 + pick(kBandFrameW);
      r.y1 = r.y0 + pick(kBandFrameH);
      f.items.push_back(std::move(item));
      continue;
    }
    if (pick(5) == 0) {
      item.fill = true;
      const int triangles = 1 + pick(12);
      const float cx = static_cast<float>(pick(kBandFrameW + 40) - 20), cy = static_cast<float>(pick(kBandFrameH + 40) - 20);
      for (int t = 0; t < 3 * triangles; ++t)
        item.triangles.push_back({cx + static_cast<float>(pick(61) - 30) + 0.25f * static_cast<float>(pick(4)),
                                  cy + static_cast<float>(pick(61) - 30), byte(), byte(), byte(),
                                  pick(3) == 0 ? uint8_t{255} : byte()});
      f.items.push_back(std::move(item));
      continue;
    }
    TestCopy& c = f.copies.emplace_back();
    c.w = 1 + pick(70);
    c.h = 1 + pick(70);
    c.pixels.resize(static_cast<size_t>(c.w) * c.h);
    // A blob of texels in transparent margins, as a part's copy has.
    const int mx = pick(c.w / 3 + 1), my = pick(c.h / 3 + 1);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const bool inside = x >= mx && x < c.w - mx && y >= my && y < c.h - my && pick(6) != 0;
        const uint32_t a = !inside ? 0 : pick(3) == 0 ? 255 : byte();
        c.pixels[static_cast<size_t>(y) * c.w + x] = a << 24 | uint32_t{byte()} << 16 | uint32_t{byte()} << 8 | byte();
      }
    c.spans.resize(static_cast<size_t>(c.h));
    for (int y = 0; y < c.h; ++y) {
      const uint32_t* row = c.pixels.data() + static_cast<size_t>(y) * c.w;
      int first = 0, end = c.w;
      while (first < end && (row[first] >> 24) == 0) ++first;
      while (end > first && (row[end - 1] >> 24) == 0) --end;
      c.spans[static_cast<size_t>(y)] = {static_cast<uint16_t>(first), static_cast<uint16_t>(end)};
    }
    if (pick(5) == 0) {
      // Turned, sheared and mirrored, as a skeleton's part can be drawn.
      item.quad = true;
      engine::RasterQuad& q = item.through;
      const float angle = static_cast<float>(pick(360)) * 3.14159265f / 180;
      const float shear = static_cast<float>(pick(9) - 4) / 5, sx = (pick(2) ? 1.0f : -1.0f) * (0.5f + static_cast<float>(pick(4)) / 2);
      const float ox = static_cast<float>(pick(kBandFrameW + 40) - 20) + 0.3f, oy = static_cast<float>(pick(kBandFrameH + 40) - 20) + 0.6f;
      const float ax = std::cos(angle) * sx, ay = std::sin(angle) * sx;
      const float bx = -std::sin(angle) + shear * ax, by = std::cos(angle) + shear * ay;
      const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
      const float px[4] = {ox, ox + ax * w, ox + ax * w + bx * h, ox + bx * h};
      const float py[4] = {oy, oy + ay * w, oy + ay * w + by * h, oy + by * h};
      for (int k = 0; k < 4; ++k) {
        q.x[k] = px[k];
        q.y[k] = py[k];
      }
      q.texels = c.pixels.data();
      q.w = c.w;
      q.h = c.h;
      if (pick(2) == 0) tint(q.r, q.g, q.b, q.a);
      f.items.push_back(std::move(item));
      continue;
    }
    engine::CopyBlend& b = item.blend;
    b.pixels = c.pixels.data();
    b.spans = c.spans.data();
    b.w = c.w;
    b.h = c.h;
    // Drawn at about its size, or stretched or shrunk, partly off the frame.
    const int scale = pick(4);
    b.dstW = std::max(1, scale == 0 ? c.w / 2 : scale == 1 ? c.w * 2 : c.w + pick(7) - 3);
    b.dstH = std::max(1, scale == 0 ? c.h / 2 : scale == 1 ? c.h * 2 : c.h + pick(7) - 3);
    b.dstX = pick(kBandFrameW + b.dstW) - b.dstW + 10;
    b.dstY = pick(kBandFrameH + b.dstH) - b.dstH + 10;
    b.x0 = std::max(b.dstX, 0);
    b.x1 = std::min(b.dstX + b.dstW, kBandFrameW);
    b.y0 = std::max(b.dstY, 0);
    b.y1 = std::min(b.dstY + b.dstH, kBandFrameH);
    b.flipX = pick(2) == 0;
    b.flipY = pick(4) == 0;
    if (pick(2) == 0) tint(b.tr, b.tg, b.tb, b.ta);
    f.items.push_back(std::move(item));
  }
  return f;
}

// The frame as the window drew it one copy at a time: every pixel of the copy's rectangle from
// its nearest texel, blended a pixel at a time; triangles filled whole.
std::vector<uint32_t> DrawnOneByOne(const TestFrame& f) {
  std::vector<uint32_t> out = f.start;
  for (const FrameItem& item : f.items) {
    if (item.fill) {
      engine::FillTrianglesAsSdl(out.data(), kBandFrameW, kBandFrameH, item.triangles.data(),
                                 item.triangles.size(), true);
      continue;
    }
    if (item.quad) {
      engine::BlitQuadAsSdl(out.data(), kBandFrameW, kBandFrameH, item.through);
      continue;
    }
    if (item.solid) {
      const engine::CopyBlend& r = item.blend;
      for (int y = std::max(r.y0, 0); y < std::min(r.y1, kBandFrameH); ++y)
        for (int x = std::max(r.x0, 0); x < std::min(r.x1, kBandFrameW); ++x)
          out[static_cast<size_t>(y) * kBandFrameW + static_cast<size_t>(x)] = item.value;
      continue;
    }
    const engine::CopyBlend& b = item.blend;
    if (b.x0 >= b.x1 || b.y0 >= b.y1) continue;
    std::vector<int> columns;
    for (int x = b.x0; x < b.x1; ++x) {
      const int sx = static_cast<int>((2 * int64_t{x - b.dstX} + 1) * b.w / (2 * int64_t{b.dstW}));
      columns.push_back(b.flipX ? b.w - 1 - sx : sx);
    }
    for (int y = b.y0; y < b.y1; ++y) {
      int sy = static_cast<int>((2 * int64_t{y - b.dstY} + 1) * b.h / (2 * int64_t{b.dstH}));
      if (b.flipY) sy = b.h - 1 - sy;
      engine::BlendCopyRowOneByOne(b.pixels + static_cast<size_t>(sy) * b.w, columns.data(),
                                   out.data() + static_cast<size_t>(y) * kBandFrameW + b.x0, 0,
                                   b.x1 - b.x0, b.tr, b.tg, b.tb, b.ta);
    }
  }
  return out;
}

void QueueFrame(engine::BandedCopyBlender& blender, const TestFrame& f) {
  for (const FrameItem& item : f.items) {
    if (item.fill)
      blender.AddTriangles(item.triangles.data(), item.triangles.size());
    else if (item.quad)
      blender.AddQuad(item.through);
    else if (item.solid)
      blender.AddSolid(item.value, item.blend.x0, item.blend.y0, item.blend.x1, item.blend.y1);
    else
      blender.Add(item.blend);
  }
}

std::vector<uint32_t> DrawnInBands(engine::BandedCopyBlender& blender, const TestFrame& f) {
  std::vector<uint32_t> out = f.start;
  QueueFrame(blender, f);
  blender.Run(reinterpret_cast<uint8_t*>(out.data()), kBandFrameW * 4, kBandFrameW, kBandFrameH);
  EXPECT_TRUE(blender.Empty());
  return out;
}

class BandedCopyBlenderTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ConfigureHeadless(); }
};

// Frames of every size of run: a few items (the caller alone) to crowds (shared in bands),
// one, two and three threads, each blender used for many frames in a row.
TEST_F(BandedCopyBlenderTest, BandsOnThreadsGiveTheFrameOfOneThreadByteForByte) {
  std::mt19937 rng(2026);
  engine::BandedCopyBlender one(1), two(2), three(3);
  for (int round = 0; round < 120; ++round) {
    const TestFrame f = RandomFrame(rng, round % 4 == 0 ? 1 + round % 7 : 20 + round % 60);
    const std::vector<uint32_t> expected = DrawnOneByOne(f);
    ASSERT_EQ(DrawnInBands(one, f), expected) << "one thread, round " << round;
    ASSERT_EQ(DrawnInBands(two, f), expected) << "two threads, round " << round;
    ASSERT_EQ(DrawnInBands(three, f), expected) << "three threads, round " << round;
  }
}

// Queued blends are copied: nothing is drawn before Run, and an empty run leaves the frame.
TEST_F(BandedCopyBlenderTest, DrawsOnlyWhenRunAndDropsEmptyBlends) {
  std::mt19937 rng(7);
  engine::BandedCopyBlender blender(2);
  TestFrame f = RandomFrame(rng, 30);
  std::vector<uint32_t> frame = f.start;
  QueueFrame(blender, f);
  EXPECT_EQ(frame, f.start);
  engine::CopyBlend invisible;
  for (const FrameItem& item : f.items)
    if (!item.fill && !item.quad && !item.solid) invisible = item.blend;
  invisible.ta = 0;
  engine::BandedCopyBlender idle(2);
  idle.Add(invisible);
  idle.AddTriangles(nullptr, 0);
  EXPECT_TRUE(idle.Empty());
  idle.Run(reinterpret_cast<uint8_t*>(frame.data()), kBandFrameW * 4, kBandFrameW, kBandFrameH);
  EXPECT_EQ(frame, f.start);
  blender.Run(reinterpret_cast<uint8_t*>(frame.data()), kBandFrameW * 4, kBandFrameW, kBandFrameH);
  EXPECT_EQ(frame, DrawnOneByOne(f));
}

}  // namespace
