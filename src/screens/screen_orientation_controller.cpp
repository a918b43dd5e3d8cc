#include "screens/screen_orientation_controller.h"

namespace screens {

ScreenOrientationController* ScreenOrientationController::Instance() {
  return {};
}

void ScreenOrientationController::SwitchOrientation(ScreenOrientation /*orientation*/,
                                                    std::function<void()> /*complete*/) {}

void ScreenOrientationController::Update() {}

}  // namespace screens
