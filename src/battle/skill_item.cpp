#include "battle/skill_item.h"

#include <string>

#include "battle/base_oder.h"
#include "battle/base_plant.h"
#include "battle/cannon_soul.h"
#include "battle/crow_skill.h"
#include "battle/data_shop.h"
#include "battle/heal_plants.h"
#include "battle/monter_base.h"
#include "battle/prefs_keys.h"
#include "battle/skill_item_drag.h"
#include "engine/input.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/world.h"

namespace battle {

namespace {

// The marker floats above the field while it is dragged.
constexpr float kMarkerZ = 10;
// The first cooldown step; later steps last timeReload / 100.
constexpr float kFirstCooldownStep = 0.1f;
constexpr float kCooldownSteps = 100;

engine::Vec3 MarkerAt(engine::Vec2 point) {
  return {point.x, point.y, kMarkerZ};
}

// The plant's life component, which carries the shield, the ring and the buffs. A plant
// without one is a broken template: said once here, and the item is kept.
HealPlants* PlantLife(engine::GameObject* target) {
  if (!target->GetComponent<BasePlant>()) return nullptr;
  HealPlants* life = target->GetComponent<HealPlants>();
  if (!life) engine::Debug::LogError("SkillItem: plant \"" + target->name + "\" has no HealPlants");
  return life;
}

}  // namespace

void SkillItem::ApplyItem(engine::GameObject* targetObject, engine::Vec2 point) {
  if (!targetObject) return;
  switch (static_cast<MagicEffect>(id)) {
    case MagicEffect::Shield:
      if (HealPlants* life = PlantLife(targetObject)) {
        life->ReloadSeld();
        UseItem();
      }
      break;
    case MagicEffect::ReviveRing:
      if (HealPlants* life = PlantLife(targetObject)) {
        life->CreateRingRebon();
        UseItem();
      }
      break;
    case MagicEffect::CannonReload:
      // Only a cannon that has fired can be reloaded; a loaded one keeps the item.
      if (CannonSoul* cannon = targetObject->GetComponent<CannonSoul>();
          cannon && cannon->reloaded) {
        cannon->ReloadCanon();
        UseItem();
      }
      break;
    case MagicEffect::PowerBuff:
      if (HealPlants* life = PlantLife(targetObject)) {
        life->BuffPower();
        UseItem();
      }
      break;
    case MagicEffect::SpeedBuff:
      if (HealPlants* life = PlantLife(targetObject)) {
        life->BuffSpeed();
        UseItem();
      }
      break;
    case MagicEffect::Bomb:
    case MagicEffect::Thunder: {
      CrowSkill* bar = CrowSkill::instance.Get();
      if (!bar) {
        engine::Debug::LogError("SkillItem: no magic-item bar to create the effect");
        return;
      }
      const bool bomb = id == static_cast<int32_t>(MagicEffect::Bomb);
      auto create = [&](int32_t lane) {
        if (bomb)
          bar->CreateBomb(point.x, point.y, lane);
        else
          bar->CreateThunder(point.x, point.y, lane);
      };
      BaseOder* order = targetObject->GetComponent<BaseOder>();
      // An ordinary monster answers both tests and so takes two effects; both uses write
      // the same count, so a single unit is spent. A boss carries only the row component.
      if (targetObject->GetComponent<MonterBase>()) {
        if (order) {
          create(order->row);
          UseItem();
        } else {
          engine::Debug::LogError("SkillItem: monster \"" + targetObject->name +
                                  "\" has no BaseOder");
        }
      }
      if (order) {
        create(order->row);
        UseItem();
      }
      break;
    }
  }
}

void SkillItem::UseItem() {
  if (count <= 0) return;
  engine::PlayerPrefs::SetInt(prefs::PlayerItemKey(id), count - 1);
  engine::PlayerPrefs::Save();
  if (CrowSkill* bar = CrowSkill::instance.Get()) bar->DataChangle();
  StartLock();
}

void SkillItem::StartLock() {
  if (lockClick) return;
  lockClick = true;
  time = timeReload / kCooldownSteps;
  cur = timeReload;
  StartCoroutine(CooldownStep(kFirstCooldownStep));
}

engine::Task SkillItem::CooldownStep(float wait) {
  // One step per wait; the steps run in battle time, so a paused battle holds the lock.
  for (float w = wait;; w = time) {
    co_await engine::Wait(w);
    if (cur <= 0) break;
    cur -= w;
    if (Lock) Lock->fillAmount = timeReload > 0 ? cur / timeReload : 0;
  }
  lockClick = false;
}

bool SkillItem::WantsPointer() const {
  return true;
}

void SkillItem::OnPointerDown(engine::PointerEventData& /*e*/) {}

void SkillItem::OnBeginDrag(engine::PointerEventData& e) {
  count = engine::PlayerPrefs::GetInt(prefs::PlayerItemKey(id), 0);
  if (count <= 0 || lockClick) return;
  itemDrag = engine::Instantiate(itemDragPrefab, MarkerAt(e.worldPosition));
  if (!itemDrag) {
    engine::Debug::LogError("SkillItem: item " + std::to_string(id) + " has no drag marker");
    return;
  }
  if (auto* marker = itemDrag->GetComponent<SkillItemDrag>())
    marker->id = id;
  else
    engine::Debug::LogError("SkillItem: marker of item " + std::to_string(id) +
                            " has no SkillItemDrag");
}

void SkillItem::OnDrag(engine::PointerEventData& e) {
  if (itemDrag && !lockClick) itemDrag->SetPosition(MarkerAt(e.worldPosition));
}

void SkillItem::OnEndDrag(engine::PointerEventData& e) {
  engine::GameObject* marker = itemDrag.Get();
  if (!marker) return;
  if (count > 0 && !lockClick) {
    auto* drag = marker->GetComponent<SkillItemDrag>();
    if (drag && drag->targetObject) ApplyItem(drag->targetObject.Get(), e.worldPosition);
  }
  engine::Destroy(marker);
  itemDrag.Reset();
}

}  // namespace battle
