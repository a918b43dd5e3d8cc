/*
 * Fills two static hooks with lambdas that look up the login manager only when called, so
 * installing them needs no instance.
 */
#include "account/account_setup.h"

#include "account/login_net_manager.h"
#include "framework/login_big_tips.h"
#include "framework/s_player_seams.h"

namespace UserLogin {

void InstallAccountHooks() {
  Master::SPlayerSeams::quietLoginLastUser = [] { LoginNetManager::Instance().QuiteLoginLastUser(); };
  LoginUiHooks::showBigTips = [](const std::string& text) { Master::LoginBigTips::ShowTips(text); };
}

}  // namespace UserLogin
