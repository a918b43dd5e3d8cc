#pragma once
// ShopGoldItem: one gold pack's entry in the shop's gold list (picture, price, gold granted).

#include <cstdint>
#include <string>

#include "engine/reflect.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace screens {

class ShopGoldItem : public ::engine::Component {
  BW_COMPONENT(ShopGoldItem, ::engine::Component)
 public:
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Text> price;
  engine::Handle<engine::Text> count;
  engine::TemplateRef Touch;                    // selection marker
  engine::Handle<engine::GameObject> TouchObj;  // the marker, created on first use
  int32_t id = 0;                               // goods id of the payment layer
  std::string sprite;
  double _price = 0;
  int32_t _count = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("icon", &ShopGoldItem::icon);
    b.Field("price", &ShopGoldItem::price);
    b.Field("count", &ShopGoldItem::count);
    b.Field("Touch", &ShopGoldItem::Touch);
    b.Field("TouchObj", &ShopGoldItem::TouchObj);
    b.Field("id", &ShopGoldItem::id);
    b.Field("sprite", &ShopGoldItem::sprite);
    b.Field("_price", &ShopGoldItem::_price);
    b.Field("_count", &ShopGoldItem::_count);
    b.Method("Sprite", &ShopGoldItem::Sprite);
    b.Method("Price", &ShopGoldItem::Price);
    b.Method("Count", &ShopGoldItem::Count);
  }

  // Sets `sprite` and the icon's picture.
  void Sprite(const std::string& value);
  // Sets `_price` and the text "$" + the price in its shortest decimal form ($0.99, $5).
  void Price(double value);
  // Sets `_count` and the text "+" + the count.
  void Count(int32_t value);
};

// "$" followed by the shortest decimal text that reads back as the same price.
std::string PriceText(double value);

}  // namespace screens
