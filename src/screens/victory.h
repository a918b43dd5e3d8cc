#pragma once
// Victory: the victory dialog; its count-up ends by saving the total, and only then
// do its buttons work.

#include <cstdint>

#include "engine/coroutine.h"
#include "engine/reflect.h"
#include "screens/gold_dialog.h"

namespace screens {

class Victory : public GoldDialog {
  BW_COMPONENT(Victory, GoldDialog)
 public:
  template <class B>
  static void Describe(B& b) {
    GoldDialog::Describe(b);
    b.Method("MenuClick", &Victory::MenuClick);
    b.Method("ReplayClick", &Victory::ReplayClick);
    b.Method("NextClick", &Victory::NextClick);
  }

  void MenuClick();
  void ReplayClick();
  void NextClick();

 protected:
  // The total is saved and the buttons come alive.
  void CountedUp() override;
};

}  // namespace screens
