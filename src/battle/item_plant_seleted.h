#pragma once
// ItemPlantSeleted: one slot of the loadout's selected-plants bar (display only).

#include <cstdint>
#include <string>

#include "engine/reflect.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace battle {

class ItemPlantSeleted : public ::engine::Component {
  BW_COMPONENT(ItemPlantSeleted, ::engine::Component)
 public:
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Text> price;
  int32_t id = 0;
  bool has = false;
  std::string sprite;
  std::string txtprice;

  template <class B>
  static void Describe(B& b) {
    b.Field("icon", &ItemPlantSeleted::icon);
    b.Field("price", &ItemPlantSeleted::price);
    b.Field("id", &ItemPlantSeleted::id);
    b.Field("has", &ItemPlantSeleted::has);
    b.Field("sprite", &ItemPlantSeleted::sprite);
    b.Field("txtprice", &ItemPlantSeleted::txtprice);
    b.Method("SetSprite", &ItemPlantSeleted::SetSprite);
    b.Method("SetTxtprice", &ItemPlantSeleted::SetTxtprice);
  }

  void SetSprite(const std::string& value);
  void SetTxtprice(const std::string& value);
};

}  // namespace battle
