/*
 * Steps and draws a skeletal figure as canvas sprites while its animation component is disabled.
 * Update advances the pose and CollectDraw reads it, both looking the component up afresh, so
 * toggling it hands the figure over between world and canvas.
 */
#include "screens/canvas_figure.h"

#include "engine/draw_list.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/time.h"

namespace screens {

namespace {
engine::Color Modulate(engine::Color x, engine::Color y) {
  // Channels multiply, so two alphas of 0.5 give 0.25.
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
}  // namespace

engine::SkeletonAnimation* CanvasFigure::Figure() const {
  return gameObject()->GetComponent<engine::SkeletonAnimation>();
}

void CanvasFigure::Update() {
  engine::SkeletonAnimation* figure = Figure();
  // An enabled figure steps and draws itself in the world; only a disabled one is ours.
  if (!figure || figure->enabled()) return;
  figure->Step(unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
}

void CanvasFigure::CollectDraw(engine::DrawList& list) {
  engine::SkeletonAnimation* figure = Figure();
  if (!figure || figure->enabled() || color.a <= 0) return;
  engine::Skeleton& skeleton = figure->skeleton();
  const engine::Color whole = Modulate(color, skeleton.color);
  for (const engine::Slot& slot : skeleton.slots()) {
    const engine::AttachmentData* attachment = slot.GetAttachment();
    if (!attachment) continue;
    const engine::Color tint = Modulate(whole, slot.color);
    // A slot faded out by its own colour is skipped before its sprite is loaded.
    if (tint.a <= 0) continue;
    const engine::Sprite* sprite = engine::Sprite::TryLoad(attachment->sprite);
    if (!sprite) continue;
    const engine::Bone& bone = skeleton.bones()[static_cast<size_t>(slot.bone)];
    // Read right to left: the offset places the sprite on its bone, the bone in the figure, and
    // the object matrix on the canvas.
    list.AddCanvasSprite(*sprite, list.objectMatrix() * bone.world * attachment->offset, tint);
  }
}

}  // namespace screens
