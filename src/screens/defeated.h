#pragma once
// Defeated: the defeat dialog; continuing resumes the same battle. Saves nothing.

#include <cstdint>

#include "engine/coroutine.h"
#include "engine/reflect.h"
#include "screens/gold_dialog.h"

namespace screens {

class Defeated : public GoldDialog {
  BW_COMPONENT(Defeated, GoldDialog)
 public:
  template <class B>
  static void Describe(B& b) {
    GoldDialog::Describe(b);
    b.Method("MenuClick", &Defeated::MenuClick);
    b.Method("ReplayClick", &Defeated::ReplayClick);
    b.Method("ContinueClick", &Defeated::ContinueClick);
  }

  void MenuClick();
  void ReplayClick();
  void ContinueClick();
};

}  // namespace screens
