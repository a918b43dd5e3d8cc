#pragma once
// UserLoginObj: the boot component of the first scene. The first one to wake is kept across
// scene loads; every one starts the player (SPlayer::CheckInit runs once) and adds the
// "UserLogin" UI package.
#include "engine/reflect.h"

namespace Master {

class UserLoginObj : public ::engine::Component {
  BW_COMPONENT(UserLoginObj, ::engine::Component)
 public:
  static inline engine::Handle<UserLoginObj> instance;
  static UserLoginObj* Instance() { return instance.Get(); }

  bool isEnterMainScene = false;

  template <class B>
  static void Describe(B& b) {
    b.Field("isEnterMainScene", &UserLoginObj::isEnterMainScene);
    b.Method("EnterMainScene", &UserLoginObj::EnterMainScene);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  // Sets isEnterMainScene and starts the quiet login of the remembered account.
  void EnterMainScene();

 private:
  bool loginStarted_ = false;
};

}  // namespace Master
