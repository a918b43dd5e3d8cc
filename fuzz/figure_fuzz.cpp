// Figures (content/figures): bones, slots, skins and their animations.
#include <cstddef>
#include <cstdint>

#include "content_fuzz.h"
#include "engine/figure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::PlaceInput("figures", data, size);
  try {
    (void)engine::Figure::Load(fuzz::kName);
  } catch (const engine::ContentError&) {
  }
  return 0;
}
