#include "framework/user_login_obj.h"

#include "engine/world.h"
#include "framework/s_player.h"
#include "framework/s_player_seams.h"

namespace Master {

void UserLoginObj::Awake() {
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
  }
  SPlayer::instance().CheckInit();
  if (SPlayerSeams::addUpkPackage) SPlayerSeams::addUpkPackage("UserLogin");
}

void UserLoginObj::Start() { SPlayer::instance().OnEnterMainScene(); }

// Once the main scene is entered the quiet login starts once, not again on every frame: each
// start would send another login request for the same account.
void UserLoginObj::Update() {
  if (isEnterMainScene && !loginStarted_) EnterMainScene();
}

void UserLoginObj::EnterMainScene() {
  isEnterMainScene = true;
  loginStarted_ = true;
  if (SPlayerSeams::quietLoginLastUser) SPlayerSeams::quietLoginLastUser();
}

}  // namespace Master
