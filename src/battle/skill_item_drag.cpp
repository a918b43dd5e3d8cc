#include "battle/skill_item_drag.h"

namespace battle {

int32_t SkillItemDrag::AcceptedLayer() const {
  return {};
}

void SkillItemDrag::OnTriggerEnter2D(engine::Collider2D& /*other*/) {}

void SkillItemDrag::OnTriggerExit2D(engine::Collider2D& /*other*/) {}

}  // namespace battle
