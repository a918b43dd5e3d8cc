#pragma once
// MagicItemSelected: one slot of the loadout's selected-items bar (display only).

#include <cstdint>
#include <string>

#include "engine/reflect.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace battle {

class MagicItemSelected : public ::engine::Component {
  BW_COMPONENT(MagicItemSelected, ::engine::Component)
 public:
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Text> price;
  int32_t id = 0;
  bool has = false;
  std::string sprite;
  std::string txtprice;

  template <class B>
  static void Describe(B& b) {
    b.Field("icon", &MagicItemSelected::icon);
    b.Field("price", &MagicItemSelected::price);
    b.Field("id", &MagicItemSelected::id);
    b.Field("has", &MagicItemSelected::has);
    b.Field("sprite", &MagicItemSelected::sprite);
    b.Field("txtprice", &MagicItemSelected::txtprice);
    b.Method("SetSprite", &MagicItemSelected::SetSprite);
    b.Method("SetTxtprice", &MagicItemSelected::SetTxtprice);
  }

  void SetSprite(const std::string& value);
  void SetTxtprice(const std::string& value);
};

}  // namespace battle
