/*
 * Looks the sprite up by name at each draw, skips missing or fully transparent ones, and mirrors
 * by negative scale in the sprite's own space.
 */
#include "engine/sprite_renderer.h"

#include "engine/draw_list.h"
#include "engine/sprite.h"

namespace engine {

const Sprite* SpriteRenderer::GetSprite() const {
  return Sprite::TryLoad(sprite);
}

void SpriteRenderer::CollectDraw(DrawList& list) {
  const Sprite* s = GetSprite();
  if (!s || color.a <= 0) return;
  Affine2 m = list.objectMatrix();
  if (flipX || flipY) m = m * Affine2::Scale({flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
  list.AddWorldSprite(sortingOrder, list.objectZ(), *s, m, color);
}

}  // namespace engine
