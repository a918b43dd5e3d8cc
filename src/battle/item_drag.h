#pragma once
// ItemDrag: on the plant image being dragged from a card; tracks the free cells it overlaps.

#include <cstdint>
#include <vector>

#include "engine/reflect.h"

namespace battle {

class ItemDrag : public ::engine::Component {
  BW_COMPONENT(ItemDrag, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> cellTarget;  // cell the plant goes to if released now
  engine::TemplateRef tempInCellPref;
  engine::Handle<engine::GameObject>
      tempInCell;  // ghost instance, hidden while no cell is targeted
  std::vector<engine::Handle<engine::GameObject>>
      cellTargetList;  // free cells overlapped, in order of entry

  template <class B>
  static void Describe(B& b) {
    b.Field("cellTarget", &ItemDrag::cellTarget);
    b.Field("tempInCellPref", &ItemDrag::tempInCellPref);
    b.Field("tempInCell", &ItemDrag::tempInCell);
    b.Field("cellTargetList", &ItemDrag::cellTargetList);
    b.Method("SetTempInCellPref", &ItemDrag::SetTempInCellPref);
    b.Method("SetOder", &ItemDrag::SetOder);
  }

  // Stores the template and creates the hidden ghost.
  void SetTempInCellPref(engine::TemplateRef ghost);
  void SetOder(int32_t order);

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace battle
