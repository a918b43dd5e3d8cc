/*
 * Switches an object on or off by asking the dialog manager for its present state at each open or
 * close event, so no count of dialogs is kept here.
 */
#include "account/dialogs/dialog_mask.h"

#include "engine/game_object.h"
#include "framework/s_dialog_manager.h"

namespace UserLogin {

void DialogMask::Awake() {
  auto& listener = Master::SDialogManager::listener();
  listener.OnDialogOpen(this, [this](const std::string&) { Refresh(); });
  listener.OnDialogClose(this, [this](const std::string&) { Refresh(); });
  gameObject()->SetActive(false);
}

// The callbacks capture this, so they must not outlive the component.
void DialogMask::OnDestroy() {
  Master::SDialogManager::listener().Remove(this);
}

void DialogMask::Refresh() {
  gameObject()->SetActive(Master::SDialogManager::instance().hasAnyDialog());
}

void RegisterAccountDialogComponents() {
  engine::TypeRegistry::Register<DialogMask>();
}

}  // namespace UserLogin
