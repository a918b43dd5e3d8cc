// Animator controllers (content/animators): parameters, states and transitions.
#include <cstddef>
#include <cstdint>

#include "content_fuzz.h"
#include "engine/animator.h"

// A ContentError is an accepted refusal of a malformed controller; any other exception escapes the
// target and ends the run as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::PlaceInput("animators", data, size);
  try {
    (void)engine::AnimatorController::Load(fuzz::kName);
  } catch (const engine::ContentError&) {
  }
  return 0;
}
