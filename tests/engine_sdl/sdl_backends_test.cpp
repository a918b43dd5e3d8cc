#include <gtest/gtest.h>

#include <fstream>

#include <SDL.h>

#include "engine/draw_list.h"
#include "engine/render_screen.h"
#include "engine/sdl/null_backend.h"
#include "engine/sdl/sdl_window_backend.h"
#include "sdl_test_scene.h"

using engine::Vec2;

TEST(NullBackend, ScreenshotRepaintsTheLastFrameAtTheDesignSize) {
  sdltest::SandboxScene scene;
  engine::NullBackend backend;
  EXPECT_EQ(backend.OutputSize(), engine::Screen::kDefaultSize);
  backend.BeginFrame();
  backend.Draw(engine::BuildDrawList(scene.world), scene.camera);
  backend.Present();
  // The camera may be gone by the time the screenshot is asked for.
  scene.world.Destroy(scene.camera->gameObject());
  scene.world.FlushDestroyed();
  const auto path = sdltest::TempPng("null");
  std::string error;
  ASSERT_TRUE(backend.Screenshot(path, error)) << error;
  auto img = engine::ReadPng(path, error);
  ASSERT_TRUE(img) << error;
  EXPECT_EQ(img->width, 1280);
  EXPECT_EQ(img->height, 720);
  EXPECT_GT(sdltest::DistinctColors(*img), 200u);
  EXPECT_TRUE(sdltest::Near(sdltest::PixelAt(img->rgba, 1280, 4, 80), sdltest::kBackground));
  std::filesystem::remove(path);
}

TEST(NullBackend, UnwritablePathFails) {
  engine::NullBackend backend({32, 18, 1, {}});
  std::string error;
  EXPECT_FALSE(backend.Screenshot("/nonexistent-dir/x.png", error));
  EXPECT_FALSE(error.empty());
}

TEST(SdlWindowBackend, DrawsInADummyWindowAndMapsPointerPositions) {
  engine::ConfigureHeadless();  // SDL's dummy video driver: a window without a display
  std::string error;
  auto window = engine::SdlWindowBackend::Create({}, error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->OutputSize(), (Vec2{1280, 720}));
  sdltest::SandboxScene scene;
  for (int frame = 0; frame < 3; ++frame) {
    window->BeginFrame();
    window->Draw(engine::BuildDrawList(scene.world), scene.camera);
    window->Present();
  }
  // Window pixels are y down; the design screen is y up.
  const Vec2 p = window->WindowToScreen({100, 20});
  EXPECT_NEAR(p.x, 100, 1e-3);
  EXPECT_NEAR(p.y, 700, 1e-3);
  const auto path = sdltest::TempPng("window");
  ASSERT_TRUE(window->Screenshot(path, error)) << error;
  auto img = engine::ReadPng(path, error);
  ASSERT_TRUE(img) << error;
  EXPECT_GT(sdltest::DistinctColors(*img), 200u);
  std::filesystem::remove(path);
}

// A window frame makes no turned copy of a sprite itself: the first frame maps the part from
// its upright copy while the turned one is made off the frame; once that copy is filed (a scene
// load files it at once) the part is drawn from it. Both frames show the part in the same place.
TEST(SdlWindowBackend, ATurnedPartIsDrawnFromItsUprightCopyUntilItsTurnedCopyIsMade) {
  engine::ConfigureHeadless();
  std::string error;
  auto window = engine::SdlWindowBackend::Create({}, error);
  ASSERT_TRUE(window) << error;
  sdltest::SandboxScene scene;
  scene.Sprite("Turned crate", "crate", {0, 1, 0}, 30)->localRotation = 33;
  // The window's own pixels as presented (a screenshot paints the frame again offscreen).
  SDL_Window* own = nullptr;
  for (Uint32 id = 1; id < 256; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) own = w;
  ASSERT_TRUE(own);
  auto frame = [&] {
    window->BeginFrame();
    window->Draw(engine::BuildDrawList(scene.world), scene.camera);
    window->Present();
    std::vector<uint8_t> rgba;
    const SDL_Surface* surface = SDL_GetWindowSurface(own);
    if (!surface || surface->format->BytesPerPixel != 4) return rgba;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        const Uint32 p = static_cast<const Uint32*>(surface->pixels)[static_cast<size_t>(y) * static_cast<size_t>(surface->pitch / 4) + static_cast<size_t>(x)];
        Uint8 r, g, b;
        SDL_GetRGB(p, surface->format, &r, &g, &b);
        rgba.insert(rgba.end(), {r, g, b, 255});
      }
    return rgba;
  };
  const std::vector<uint8_t> first = frame();
  window->Prepare(engine::BuildDrawList(scene.world), scene.camera);
  const std::vector<uint8_t> second = frame();
  const std::vector<uint8_t> third = frame();
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.size(), second.size());
  EXPECT_NE(first, second) << "the first frame already had the turned copy";
  EXPECT_EQ(second, third);
  // Where the crate stands (the window's middle, a unit up): mapped or copied, every pixel of
  // the part has its like within a pixel in the other frame (edges may move by one).
  size_t far = 0, part = 0;
  for (int y = 150; y < 330; ++y)
    for (int x = 540; x < 740; ++x) {
      const sdltest::Rgb a = sdltest::PixelAt(first, 1280, x, y);
      part += !sdltest::Near(sdltest::PixelAt(second, 1280, x, y), sdltest::kBackground, 8);
      bool alike = false;
      for (int dy = -1; dy <= 1 && !alike; ++dy)
        for (int dx = -1; dx <= 1 && !alike; ++dx) {
          const sdltest::Rgb b = sdltest::PixelAt(second, 1280, x + dx, y + dy);
          alike = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 48;
        }
      far += !alike;
    }
  EXPECT_GT(part, 5000u);
  EXPECT_LT(far, part / 25);  // a crate misplaced, mirrored or not turned: a third and more
}

TEST(Letterbox, FitsAndMapsBothWays) {
  const Vec2 design{1280, 720};
  const auto box = engine::Letterbox::Fit(design, {1000, 1000});
  EXPECT_FLOAT_EQ(box.w, 1000);
  EXPECT_FLOAT_EQ(box.h, 562.5f);
  EXPECT_FLOAT_EQ(box.y, 218.75f);
  const Vec2 out = box.ToOutput({0, 720}, design);
  EXPECT_FLOAT_EQ(out.x, 0);
  EXPECT_FLOAT_EQ(out.y, 218.75f);
  const Vec2 back = box.ToScreen(box.ToOutput({321, 123}, design), design);
  EXPECT_NEAR(back.x, 321, 1e-3);
  EXPECT_NEAR(back.y, 123, 1e-3);
}

TEST(PngIo, RoundTripsPixelsAndRejectsOtherFiles) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 6; ++i) rgba.insert(rgba.end(), {static_cast<uint8_t>(i * 40), 7, 200, 255});
  const auto path = sdltest::TempPng("roundtrip");
  std::string error;
  ASSERT_TRUE(engine::WritePng(path, 3, 2, rgba, error)) << error;
  auto img = engine::ReadPng(path, error);
  ASSERT_TRUE(img) << error;
  EXPECT_EQ(img->rgba, rgba);
  EXPECT_FALSE(engine::WritePng(path, 3, 3, rgba, error)) << "pixel count does not match";
  { std::ofstream(path) << "not a png"; }
  EXPECT_FALSE(engine::ReadPng(path, error));
  EXPECT_NE(error.find(path.string()), std::string::npos);
  std::filesystem::remove(path);
}
