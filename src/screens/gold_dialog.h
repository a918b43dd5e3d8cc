#pragma once
// GoldDialog: what the pause, victory and defeat dialogs share: the logo, the two gold labels
// and the numbers their count-up runs on.

#include <cstdint>

#include "battle/battle_dialog.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace screens {

class GoldDialog : public ::engine::Component, public battle::BattleDialog {
  BW_COMPONENT(GoldDialog, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> Logo;
  engine::Handle<engine::GameObject> Content;  // child 0 shows the gold earned, child 1 the total
  bool hasUp = true;                           // run the count-up
  bool hasClick = false;                       // the victory dialog's buttons work
  int32_t goldDrop = 0;
  int32_t goldTotal = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("Logo", &GoldDialog::Logo);
    b.Field("Content", &GoldDialog::Content);
    b.Field("hasUp", &GoldDialog::hasUp);
    b.Field("hasClick", &GoldDialog::hasClick);
    b.Field("goldDrop", &GoldDialog::goldDrop);
    b.Field("goldTotal", &GoldDialog::goldTotal);
    b.Method("Init", &GoldDialog::Init);
  }

  // Shows both numbers and, when hasUp, (re)starts the count-up from them.
  void Init(int32_t drop, int32_t total) override;
  // The count-up: after a second of real time (it runs while the battle is paused), one gold
  // a step from the earned number to the total, then CountedUp.
  engine::Task CountUp();

 protected:
  // What a dialog does once the earned gold is all counted into the total.
  virtual void CountedUp() {}

  // The running count-up; a new Init restarts it from the new numbers.
  engine::CoroutineHandle countUp_;
};

}  // namespace screens
