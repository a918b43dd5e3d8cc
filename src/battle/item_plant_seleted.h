#pragma once
// ItemPlantSeleted: one slot of the loadout's selected-plants bar (display only).

#include "battle/selected_slot.h"
#include "engine/reflect.h"

namespace battle {

class ItemPlantSeleted : public SelectedSlot {
  BW_COMPONENT(ItemPlantSeleted, SelectedSlot)
 public:
  template <class B>
  static void Describe(B& b) {
    SelectedSlot::Describe(b);
  }
};

}  // namespace battle
