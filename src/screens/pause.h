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
    b.Method("Init", &Pause::Init);
    b.Method("MenuClick", &Pause::MenuClick);
    b.Method("ReplayClick", &Pause::ReplayClick);
    b.Method("ContinueClick", &Pause::ContinueClick);
  }

  void Init(int32_t drop, int32_t total) override;
  void MenuClick();
  void ReplayClick();
  void ContinueClick();

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task CountUp();
};

}  // namespace screens
