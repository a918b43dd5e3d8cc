#include "battle/skill_item.h"

namespace battle {

void SkillItem::ApplyItem(engine::GameObject* /*targetObject*/, engine::Vec2 /*point*/) {}

void SkillItem::UseItem() {}

void SkillItem::StartLock() {}

engine::Task SkillItem::CooldownStep(float /*wait*/) {
  co_return;
}

bool SkillItem::WantsPointer() const {
  return true;
}

void SkillItem::OnPointerDown(engine::PointerEventData& /*e*/) {}

void SkillItem::OnBeginDrag(engine::PointerEventData& /*e*/) {}

void SkillItem::OnDrag(engine::PointerEventData& /*e*/) {}

void SkillItem::OnEndDrag(engine::PointerEventData& /*e*/) {}

}  // namespace battle
