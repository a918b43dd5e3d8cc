#pragma once
// Seld: a shield carried by a monster; it absorbs hits without passing them to the monster.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect.h"

namespace battle {

class Seld : public ::engine::Component {
  BW_COMPONENT(Seld, ::engine::Component)
 public:
  float pecentSeld = 1;
  std::string seldSlot;                          // figure slot showing the shield
  std::vector<std::string> seldCraftAttackment;  // 4 pictures, by damage stage
  engine::Handle<engine::GameObject> anim;  // the figure it belongs to (skeletal figure: the object
                                            // carrying the SkeletonAnimation)
  int32_t maxValue = 200;
  int32_t value = 200;
  bool isDestroy = false;
  bool updated = false;

  template <class B>
  static void Describe(B& b) {
    b.Field("pecentSeld", &Seld::pecentSeld);
    b.Field("seldSlot", &Seld::seldSlot);
    b.Field("seldCraftAttackment", &Seld::seldCraftAttackment);
    b.Field("anim", &Seld::anim);
    b.Field("maxValue", &Seld::maxValue);
    b.Field("value", &Seld::value);
    b.Field("isDestroy", &Seld::isDestroy);
    b.Field("updated", &Seld::updated);
    b.Method("TakenDamage", &Seld::TakenDamage);
  }

  void TakenDamage(int32_t amount);

  void Awake() override;
  void Update() override;
  bool WantsPointer() const override;
  void OnPointerDown(engine::PointerEventData& e) override;
};

}  // namespace battle
