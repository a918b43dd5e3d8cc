#pragma once
// SkillItem: one slot of the magic-item bar. Dragging consumes one owned unit on a valid
// target and locks the slot for timeReload seconds.

#include <cstdint>
#include <string>

#include "engine/coroutine.h"
#include "engine/reflect.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace battle {

class SkillItem : public ::engine::Component {
  BW_COMPONENT(SkillItem, ::engine::Component)
 public:
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Text> price;  // shows the number owned
  engine::Handle<engine::Image> Lock;  // cooldown overlay; fillAmount = cooldown left
  int32_t id = 0;
  std::string sprite;
  std::string txtprice;
  int32_t count = 0;  // units owned, read when a drag starts
  engine::TemplateRef itemDragPrefab;
  engine::Handle<engine::GameObject> itemDrag;  // the marker being dragged
  float timeReload = 5;
  bool lockClick = false;
  float time = 0;  // seconds per cooldown step
  float cur = 0;   // cooldown left, seconds

  template <class B>
  static void Describe(B& b) {
    b.Field("icon", &SkillItem::icon);
    b.Field("price", &SkillItem::price);
    b.Field("Lock", &SkillItem::Lock);
    b.Field("id", &SkillItem::id);
    b.Field("sprite", &SkillItem::sprite);
    b.Field("txtprice", &SkillItem::txtprice);
    b.Field("count", &SkillItem::count);
    b.Field("itemDragPrefab", &SkillItem::itemDragPrefab);
    b.Field("itemDrag", &SkillItem::itemDrag);
    b.Field("timeReload", &SkillItem::timeReload);
    b.Field("lockClick", &SkillItem::lockClick);
    b.Field("time", &SkillItem::time);
    b.Field("cur", &SkillItem::cur);
  }

  // Applies the effect of this slot's id to the target.
  void ApplyItem(engine::GameObject* targetObject, engine::Vec2 point);
  // One unit consumed, the bar's counts refreshed, the slot locked.
  void UseItem();
  void StartLock();

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task CooldownStep(float wait);

  bool WantsPointer() const override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace battle
