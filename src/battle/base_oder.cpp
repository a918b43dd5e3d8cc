/*
 * Turns a lane number into a sorting order and writes it to the renderers of an object and its
 * children. The lane methods all take the number from OrderForRow and differ in the kind of
 * renderer they touch: mesh, sprite or particles. The lane itself is stored only through SetRow;
 * the others sort without changing row.
 */
#include "battle/base_oder.h"

#include <vector>

#include "engine/particle_system.h"
#include "engine/render_mesh_renderer.h"
#include "engine/sprite_renderer.h"

namespace battle {

// Renderers are looked up including inactive parts: a placed plant is sorted into its row
// before it is activated, and the order must already be right when it appears.
namespace {
constexpr bool kIncludeInactive = true;
}  // namespace

void BaseOder::SetRow(int32_t value) {
  row = value;
  // With setOder off the row is still stored, so code that compares rows keeps working.
  if (setOder) RigOderByRow(value);
}

int32_t BaseOder::Row() const {
  return row;
}

// With the default fields lane 2 gives 25 + 2 = 27. Callers take any negative result as "no such
// lane" and leave the renderers alone.
int32_t BaseOder::OrderForRow(int32_t lane) const {
  switch (lane) {
    case 0:
      return minOderRow1 + addOderByType;
    case 1:
      return minOderRow2 + addOderByType;
    case 2:
      return minOderRow3 + addOderByType;
    case 3:
      return minOderRow4 + addOderByType;
    case 4:
      return minOderRow5 + addOderByType;
    default:
      return -1;
  }
}

void BaseOder::RigOderByRow(int32_t lane) {
  const int32_t order = OrderForRow(lane);
  if (order < 0) return;
  // Only the first mesh renderer found is sorted; further ones keep their order.
  if (auto* mesh = gameObject()->GetComponentInChildren<engine::MeshRenderer>(kIncludeInactive))
    mesh->sortingOrder = order;
}

void BaseOder::TempRigOderByRow(int32_t lane) {
  RigOderByRow(lane);
}

void BaseOder::ImageOderByRow(int32_t lane) {
  const int32_t order = OrderForRow(lane);
  if (order < 0) return;
  if (auto* sprite = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(kIncludeInactive))
    sprite->sortingOrder = order;
}

void BaseOder::SetBulletOderByRow(int32_t lane) {
  const int32_t order = OrderForRow(lane);
  if (order < 0) return;
  if (auto* sprite = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(kIncludeInactive))
    sprite->sortingOrder = order;
  // Takes the lane, not the order, since it does its own lookup; it runs even when no sprite was
  // found.
  SetParticleRowOder(lane);
}

void BaseOder::SetParticleRowOder(int32_t lane) {
  const int32_t order = OrderForRow(lane);
  if (order < 0) return;
  setOderAll(order);
}

void BaseOder::setOderAll(int32_t order) {
  if (auto* own = GetComponent<engine::ParticleSystem>()) own->sortingOrder = order;
  for (auto* particles :
       gameObject()->GetComponentsInChildren<engine::ParticleSystem>(kIncludeInactive))
    particles->sortingOrder = order;
}

// The order is written as given, without the check for negative values that the lane methods make.
void BaseOder::FindChild(engine::GameObject* node, int32_t order) {
  if (!node) return;
  for (auto* sprite : node->GetComponentsInChildren<engine::SpriteRenderer>(kIncludeInactive))
    sprite->sortingOrder = order;
}

void BaseOder::FindChildSetRow(engine::GameObject* node, int32_t lane) {
  if (!node) return;
  // GetComponentsInChildren walks depth first, an object before its children.
  for (auto* oder : node->GetComponentsInChildren<BaseOder>(kIncludeInactive)) oder->SetRow(lane);
}

}  // namespace battle
