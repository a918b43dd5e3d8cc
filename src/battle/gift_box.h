#pragma once
// GiftBox: the gift panels' button actions.

#include "engine/reflect.h"

namespace battle {

class GiftBox : public ::engine::Component {
  BW_COMPONENT(GiftBox, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> NoGiftBox;  // panel with an Animator flag "show"

  template <class B>
  static void Describe(B& b) {
    b.Field("NoGiftBox", &GiftBox::NoGiftBox);
    b.Method("NoGift", &GiftBox::NoGift);
    b.Method("NoGiftOK", &GiftBox::NoGiftOK);
    b.Method("CancelClick", &GiftBox::CancelClick);
    b.Method("OkClick", &GiftBox::OkClick);
  }

  void NoGift();
  void NoGiftOK();
  void CancelClick();
  void OkClick();
};

}  // namespace battle
