/*
 * Counts down a shield's strength and shows the damage on the monster's figure. Until the shield
 * breaks, TakenDamage only changes the numbers and sets updated; the next Update swaps the
 * picture, so several hits in one frame cost one redraw.
 */
#include "battle/seld.h"

#include "battle/monter_hits.h"
#include "engine/log.h"
#include "engine/skeleton_animation.h"

namespace battle {

void Seld::Awake() {
  value = 200;
}

void Seld::TakenDamage(int32_t amount) {
  // Update sets isDestroy, so the first hit after the break hides the object instead of being
  // counted.
  if (isDestroy) {
    gameObject()->SetActive(false);
    return;
  }
  value -= amount;
  pecentSeld = maxValue > 0 ? static_cast<float>(value) / static_cast<float>(maxValue) : 0.0f;
  updated = true;
}

void Seld::Update() {
  if (!updated) return;
  updated = false;
  engine::SkeletonAnimation* figure = FigureOf(anim, gameObject());
  if (pecentSeld <= 0) {
    if (figure) figure->SetAttachment(seldSlot, "");
    isDestroy = true;
    return;
  }
  std::string picture;
  if (pecentSeld >= 1) {
    picture = "monster_0014_Layer-5";  // the undamaged shield
  } else {
    // The bounds are strict: 150 of 200 is 0.75 and stays at stage 0, while 140 gives 0.7 and
    // stage 1.
    const size_t stage = pecentSeld < 0.25f   ? 3
                         : pecentSeld < 0.5f  ? 2
                         : pecentSeld < 0.75f ? 1
                                              : 0;
    if (stage >= seldCraftAttackment.size()) {
      engine::Debug::LogError(gameObject()->name + ": seldCraftAttackment has no picture " +
                              std::to_string(stage));
      return;
    }
    picture = seldCraftAttackment[stage];
  }
  if (figure) figure->SetAttachment(seldSlot, picture);
}

bool Seld::WantsPointer() const {
  return true;
}

void Seld::OnPointerDown(engine::PointerEventData& /*e*/) {
  TakenDamage(10);
}

}  // namespace battle
