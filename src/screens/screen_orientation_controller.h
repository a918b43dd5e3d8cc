#pragma once
// ScreenOrientationController: switches the screen orientation for the payment web views and
// calls back once the screen has followed (or after 30 frames).

#include <cstdint>
#include <functional>

#include "engine/reflect.h"

namespace screens {
enum class ScreenOrientation : int32_t {
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5
};
}  // namespace screens
BW_ENUM_NAMES(screens::ScreenOrientation, {screens::ScreenOrientation::Portrait, "Portrait"},
              {screens::ScreenOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
              {screens::ScreenOrientation::LandscapeLeft, "LandscapeLeft"},
              {screens::ScreenOrientation::LandscapeRight, "LandscapeRight"},
              {screens::ScreenOrientation::AutoRotation, "AutoRotation"});

namespace screens {

class ScreenOrientationController : public ::engine::Component {
  BW_COMPONENT(ScreenOrientationController, ::engine::Component)
 public:
  static inline engine::Handle<ScreenOrientationController> _instance;

  std::function<void()> _complete;  // run once when the switch is over
  bool _waitComplete = false;
  int32_t _width = 0;  // screen width before the switch
  int32_t _frame = 0;  // frames waited

  template <class B>
  static void Describe(B& b) {
    b.Field("_waitComplete", &ScreenOrientationController::_waitComplete);
    b.Field("_width", &ScreenOrientationController::_width);
    b.Field("_frame", &ScreenOrientationController::_frame);
  }

  // Created on first use on a persistent object "ScreenOrientationController".
  static ScreenOrientationController* Instance();
  void SwitchOrientation(ScreenOrientation orientation, std::function<void()> complete);

  void Update() override;
};

}  // namespace screens
