/*
 * Keeps an item entry's picture and number in fields, mirrors them to the widgets that are set,
 * and switches selection markers.
 */
#include "screens/shop_item.h"

#include <string>

#include "engine/instantiate.h"

namespace screens {

void ShopItem::Sprite(const std::string& value) {
  sprite = value;
  if (icon) icon->sprite = value;
}

void ShopItem::Number(int32_t value) {
  number = value;
  if (values) values->text = std::to_string(value);
}

void SetTouchMarker(engine::GameObject& entry, const engine::TemplateRef& touch,
                    engine::Handle<engine::GameObject>& touchObj, bool show) {
  if (!touchObj) {
    // Hiding a marker that was never made creates nothing, so an entry gets one only once it is
    // shown.
    if (!show || touch.empty()) return;
    touchObj = engine::Instantiate(touch, kTouchMarkerPosition, &entry);
    if (!touchObj) return;  // a broken template is logged by Instantiate
  }
  touchObj->SetActive(show);
}

}  // namespace screens
