#include "battle/skill_item_drag.h"

#include <algorithm>

#include "battle/data_shop.h"
#include "engine/collider.h"
#include "engine/layers.h"

namespace battle {

namespace {

constexpr engine::Vec2 kRestScale{1, 1};
// The object the item will act on stands out a little.
constexpr engine::Vec2 kTargetScale{1.1f, 1.1f};

}  // namespace

int32_t SkillItemDrag::AcceptedLayer() const {
  switch (static_cast<MagicEffect>(id)) {
    case MagicEffect::Shield:
    case MagicEffect::ReviveRing:
    case MagicEffect::PowerBuff:
    case MagicEffect::SpeedBuff:
      return engine::LayerMask::NameToLayer("Plants");
    case MagicEffect::CannonReload:
      return engine::LayerMask::NameToLayer("All");
    case MagicEffect::Bomb:
    case MagicEffect::Thunder:
      return engine::LayerMask::NameToLayer("Monsters");
  }
  return -1;  // an unknown item acts on nothing
}

void SkillItemDrag::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject* o = other.gameObject();
  if (o->layer != AcceptedLayer()) return;
  // Objects destroyed while listed drop out here, so the target is always a live object.
  std::erase_if(tempsObject, [](const auto& h) { return !h; });
  tempsObject.emplace_back(o);
  for (auto& listed : tempsObject) listed->localScale = kRestScale;
  targetObject = tempsObject.back();
  targetObject->localScale = kTargetScale;
}

void SkillItemDrag::OnTriggerExit2D(engine::Collider2D& other) {
  engine::GameObject* o = other.gameObject();
  if (o->layer != AcceptedLayer()) return;
  if (auto it = std::find(tempsObject.begin(), tempsObject.end(), o); it != tempsObject.end())
    tempsObject.erase(it);
  // An object the marker has left is never the target any more, so it must not stay
  // enlarged, even while the marker still covers others.
  o->localScale = kRestScale;
  std::erase_if(tempsObject, [](const auto& h) { return !h; });
  if (!tempsObject.empty()) {
    for (auto& listed : tempsObject) listed->localScale = kRestScale;
    targetObject = tempsObject.back();
    return;
  }
  if (targetObject) targetObject->localScale = kRestScale;
  targetObject.Reset();
}

}  // namespace battle
