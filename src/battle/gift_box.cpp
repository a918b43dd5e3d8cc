#include "battle/gift_box.h"

namespace battle {

void GiftBox::NoGift() {}

void GiftBox::NoGiftOK() {}

void GiftBox::CancelClick() {}

void GiftBox::OkClick() {}

}  // namespace battle
