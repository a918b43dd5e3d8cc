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
    b.Method("Init", &Defeated::Init);
    b.Method("MenuClick", &Defeated::MenuClick);
    b.Method("ReplayClick", &Defeated::ReplayClick);
    b.Method("ContinueClick", &Defeated::ContinueClick);
  }

  void Init(int32_t drop, int32_t total) override;
  void MenuClick();
  void ReplayClick();
  void ContinueClick();

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task CountUp();
};

}  // namespace screens
