/*
 * Positions an object's active children in rows and columns by writing their local x and y,
 * leaving z alone. Each LateUpdate counts the eligible children and lays them out again when the
 * count differs from the last one arranged.
 */
#include "engine/grid_layout.h"

#include <algorithm>

namespace engine {

void GridLayout::Arrange() {
  std::vector<GameObject*> items;
  for (size_t i = 0; i < gameObject()->childCount(); ++i)
    if (GameObject* c = gameObject()->GetChild(i); c->activeSelf() && !c->IsDestroyed()) items.push_back(c);
  // Stored before the early return, so an empty grid isn't arranged again every frame. That return
  // also keeps perRow from being 0 in the divisions below.
  arrangedCount_ = items.size();
  if (items.empty()) return;
  const int32_t perRow = columns > 0 ? columns : static_cast<int32_t>(items.size());
  const int32_t cols = std::min<int32_t>(perRow, static_cast<int32_t>(items.size()));
  // Rounds up: 6 items at 4 per row give (6 + 3) / 4 = 2 rows. With the default sizes the grid is
  // 424 by 208 and starts at (-162, 54); item 5 lands in column 1, row 1, at (-54, -54).
  const int32_t rows = (static_cast<int32_t>(items.size()) + perRow - 1) / perRow;
  const float width = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
  const float height = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  // Top-left of the first cell's centre, y up.
  const Vec2 origin = centered ? Vec2{-width / 2 + cellSize.x / 2, height / 2 - cellSize.y / 2}
                               : Vec2{cellSize.x / 2, -cellSize.y / 2};
  for (size_t i = 0; i < items.size(); ++i) {
    const int32_t col = static_cast<int32_t>(i) % perRow;
    const int32_t row = static_cast<int32_t>(i) / perRow;
    items[i]->localPosition.x = origin.x + static_cast<float>(col) * (cellSize.x + spacing.x);
    items[i]->localPosition.y = origin.y - static_cast<float>(row) * (cellSize.y + spacing.y);
  }
}

void GridLayout::LateUpdate() {
  size_t count = 0;
  for (size_t i = 0; i < gameObject()->childCount(); ++i)
    if (GameObject* c = gameObject()->GetChild(i); c->activeSelf() && !c->IsDestroyed()) ++count;
  if (count != arrangedCount_) Arrange();
}

}  // namespace engine
