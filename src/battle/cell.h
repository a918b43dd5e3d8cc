#pragma once
// Cell: one placement spot of the field. Its trigger box lets a dragged card find it; closing
// a lane disables the boxes of its cells.

#include <cstdint>

#include "engine/reflect.h"

namespace battle {
// Authored kind of a field spot; battle logic does not consult it.
enum class ObjectType : int32_t { NONE = 0, Cell = 1, Plant = 2 };
}  // namespace battle
BW_ENUM_NAMES(battle::ObjectType, {battle::ObjectType::NONE, "NONE"},
              {battle::ObjectType::Cell, "Cell"}, {battle::ObjectType::Plant, "Plant"});

namespace battle {

class Cell : public ::engine::Component {
  BW_COMPONENT(Cell, ::engine::Component)
 public:
  int32_t id = 0;   // position in GameManager::GridCell, assigned at battle creation
  int32_t row = 0;  // lane 0..4
  int32_t colum = 0;
  ObjectType type = ObjectType::Cell;
  bool hasPlant = false;

  template <class B>
  static void Describe(B& b) {
    b.Field("id", &Cell::id);
    b.Field("row", &Cell::row);
    b.Field("colum", &Cell::colum);
    b.Field("type", &Cell::type);
    b.Field("hasPlant", &Cell::hasPlant);
  }
};

}  // namespace battle
