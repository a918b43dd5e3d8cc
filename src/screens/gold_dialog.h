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
  }

 protected:
  // The running count-up; a new Init restarts it from the new numbers.
  engine::CoroutineHandle countUp_;
};

}  // namespace screens
