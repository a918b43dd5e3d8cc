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
    b.Method("Init", &Victory::Init);
    b.Method("MenuClick", &Victory::MenuClick);
    b.Method("ReplayClick", &Victory::ReplayClick);
    b.Method("NextClick", &Victory::NextClick);
  }

  void Init(int32_t drop, int32_t total) override;
  void MenuClick();
  void ReplayClick();
  void NextClick();

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task CountUp();
};

}  // namespace screens
