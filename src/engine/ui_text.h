#pragma once
// A UI label: UTF-8 text at a size in canvas units, wrapped at its rectangle's width and
// centred vertically in it. Backends lay it out with a font covering English and Vietnamese.
#include <string>

#include "engine/reflect.h"
#include "engine/render_types.h"
#include "engine/ui_graphic.h"

BW_ENUM_NAMES(engine::TextAlignment, {engine::TextAlignment::Left, "Left"},
              {engine::TextAlignment::Center, "Center"}, {engine::TextAlignment::Right, "Right"});

namespace engine {

class Text : public UIGraphic {
  BW_COMPONENT(Text, UIGraphic)
 public:
  std::string text;
  float fontSize = 24;  // canvas units (design pixels), the font's em height
  TextAlignment alignment = TextAlignment::Center;
  bool bold = false;

  template <class B>
  static void Describe(B& b) {
    UIGraphic::Describe(b);
    b.Field("text", &Text::text);
    b.Field("fontSize", &Text::fontSize);
    b.Field("alignment", &Text::alignment);
    b.Field("bold", &Text::bold);
  }

  void CollectDraw(DrawList& list) override;
};

}  // namespace engine
