#pragma once
// Lays out an object's active children in a grid of cells (UI lists: the loadout's plant grid,
// the item bar). Children are placed in sibling order, row by row from the top left of the
// grid, whenever their number changes or a field does.
#include "engine/component.h"
#include "engine/reflect.h"

namespace engine {

class GridLayout : public Component {
  BW_COMPONENT(GridLayout, ::engine::Component)
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{8, 8};
  int32_t columns = 4;      // cells per row; 0 or less lays everything out in one row
  bool centered = true;     // the grid's centre sits on the object; else its top-left corner

  template <class B>
  static void Describe(B& b) {
    b.Field("cellSize", &GridLayout::cellSize);
    b.Field("spacing", &GridLayout::spacing);
    b.Field("columns", &GridLayout::columns);
    b.Field("centered", &GridLayout::centered);
    b.Method("Arrange", &GridLayout::Arrange);
  }

  // Places the children now.
  void Arrange();
  void Start() override { Arrange(); }
  void LateUpdate() override;

 private:
  size_t arrangedCount_ = static_cast<size_t>(-1);
};

}  // namespace engine
