#pragma once
// PlantItem: one plant of the loadout grid (display only; the loadout screen drives it).

#include <cstdint>
#include <string>

#include "engine/reflect.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace battle {

class PlantItem : public ::engine::Component {
  BW_COMPONENT(PlantItem, ::engine::Component)
 public:
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Image> iconSeleted;  // frame; its first child marks the selection
  engine::Handle<engine::Text> price;
  int32_t id = 0;
  bool seleted = false;
  bool unlock = false;

  template <class B>
  static void Describe(B& b) {
    b.Field("icon", &PlantItem::icon);
    b.Field("iconSeleted", &PlantItem::iconSeleted);
    b.Field("price", &PlantItem::price);
    b.Field("id", &PlantItem::id);
    b.Field("seleted", &PlantItem::seleted);
    b.Field("unlock", &PlantItem::unlock);
    b.Method("Init", &PlantItem::Init);
    b.Method("SetSeleted", &PlantItem::SetSeleted);
    b.Method("SetUnlock", &PlantItem::SetUnlock);
  }

  void Init(int32_t plantId, const std::string& spriteName, const std::string& text);
  void SetSeleted(bool value);
  void SetUnlock(bool value);
};

}  // namespace battle
