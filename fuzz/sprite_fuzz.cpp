// Sprites (content/sprites): an image region, its pivot and its mesh.
#include <cstddef>
#include <cstdint>

#include "content_fuzz.h"
#include "engine/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::PlaceInput("sprites", data, size);
  engine::Sprite::ClearCache();
  try {
    (void)engine::Sprite::Load(fuzz::kName);
  } catch (const engine::ContentError&) {
  }
  return 0;
}
