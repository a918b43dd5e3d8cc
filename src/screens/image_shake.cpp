/*
 * Start launches an endless coroutine only if an Animator is present; the first shake comes at
 * once, before any pause.
 */
#include "screens/image_shake.h"

#include "engine/animator.h"
#include "engine/log.h"
#include "engine/random.h"

namespace screens {

namespace {

// Whole seconds between shakes, both ends included.
constexpr int32_t kMinShakePause = 2;
constexpr int32_t kMaxShakePause = 6;

}  // namespace

engine::Task ImageShake::Shake() {
  for (;;) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("shake");
    // The integer Range leaves out its upper bound, so the + 1 makes 6 a possible pause.
    co_await engine::Wait(engine::Random::Range(kMinShakePause, kMaxShakePause + 1));
  }
}

void ImageShake::Start() {
  if (!GetComponent<engine::Animator>()) {
    engine::Debug::LogError("ImageShake: \"" + gameObject()->name + "\" has no Animator");
    return;
  }
  StartCoroutine(Shake());
}

}  // namespace screens
