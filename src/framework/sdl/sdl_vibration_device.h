#pragma once
// A VibrationDevice over SDL: the first haptic device with rumble, else the first game
// controller that can rumble. Opening answers nullptr when the machine has neither (a desktop
// without a pad, a headless run), and SVibrationManager then logs requests as no-ops.
#include <memory>

#include "framework/s_vibration_manager.h"

namespace Master {

std::unique_ptr<VibrationDevice> OpenSdlVibrationDevice();

}  // namespace Master
