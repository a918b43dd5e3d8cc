#pragma once
// MagicItemSelected: one slot of the loadout's selected-items bar (display only).

#include "battle/selected_slot.h"
#include "engine/reflect.h"

namespace battle {

class MagicItemSelected : public SelectedSlot {
  BW_COMPONENT(MagicItemSelected, SelectedSlot)
 public:
  template <class B>
  static void Describe(B& b) {
    SelectedSlot::Describe(b);
  }
};

}  // namespace battle
