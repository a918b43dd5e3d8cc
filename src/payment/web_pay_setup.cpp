/*
 * Hooks the payment manager into the player's host object and the login UI's refund action.
 */
#include "payment/web_pay_setup.h"

#include <utility>

#include "account/dialogs/login_ui_manager.h"
#include "engine/game_object.h"
#include "framework/s_player_seams.h"
#include "payment/web_pay_manager.h"

namespace payment {

void InstallWebPayHooks() {
  auto before = std::move(Master::SPlayerSeams::addHostComponents);
  // Wraps the earlier hook and runs it first, so its components are kept; installing twice still
  // adds one manager.
  Master::SPlayerSeams::addHostComponents = [before = std::move(before)](engine::GameObject& host) {
    if (before) before(host);
    if (!host.GetComponent<WebPayManager>()) host.AddComponent<WebPayManager>();
  };
  UserLogin::LoginUIManager::Jump2Refund = [] {
    if (WebPayManager* pay = WebPayManager::Instance()) pay->Jump2Refund();
  };
}

}  // namespace payment
