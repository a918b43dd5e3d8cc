#pragma once
// Defeated: the defeat dialog; continuing resumes the same battle. Saves nothing.

#include <cstdint>

#include "battle/battle_dialog.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace screens {

class Defeated : public ::engine::Component, public battle::BattleDialog {
  BW_COMPONENT(Defeated, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> Logo;
  engine::Handle<engine::GameObject> Content;  // child 0 shows the gold earned, child 1 the total
  bool hasUp = true;                           // run the count-up
  bool hasClick = false;                       // the victory dialog's buttons work
  int32_t goldDrop = 0;
  int32_t goldTotal = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("Logo", &Defeated::Logo);
    b.Field("Content", &Defeated::Content);
    b.Field("hasUp", &Defeated::hasUp);
    b.Field("hasClick", &Defeated::hasClick);
    b.Field("goldDrop", &Defeated::goldDrop);
    b.Field("goldTotal", &Defeated::goldTotal);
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

 private:
  // The running count-up; a new Init restarts it from the new numbers.
  engine::CoroutineHandle countUp_;
};

}  // namespace screens
