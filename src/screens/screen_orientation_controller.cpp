#include "screens/screen_orientation_controller.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "engine/render_screen.h"
#include "engine/world.h"
#include "ui/ui_content_scaler.h"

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

void ScreenOrientationController::SwitchOrientation(ScreenOrientation orientation,
                                                    std::function<void()> complete) {
  // The switch resizes the UI through the UI kit's content scaler, which sets the design
  // resolution for the new orientation; without one there is nothing to switch, and the
  // caller still gets its callback so its flow goes on.
  ui::UIContentScaler* scaler = ui::UIContentScaler::instance();
  if (!scaler) {
    if (complete) complete();
    engine::Debug::LogError("uiContentScaler == null");
    return;
  }
  _complete = std::move(complete);
  _width = static_cast<int32_t>(engine::Screen::width());
  _frame = 0;
  _waitComplete = true;
  const bool landscape = orientation == ScreenOrientation::LandscapeLeft;
  // The desktop's screen is the engine's design screen: turning the device turns it.
  const engine::Vec2 screen = engine::Screen::size();
  const float longSide = std::max(screen.x, screen.y), shortSide = std::min(screen.x, screen.y);
  engine::Screen::SetSize(landscape ? engine::Vec2{longSide, shortSide} : engine::Vec2{shortSide, longSide});
  const int32_t a = scaler->designResolutionX, b = scaler->designResolutionY;
  if (landscape)
    scaler->SetDesignResolution(std::max(a, b), std::min(a, b));
  else
    scaler->SetDesignResolution(std::min(a, b), std::max(a, b));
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
