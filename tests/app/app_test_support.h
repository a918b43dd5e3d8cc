#pragma once
// Set-up shared by the app's tests: a fresh game process state over the real content, and a
// look at a screenshot.
#include <png.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/content.h"
#include "engine/input.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "fresh_game.h"

namespace apptest {

// Clocks, content, component types, input and an empty in-memory store, as a new game has.
inline void FreshGame() {
  testsupport::StartLikeANewGame();
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::DeleteAll();
  engine::Random::Seed(engine::RandomGenerator::kDefaultSeed);
}

// Distinct colours of a PNG, read back with libpng; 0 when it cannot be read.
inline size_t DistinctColours(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return 0;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return 0;
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4)
    colours.insert(uint32_t{pixels[i]} << 24 | uint32_t{pixels[i + 1]} << 16 |
                   uint32_t{pixels[i + 2]} << 8 | pixels[i + 3]);
  return colours.size();
}

}  // namespace apptest
