/*
 * Declares a loadout item whose state is held twice: in plain fields and in the widgets that show
 * them. The setters keep the two in step, so writing a field such as number directly leaves the
 * old picture or text on screen.
 */
#pragma once
// MagicItem: one magic item of the loadout's item bar (display only).

#include <cstdint>
#include <string>

#include "engine/reflect.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace battle {

class MagicItem : public ::engine::Component {
  BW_COMPONENT(MagicItem, ::engine::Component)
 public:
  engine::Handle<engine::Image> icon;
  // SetUnlock switches the whole frame, while SetSelected switches only the child, so the two
  // states are set independently of each other.
  engine::Handle<engine::Image> iconSelected;  // frame; its first child marks the selection
  // Shows number as decimal text, written by SetNumber.
  engine::Handle<engine::Text> values;
  int32_t id = 0;
  bool unlock = false;
  bool selected = false;
  std::string sprite;
  int32_t number = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("icon", &MagicItem::icon);
    b.Field("iconSelected", &MagicItem::iconSelected);
    b.Field("values", &MagicItem::values);
    b.Field("id", &MagicItem::id);
    b.Field("unlock", &MagicItem::unlock);
    b.Field("selected", &MagicItem::selected);
    b.Field("sprite", &MagicItem::sprite);
    b.Field("number", &MagicItem::number);
    b.Method("SetUnlock", &MagicItem::SetUnlock);
    b.Method("SetSelected", &MagicItem::SetSelected);
    b.Method("SetSprite", &MagicItem::SetSprite);
    b.Method("SetNumber", &MagicItem::SetNumber);
  }

  void SetUnlock(bool value);
  void SetSelected(bool value);
  void SetSprite(const std::string& value);
  void SetNumber(int32_t value);
};

}  // namespace battle
