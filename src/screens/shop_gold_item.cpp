/*
 * Each setter stores the value in its field first and touches the icon or label only when that
 * handle is set, so an entry without widgets still holds its data.
 */
#include "screens/shop_gold_item.h"

#include <array>
#include <charconv>
#include <string>

namespace screens {

std::string PriceText(double value) {
  std::array<char, 64> buffer{};
  // Shortest round-trip form: 0.99 stays "0.99", 5.0 is "5".
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  // to_chars writes no terminating zero, so result.ptr marks where the text ends.
  return "$" + std::string(buffer.data(), result.ptr);
}

void ShopGoldItem::Sprite(const std::string& value) {
  sprite = value;
  if (icon) icon->sprite = value;
}

void ShopGoldItem::Price(double value) {
  _price = value;
  if (price) price->text = PriceText(value);
}

void ShopGoldItem::Count(int32_t value) {
  _count = value;
  if (count) count->text = "+" + std::to_string(value);
}

}  // namespace screens
