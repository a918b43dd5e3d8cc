/*
 * Writes the state passed to each toggle handler to the log as "True" or "False", and changes
 * nothing else.
 */
#include "screens/toggle_controller.h"

#include <string>

#include "engine/log.h"

namespace screens {

namespace {

const char* Flag(bool on) {
  return on ? "True" : "False";
}

}  // namespace

void ToggleController::OnClickItem(bool isOn) {
  engine::Debug::Log(std::string("OnClickItem, msg=") + Flag(isOn));
}

void ToggleController::OnClickGold(bool isOn) {
  engine::Debug::Log(std::string("OnClickGold, isOn=") + Flag(isOn));
}

}  // namespace screens
