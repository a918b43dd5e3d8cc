#pragma once
// Pause: the battle's pause dialog; counts the gold shown but saves nothing.

#include <cstdint>

#include "battle/battle_dialog.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace screens {

class Pause : public ::engine::Component, public battle::BattleDialog {
  BW_COMPONENT(Pause, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> Logo;
  engine::Handle<engine::GameObject> Content;  // child 0 shows the gold earned, child 1 the total
  bool hasUp = true;                           // run the count-up
  bool hasClick = false;                       // the victory dialog's buttons work
  int32_t goldDrop = 0;
  int32_t goldTotal = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("Logo", &Pause::Logo);
    b.Field("Content", &Pause::Content);
    b.Field("hasUp", &Pause::hasUp);
    b.Field("hasClick", &Pause::hasClick);
    b.Field("goldDrop", &Pause::goldDrop);
    b.Field("goldTotal", &Pause::goldTotal);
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

 private:
  // The running count-up; a new Init restarts it from the new numbers.
  engine::CoroutineHandle countUp_;
};

}  // namespace screens
