#pragma once
// ToggleController: logs the shop's item and gold toggles.

#include "engine/reflect.h"

namespace screens {

class ToggleController : public ::engine::Component {
  BW_COMPONENT(ToggleController, ::engine::Component)
 public:
  template <class B>
  static void Describe(B& b) {
    b.Method("OnClickItem", &ToggleController::OnClickItem);
    b.Method("OnClickGold", &ToggleController::OnClickGold);
  }

  void OnClickItem(bool isOn);
  void OnClickGold(bool isOn);
};

}  // namespace screens
