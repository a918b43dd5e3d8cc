#pragma once
// ShopItem: one magic item's entry in the shop's item list (its icon and price).

#include <cstdint>
#include <string>

#include "engine/reflect.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace screens {

class ShopItem : public ::engine::Component {
  BW_COMPONENT(ShopItem, ::engine::Component)
 public:
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Text> values;
  engine::TemplateRef Touch;                    // selection marker
  engine::Handle<engine::GameObject> TouchObj;  // the marker, created on first use
  int32_t id = 0;                               // item position
  std::string sprite;
  int32_t number = 0;  // the number shown: the price

  template <class B>
  static void Describe(B& b) {
    b.Field("icon", &ShopItem::icon);
    b.Field("values", &ShopItem::values);
    b.Field("Touch", &ShopItem::Touch);
    b.Field("TouchObj", &ShopItem::TouchObj);
    b.Field("id", &ShopItem::id);
    b.Field("sprite", &ShopItem::sprite);
    b.Field("number", &ShopItem::number);
    b.Method("Sprite", &ShopItem::Sprite);
    b.Method("Number", &ShopItem::Number);
  }

  // Sets `sprite` and the icon's picture.
  void Sprite(const std::string& value);
  // Sets `number` and the text, in decimal.
  void Number(int32_t value);
};

// Where a selection marker sits on its entry.
inline constexpr engine::Vec3 kTouchMarkerPosition{30, -32, 0};

// Shows or hides an entry's selection marker, creating it from `touch` under the entry the
// first time it is shown.
void SetTouchMarker(engine::GameObject& entry, const engine::TemplateRef& touch,
                    engine::Handle<engine::GameObject>& touchObj, bool show);

}  // namespace screens
