#pragma once
// Popup: the gift confirmation, on its own Animator; used on the home screen and in battle.

#include "engine/reflect.h"

namespace screens {

class Popup : public ::engine::Component {
  BW_COMPONENT(Popup, ::engine::Component)
 public:
  template <class B>
  static void Describe(B& b) {
    b.Method("OkClick", &Popup::OkClick);
  }

  // Closes, then tells the home screen and the battle, whichever exist.
  void OkClick();
};

}  // namespace screens
