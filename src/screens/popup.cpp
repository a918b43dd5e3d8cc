/*
 * Handles the popup's confirmation by clearing its show flag and forwarding the OK through each
 * manager's static instance, skipping an empty one.
 */
#include "screens/popup.h"

#include "battle/game_manager.h"
#include "screens/dialog_support.h"
#include "screens/home_manager.h"

namespace screens {

void Popup::OkClick() {
  SetShowFlag(gameObject(), false, "Popup");
  if (HomeManager* home = HomeManager::instance.Get()) home->HaveGiftOK();
  if (battle::GameManager* battle = battle::GameManager::instance.Get()) battle->HaveGiftOK();
}

}  // namespace screens
