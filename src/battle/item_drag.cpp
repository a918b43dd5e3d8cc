/*
 * Tracks which free cells a dragged plant image overlaps and previews the plant there with a
 * ghost. Entering a free cell makes it the target and moves the ghost onto it; the target is
 * cleared and the ghost hidden once the last overlapped cell is left.
 */
#include "battle/item_drag.h"

#include <algorithm>

#include "battle/base_oder.h"
#include "battle/cell.h"
#include "engine/collider.h"
#include "engine/instantiate.h"
#include "engine/render_mesh_renderer.h"

namespace battle {

void ItemDrag::SetTempInCellPref(engine::TemplateRef ghost) {
  tempInCellPref = std::move(ghost);
  tempInCell = engine::Instantiate(tempInCellPref);
  if (engine::GameObject* g = tempInCell.Get()) g->SetActive(false);
}

void ItemDrag::SetOder(int32_t order) {
  if (auto* figure = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true))
    figure->sortingOrder = order;
}

void ItemDrag::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject* spot = other.gameObject();
  const Cell* cell = spot->GetComponent<Cell>();
  // Colliders without a Cell and occupied cells never enter the list, so they cannot become the
  // target.
  if (!cell || cell->hasPlant) return;
  cellTargetList.emplace_back(spot);
  cellTarget = cellTargetList.back();
  if (engine::GameObject* ghost = tempInCell.Get()) {
    ghost->SetPosition(spot->position());
    // The ghost takes the cell's row before it is shown, so it is sorted with that lane.
    if (auto* order = ghost->GetComponent<BaseOder>()) order->TempRigOderByRow(cell->row);
    ghost->SetActive(true);
  }
}

void ItemDrag::OnTriggerExit2D(engine::Collider2D& other) {
  if (cellTargetList.empty()) return;
  const engine::Handle<engine::GameObject> left = other.gameObject();
  auto it = std::find(cellTargetList.begin(), cellTargetList.end(), left);
  // A collider that was never listed, such as an occupied cell, is not found here and changes
  // nothing.
  if (it != cellTargetList.end()) cellTargetList.erase(it);
  if (cellTargetList.empty()) {
    cellTarget = nullptr;
    if (engine::GameObject* ghost = tempInCell.Get()) ghost->SetActive(false);
  }
}

}  // namespace battle
