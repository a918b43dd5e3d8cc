#include "screens/screen_orientation_controller.h"

#include <utility>

#include "engine/log.h"
#include "engine/render_screen.h"
#include "engine/world.h"

namespace screens {

namespace {

// A screen that has not followed after this many frames is taken as settled anyway.
constexpr int32_t kMaxFramesToWait = 30;

}  // namespace

ScreenOrientationController* ScreenOrientationController::Instance() {
  if (ScreenOrientationController* existing = _instance.Get()) return existing;
  engine::World* world = engine::World::Current();
  if (!world) {
    engine::Debug::LogError("ScreenOrientationController: no world to live in");
    return nullptr;
  }
  engine::GameObject* host = world->CreateObject("ScreenOrientationController");
  engine::DontDestroyOnLoad(host);
  _instance = host->AddComponent<ScreenOrientationController>();
  return _instance.Get();
}

void ScreenOrientationController::SwitchOrientation(ScreenOrientation /*orientation*/,
                                                    std::function<void()> complete) {
  // The switch resizes the UI through the UI kit's content scaler, which sets the design
  // resolution for the new orientation; without one there is nothing to switch, and the
  // caller still gets its callback so its flow goes on.
  if (complete) complete();
  engine::Debug::LogError("uiContentScaler == null");
}

void ScreenOrientationController::Update() {
  if (!_waitComplete) return;
  ++_frame;
  if (static_cast<int32_t>(engine::Screen::width()) == _width && _frame <= kMaxFramesToWait) return;
  _waitComplete = false;
  // Forgotten before it runs, so a callback that starts another switch is kept.
  auto complete = std::exchange(_complete, nullptr);
  if (complete) complete();
}

}  // namespace screens
