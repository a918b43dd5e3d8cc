#pragma once
// Pause: the battle's pause dialog; counts the gold shown but saves nothing.

#include <cstdint>

#include "engine/coroutine.h"
#include "engine/reflect.h"
#include "screens/gold_dialog.h"

namespace screens {

class Pause : public GoldDialog {
  BW_COMPONENT(Pause, GoldDialog)
 public:
  template <class B>
  static void Describe(B& b) {
    GoldDialog::Describe(b);
    b.Method("MenuClick", &Pause::MenuClick);
    b.Method("ReplayClick", &Pause::ReplayClick);
    b.Method("ContinueClick", &Pause::ContinueClick);
  }

  void MenuClick();
  void ReplayClick();
  void ContinueClick();
};

}  // namespace screens
