// Scenes (content/scenes): a list of root objects built like templates.
#include <cstddef>
#include <cstdint>

#include "app/game_app.h"
#include "content_fuzz.h"
#include "engine/instantiate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  app::GameApp::RegisterComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::PlaceInput("scenes", data, size);
  try {
    (void)engine::BuildScene(fuzz::kName);
  } catch (const engine::ContentError&) {
  }
  return 0;
}
