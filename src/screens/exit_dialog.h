#pragma once
// ExitDialog: the home screen's quit question, on its own Animator.

#include "engine/reflect.h"

namespace screens {

class ExitDialog : public ::engine::Component {
  BW_COMPONENT(ExitDialog, ::engine::Component)
 public:
  template <class B>
  static void Describe(B& b) {
    b.Method("OkClick", &ExitDialog::OkClick);
    b.Method("CancelClick", &ExitDialog::CancelClick);
  }

  // Closes and loads "Finish", which ends the app.
  void OkClick();
  void CancelClick();
};

}  // namespace screens
