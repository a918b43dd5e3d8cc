#pragma once
// Victory: the victory dialog; its count-up ends by saving the total, and only then
// do its buttons work.

#include <cstdint>

#include "battle/battle_dialog.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace screens {

class Victory : public ::engine::Component, public battle::BattleDialog {
  BW_COMPONENT(Victory, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> Logo;
  engine::Handle<engine::GameObject> Content;  // child 0 shows the gold earned, child 1 the total
  bool hasUp = true;                           // run the count-up
  bool hasClick = false;                       // the victory dialog's buttons work
  int32_t goldDrop = 0;
  int32_t goldTotal = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("Logo", &Victory::Logo);
    b.Field("Content", &Victory::Content);
    b.Field("hasUp", &Victory::hasUp);
    b.Field("hasClick", &Victory::hasClick);
    b.Field("goldDrop", &Victory::goldDrop);
    b.Field("goldTotal", &Victory::goldTotal);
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

 private:
  // The running count-up; a new Init restarts it from the new numbers.
  engine::CoroutineHandle countUp_;
};

}  // namespace screens
