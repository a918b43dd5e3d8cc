#include "screens/toggle_controller.h"

namespace screens {

void ToggleController::OnClickItem(bool /*isOn*/) {}

void ToggleController::OnClickGold(bool /*isOn*/) {}

}  // namespace screens
