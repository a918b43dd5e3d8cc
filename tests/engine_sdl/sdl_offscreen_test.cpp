/*
 * Paints a small sandbox scene into memory at several image sizes and compares single pixels with
 * the colours the scene's layout puts there. Expected positions come from scaling a 1280 x 720
 * design to the image, so a 640 x 360 image halves canvas distances and a 320 x 180 one quarters
 * them. Draw fills the pixels that the checks then read, either directly or through a PNG written
 * and read back. The remaining tests cover failures: a missing font leaves a usable target, while
 * a bad size or path gives an error text.
 */
#include "engine/sdl/sdl_offscreen.h"

#include <gtest/gtest.h>

#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/render_screen.h"
#include "sdl_test_scene.h"

using engine::OffscreenOptions;
using engine::SdlOffscreen;
using sdltest::Near;
using sdltest::PixelAt;

namespace {
// A failed Create is recorded here but does not stop the test, since a gtest ASSERT cannot be used
// in a function that returns a value. Callers therefore assert the pointer before using it.
std::unique_ptr<SdlOffscreen> Make(OffscreenOptions o) {
  std::string error;
  auto off = SdlOffscreen::Create(o, error);
  EXPECT_TRUE(off) << error;
  return off;
}
}  // namespace

TEST(SdlOffscreen, ScreenshotOfTheSandboxIsAPictureNotABlank) {
  sdltest::SandboxScene scene;
  auto off = Make({640, 360, 2, {}});
  ASSERT_TRUE(off);
  off->Draw(engine::BuildDrawList(scene.world), scene.camera);
  const auto path = sdltest::TempPng("sandbox");
  std::string error;
  ASSERT_TRUE(off->Screenshot(path, error)) << error;
  auto img = engine::ReadPng(path, error);
  ASSERT_TRUE(img) << error;
  EXPECT_EQ(img->width, 640);
  EXPECT_EQ(img->height, 360);
  EXPECT_GT(sdltest::DistinctColors(*img), 200u) << "gradients, edges and text give many colours";
  // The top-left corner shows the camera's background; the bar covers the world at half fill.
  EXPECT_TRUE(Near(PixelAt(img->rgba, 640, 2, 40), sdltest::kBackground));
  // Bar: canvas x -640..-240 (filled to -440), y 280..320, at half scale on a 640 x 360 image.
  EXPECT_TRUE(Near(PixelAt(img->rgba, 640, 30, 20), sdltest::kBarColor));
  // The fill ends at canvas x -440, which is image x (-440 + 640) / 2 = 100, and the whole bar
  // ends at 200, so column 150 lies in the unfilled half.
  EXPECT_TRUE(Near(PixelAt(img->rgba, 640, 150, 20), sdltest::kBackground)) << "past the fill";
  // The ball at world (1.5, -1): 60 pixels per unit at this size, so its centre is pixel
  // (410, 240); below its stripe and right of its highlight it is plain red.
  const auto ball = PixelAt(img->rgba, 640, 425, 255);
  EXPECT_GT(ball.r, 150);
  EXPECT_LT(ball.b, 120);
  std::filesystem::remove(path);
}

TEST(SdlOffscreen, TranslucentShapesBlendOverWhatIsBelow) {
  sdltest::SandboxScene scene;
  auto* veil = scene.world.CreateObject("Veil", scene.canvas);
  veil->AddComponent<engine::UIRect>()->size = {1280, 720};
  veil->AddComponent<engine::Image>()->color = {1, 1, 1, 0.5f};
  auto off = Make({320, 180, 1, {}});
  ASSERT_TRUE(off);
  off->Draw(engine::BuildDrawList(scene.world), scene.camera);
  // At quarter scale the bar covers rows 10 to 19, so row 20 is the first below it and shows only
  // background under the veil.
  const auto p = PixelAt(off->pixels(), 320, 1, 20);
  const engine::Color expected{(sdltest::kBackground.r + 1) / 2, (sdltest::kBackground.g + 1) / 2,
                               (sdltest::kBackground.b + 1) / 2, 1};
  EXPECT_TRUE(Near(p, expected, 4)) << p.r << "," << p.g << "," << p.b;
}

TEST(SdlOffscreen, TextIsDrawnInItsBox) {
  sdltest::SandboxScene scene;
  auto off = Make({640, 360, 1, {}});
  ASSERT_TRUE(off);
  EXPECT_EQ(off->fontError(), "");
  // The label's box: canvas x 50..550, y 270..330, so image x 345..595, y 15..45.
  auto countWhite = [&] {
    int n = 0;
    for (int y = 15; y < 45; ++y)
      for (int x = 345; x < 595; ++x) {
        const auto p = PixelAt(off->pixels(), 640, x, y);
        if (p.r > 240 && p.g > 240 && p.b > 240) ++n;
      }
    return n;
  };
  off->Draw(engine::BuildDrawList(scene.world), scene.camera);
  const int withText = countWhite();
  // Same target, same scene, only the label emptied: the drop in white pixels is due to the text,
  // and it also needs Draw to wipe the previous frame.
  scene.label->text.clear();
  off->Draw(engine::BuildDrawList(scene.world), scene.camera);
  EXPECT_GT(withText, 100);
  EXPECT_LT(countWhite(), withText / 10);
}

TEST(SdlOffscreen, OtherAspectsGetLetterboxBars) {
  sdltest::SandboxScene scene;
  auto off = Make({200, 200, 1, {}});
  ASSERT_TRUE(off);
  off->Draw(engine::BuildDrawList(scene.world), scene.camera);
  // 16:9 in a square: 200 x 112.5 in the middle, black above and below.
  EXPECT_TRUE(Near(PixelAt(off->pixels(), 200, 100, 5), {0, 0, 0, 1}));
  EXPECT_TRUE(Near(PixelAt(off->pixels(), 200, 100, 194), {0, 0, 0, 1}));
  // The picture spans rows 43.75 to 156.25, so row 50 is inside it. Column 190 is canvas x 576,
  // just past the label's box, which ends at 550.
  EXPECT_TRUE(Near(PixelAt(off->pixels(), 200, 190, 50), sdltest::kBackground));
}

TEST(SdlOffscreen, WithoutACameraOnlyTheUiIsDrawn) {
  sdltest::SandboxScene scene;
  auto off = Make({320, 180, 1, {}});
  ASSERT_TRUE(off);
  off->Draw(engine::BuildDrawList(scene.world), nullptr);
  EXPECT_TRUE(Near(PixelAt(off->pixels(), 320, 160, 120), {0, 0, 0, 1})) << "no world";
  EXPECT_TRUE(Near(PixelAt(off->pixels(), 320, 10, 10), sdltest::kBarColor))
      << "the UI still shows";
}

TEST(SdlOffscreen, MissingFontIsReportedAndTextSkipped) {
  sdltest::SandboxScene scene;
  // Capturing has to start before Make, because the message is expected before anything is drawn.
  engine::LogCapture log;
  OffscreenOptions o{320, 180, 1, {}};
  o.fonts.regular = "/nonexistent/NoSuchFont.ttf";
  auto off = Make(o);
  ASSERT_TRUE(off);
  EXPECT_NE(off->fontError().find("/nonexistent/NoSuchFont.ttf"), std::string::npos);
  EXPECT_TRUE(log.Contains("text is not drawn"));
  off->Draw(engine::BuildDrawList(scene.world), scene.camera);  // no crash; the rest draws
  EXPECT_TRUE(Near(PixelAt(off->pixels(), 320, 10, 10), sdltest::kBarColor));
}

TEST(SdlOffscreen, BadSizesAndPathsAreErrors) {
  std::string error;
  EXPECT_FALSE(SdlOffscreen::Create({0, 100, 1, {}}, error));
  EXPECT_NE(error.find("offscreen size"), std::string::npos);
  auto off = Make({16, 16, 1, {}});
  ASSERT_TRUE(off);
  // The string still holds the size error, so it is emptied to let the next check see only what
  // Screenshot reports.
  error.clear();
  EXPECT_FALSE(off->Screenshot("/nonexistent-dir/shot.png", error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}
