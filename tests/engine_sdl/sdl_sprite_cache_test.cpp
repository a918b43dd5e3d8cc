// Sprites are painted from rasterised copies; these tests hold the copies to the picture the
// sprite's own triangles give, for every way a sprite can be placed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw_list.h"
#include "engine/sdl/sdl_offscreen.h"
#include "sdl_test_scene.h"

namespace {

using engine::DrawItem;
using engine::DrawList;

constexpr int kW = 320, kH = 180;

struct Placement {
  const char* name;
  float rotation;
  engine::Vec2 scale;
  bool flipX;
  engine::Color tint;
  engine::Vec2 parentScale{1, 1};  // uneven, under a turned sprite: sheared
};

class SpriteCopyTest : public ::testing::TestWithParam<Placement> {
 protected:
  void SetUp() override {
    engine::Content::SetRoot(BW_TEST_FIXTURES);
    engine::Sprite::ClearCache();
    auto* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 2;
    camera->backgroundColor = {0.1f, 0.6f, 0.2f, 1};
  }
  void TearDown() override { engine::Content::SetRoot(BW_CONTENT_DIR); }

  std::vector<uint8_t> Paint(const DrawList& list) {
    std::string error;
    auto off = engine::SdlOffscreen::Create({kW, kH, 1, {}}, error);
    EXPECT_TRUE(off) << error;
    if (!off) return {};
    off->Draw(list, camera);
    return off->pixels();
  }

  engine::World world;
  engine::Camera* camera = nullptr;
};

// Pixels that differ by more than half the range in some channel from every pixel of the
// other picture within one pixel of them. Smoothed edges and the half-pixel placement of
// aliased triangles stay under that; a misplaced, mirrored, turned or mis-coloured sprite
// does not.
double FarApartShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  auto near = [&](size_t i, size_t j) {
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(a[i + k] - b[j + k]) > 128) return false;
    return true;
  };
  size_t far = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const size_t i = static_cast<size_t>(y * kW + x) * 4;
      bool matched = false;
      for (int dy = -1; dy <= 1 && !matched; ++dy)
        for (int dx = -1; dx <= 1 && !matched; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < kW && ny < kH)
            matched = near(i, static_cast<size_t>(ny * kW + nx) * 4);
        }
      if (!matched) ++far;
    }
  }
  return static_cast<double>(far) / (kW * kH);
}

double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (i % 4 != 3) sum += std::abs(a[i] - b[i]);
  return sum / static_cast<double>(a.size() / 4 * 3);
}

TEST_P(SpriteCopyTest, MatchesTheSpritesOwnTriangles) {
  const Placement& p = GetParam();
  auto* parent = world.CreateObject("Pole");
  parent->localScale = p.parentScale;
  auto* o = world.CreateObject("Flag", parent);
  o->localPosition = {-0.5f, -0.8f, 0};
  o->localRotation = p.rotation;
  o->localScale = p.scale;
  auto* sr = o->AddComponent<engine::SpriteRenderer>();
  sr->sprite = "flag";
  sr->flipX = p.flipX;
  sr->color = p.tint;

  const DrawList copies = engine::BuildDrawList(world);
  ASSERT_EQ(copies.worldItems().size(), 1u);
  ASSERT_EQ(copies.worldItems()[0].kind, DrawItem::Kind::Sprite);
  DrawList triangles;
  for (const DrawItem& item : copies.worldItems())
    triangles.AddWorldTriangles(item.sortingOrder, item.z, copies.TrianglesOf(item));

  const auto fromCopy = Paint(copies);
  const auto fromTriangles = Paint(triangles);
  ASSERT_EQ(fromCopy.size(), fromTriangles.size());
  // A copy drawn turned goes through SDL's rotating blit, which places edge pixels a little
  // differently from the triangle rasteriser.
  const double tolerance = std::fmod(p.rotation, 180.0f) != 0 ? 0.002 : 0.001;
  EXPECT_LT(FarApartShare(fromCopy, fromTriangles), tolerance) << p.name;
  EXPECT_LT(FarApartShare(fromTriangles, fromCopy), tolerance) << p.name;
  // And the sprite is really there: against the bare lawn most of its pixels are far apart.
  const auto lawn = Paint(DrawList{});
  EXPECT_GT(MeanDifference(fromCopy, lawn), 4.0) << p.name;
}

INSTANTIATE_TEST_SUITE_P(
    Placements, SpriteCopyTest,
    ::testing::Values(Placement{"plain", 0, {1, 1}, false, {1, 1, 1, 1}},
                      Placement{"turned", 30, {1, 1}, false, {1, 1, 1, 1}},
                      Placement{"mirrored", 0, {1, 1}, true, {1, 1, 1, 1}},
                      Placement{"mirrored and turned", -50, {1.2f, 1.2f}, true, {1, 1, 1, 1}},
                      Placement{"stretched", 0, {1.6f, 0.7f}, false, {1, 1, 1, 1}},
                      Placement{"upside down", 180, {0.8f, -0.8f}, false, {1, 1, 1, 1}},
                      Placement{"tinted", 0, {1, 1}, false, {1, 0.3f, 0.3f, 1}},
                      Placement{"faded", 10, {1, 1}, false, {1, 1, 1, 0.5f}},
                      Placement{"sheared", 35, {1, 1}, false, {1, 1, 1, 1}, {1.5f, 0.6f}}),
    [](const auto& test) {
      std::string n = test.param.name;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

}  // namespace

namespace {

TEST_F(SpriteCopyTest, StretchedUiImageMatchesItsTriangles) {
  auto* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* o = world.CreateObject("Panel", canvas);
  o->localPosition = {100, -50, 0};
  o->AddComponent<engine::UIRect>()->size = {700, 260};
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = "flag";
  const DrawList whole = engine::BuildDrawList(world);
  ASSERT_EQ(whole.canvasItems().size(), 1u);
  EXPECT_EQ(whole.canvasItems()[0].kind, DrawItem::Kind::Sprite);
  // A fill a hair short of full takes the clipped-triangle path and looks the same.
  image->fillAmount = 0.99999f;
  const DrawList clipped = engine::BuildDrawList(world);
  ASSERT_EQ(clipped.canvasItems().size(), 1u);
  EXPECT_EQ(clipped.canvasItems()[0].kind, DrawItem::Kind::Triangles);
  EXPECT_LT(FarApartShare(Paint(whole), Paint(clipped)), 0.001);
}

TEST_F(SpriteCopyTest, AKeptFrameStillDrawsAfterTheSpriteCacheIsCleared) {
  auto* o = world.CreateObject("Flag");
  o->AddComponent<engine::SpriteRenderer>()->sprite = "flag";
  const DrawList kept = engine::BuildDrawList(world);
  engine::Sprite::ClearCache();
  EXPECT_GT(MeanDifference(Paint(kept), Paint(DrawList{})), 4.0);
}

// A scene switch prepares the copies of the new scene on several threads at once; the frame
// painted from them is the frame the copies made one by one while painting give.
TEST_F(SpriteCopyTest, PreparedCopiesPaintTheSameFrame) {
  for (int i = 0; i < 24; ++i) {
    auto* o = world.CreateObject("Flag " + std::to_string(i));
    o->localPosition = {-1.6f + 0.14f * static_cast<float>(i), -0.9f + 0.07f * static_cast<float>(i), 0};
    o->localRotation = static_cast<float>(i * 17 % 90);
    const float k = 0.3f + 0.06f * static_cast<float>(i);
    o->localScale = {k, i % 3 == 0 ? -k : k};
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = "flag";
    sr->flipX = i % 2 == 1;
  }
  const DrawList list = engine::BuildDrawList(world);
  ASSERT_EQ(list.worldItems().size(), 24u);

  const auto painted = Paint(list);
  std::string error;
  auto off = engine::SdlOffscreen::Create({kW, kH, 1, {}}, error);
  ASSERT_TRUE(off) << error;
  off->Prepare(list, camera);
  off->Draw(list, camera);
  EXPECT_EQ(off->pixels(), painted);
  EXPECT_GT(MeanDifference(painted, Paint(DrawList{})), 4.0);
}

}  // namespace
