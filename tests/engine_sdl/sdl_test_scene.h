/*
 * Builds one fixed world in a constructor and gives tests the means to check a picture of it.
 * SandboxScene fills its world in a set order and keeps raw pointers to the camera, canvas and
 * label, so a test can alter them before drawing. The free functions work on RGBA bytes, four to a
 * pixel, and ignore alpha: PixelAt picks a colour and Near compares it with an engine colour such
 * as kBackground.
 */
#pragma once
// A small scene for the SDL backend tests: a camera, the sandbox sprites, particles and a
// canvas with a bar and a label.
#include <filesystem>
#include <set>
#include <string>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/content.h"
#include "engine/particle_system.h"
#include "engine/sdl/png_io.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/sprite.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"

namespace sdltest {

// Everything in this binary runs headless.
inline const bool kHeadless = (engine::ConfigureHeadless(), true);

// One shared object for the whole binary; the scene copies it into the camera when built, so a
// later change does not reach an existing scene.
inline engine::Color kBackground{0.2f, 0.4f, 0.8f, 1};
inline engine::Color kBarColor{0, 1, 0, 1};

struct SandboxScene {
  engine::World world;
  engine::Camera* camera = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::Text* label = nullptr;

  SandboxScene() {
    // The root and the sprite cache are static, so building a scene changes them for the whole
    // process.
    engine::Content::SetRoot(BW_CONTENT_DIR);
    engine::Sprite::ClearCache();
    auto* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 3;  // 6 units tall
    camera->backgroundColor = kBackground;
    Sprite("Ground", "ground", {0, -1.5f, 0}, 0);
    Sprite("Crate", "crate", {-2, -1, 0}, 5);
    Sprite("Ball", "ball", {1.5f, -1, 0}, 5);
    Sprite("Glow", "glow", {3.5f, 1.5f, 0}, 10);
    auto* fx = world.CreateObject("Sparks");
    fx->localPosition = {-4, 1.5f, 0};
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    ps->burst = 30;
    ps->startColor = {1, 0.9f, 0.2f, 1};
    ps->sortingOrder = 20;
    ps->Play();
    // A fixed step after Play, not elapsed time, sets the age of the burst.
    ps->Simulate(0.3f);

    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* bar = world.CreateObject("Bar", canvas);
    bar->localPosition = {-440, 300, 0};  // a 400 x 40 bar at the top left
    bar->AddComponent<engine::UIRect>()->size = {400, 40};
    auto* image = bar->AddComponent<engine::Image>();
    image->color = kBarColor;
    image->fillAmount = 0.5f;
    auto* labelObject = world.CreateObject("Label", canvas);
    labelObject->localPosition = {300, 300, 0};
    labelObject->AddComponent<engine::UIRect>()->size = {500, 60};
    label = labelObject->AddComponent<engine::Text>();
    label->text = "Mặt trời: 150";
    label->fontSize = 40;
    label->bold = true;
  }

  engine::GameObject* Sprite(const char* name, const char* sprite, engine::Vec3 at, int32_t order) {
    auto* o = world.CreateObject(name);
    o->localPosition = at;
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = order;
    return o;
  }
};

// Only builds the path, so equal stems share one file.
inline std::filesystem::path TempPng(const std::string& stem) {
  return std::filesystem::temp_directory_path() / ("bw_sdl_test_" + stem + ".png");
}

inline size_t DistinctColors(const engine::PngImage& img) {
  std::set<uint32_t> colors;
  // The bound drops an incomplete last pixel: 10 bytes give two pixels, and an empty image gives
  // 0.
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
    colors.insert(static_cast<uint32_t>(img.rgba[i]) << 16 |
                  static_cast<uint32_t>(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
  return colors.size();
}

struct Rgb {
  int r, g, b;
};
// The caller must keep x and y inside the picture, since the index is not checked.
inline Rgb PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
  // Rows lie end to end: width 10, x 3, y 2 gives (20 + 3) * 4 = 92.
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}
inline bool Near(Rgb p, engine::Color c, int tolerance = 3) {
  // Rounds to the nearest byte: 0.2 becomes 51, so red from 48 to 54 passes at the default
  // tolerance.
  auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
  return std::abs(p.r - byte(c.r)) <= tolerance && std::abs(p.g - byte(c.g)) <= tolerance &&
         std::abs(p.b - byte(c.b)) <= tolerance;
}

}  // namespace sdltest
