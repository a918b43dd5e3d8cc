/*
 * Shows or hides a panel through its Animator's "show" flag, doing nothing when the panel or
 * Animator is missing.
 */
#include "battle/gift_box.h"

#include "engine/animator.h"

namespace battle {

namespace {

void SetShow(engine::GameObject* panel, bool on) {
  if (!panel) return;
  if (auto* animator = panel->GetComponent<engine::Animator>()) animator->SetBool("show", on);
}

}  // namespace

void GiftBox::NoGift() {
  SetShow(NoGiftBox.Get(), true);
}

void GiftBox::NoGiftOK() {
  SetShow(NoGiftBox.Get(), false);
}

// Hides the object carrying this component, not NoGiftBox.
void GiftBox::CancelClick() {
  SetShow(gameObject(), false);
}

void GiftBox::OkClick() {}

}  // namespace battle
