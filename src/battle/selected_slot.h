#pragma once
// SelectedSlot: one slot of a loadout bar that shows what was picked (display only): the
// plant bar's ItemPlantSeleted and the magic-item bar's MagicItemSelected are both this.

#include <cstdint>
#include <string>

#include "engine/reflect.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace battle {

class SelectedSlot : public ::engine::Component {
  BW_COMPONENT(SelectedSlot, ::engine::Component)
 public:
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Text> price;
  int32_t id = 0;
  bool has = false;
  std::string sprite;
  std::string txtprice;

  template <class B>
  static void Describe(B& b) {
    b.Field("icon", &SelectedSlot::icon);
    b.Field("price", &SelectedSlot::price);
    b.Field("id", &SelectedSlot::id);
    b.Field("has", &SelectedSlot::has);
    b.Field("sprite", &SelectedSlot::sprite);
    b.Field("txtprice", &SelectedSlot::txtprice);
    b.Method("SetSprite", &SelectedSlot::SetSprite);
    b.Method("SetTxtprice", &SelectedSlot::SetTxtprice);
  }

  // Stores the value and shows it on the slot's picture or label, when there is one.
  void SetSprite(const std::string& value);
  void SetTxtprice(const std::string& value);
};

}  // namespace battle
