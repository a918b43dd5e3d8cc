#pragma once
// GamePlantItem: a battle plant card. Dragging it shows the plant under the finger and a ghost
// in the free cell below; releasing over a free cell places the plant and pays its sun.

#include <cstdint>
#include <string>

#include "battle/data_plants.h"
#include "engine/reflect.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace battle {

class GamePlantItem : public ::engine::Component {
  BW_COMPONENT(GamePlantItem, ::engine::Component)
 public:
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Text> price;  // its parent carries the card's Animator
  int32_t id = -1;
  std::string sprite;
  int32_t txtprice = 0;                    // sun price
  engine::TemplateRef target;              // image dragged with the finger
  engine::TemplateRef temp;                // ghost shown in a cell
  engine::Handle<engine::GameObject> obj;  // the image being dragged
  Plant plantData;

  template <class B>
  static void Describe(B& b) {
    b.Field("icon", &GamePlantItem::icon);
    b.Field("price", &GamePlantItem::price);
    b.Field("id", &GamePlantItem::id);
    b.Field("sprite", &GamePlantItem::sprite);
    b.Field("txtprice", &GamePlantItem::txtprice);
    b.Field("target", &GamePlantItem::target);
    b.Field("temp", &GamePlantItem::temp);
    b.Field("obj", &GamePlantItem::obj);
    b.Field("plantData", &GamePlantItem::plantData);
    b.Method("SetPlantData", &GamePlantItem::SetPlantData);
    b.Method("CheckSun", &GamePlantItem::CheckSun);
  }

  void SetPlantData(const Plant& record);
  bool CheckSun();

  bool WantsPointer() const override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace battle
