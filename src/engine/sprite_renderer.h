#pragma once
// Draws a vector sprite at its object's transform, tinted by `color`.
#include <string>

#include "engine/color_target.h"
#include "engine/math.h"
#include "engine/render_renderer.h"

namespace engine {

class Sprite;

class SpriteRenderer : public Renderer, public IColorTarget {
  BW_COMPONENT(SpriteRenderer, Renderer)
 public:
  std::string sprite;  // content name under sprites/; empty draws nothing
  Color color;         // multiplies the sprite's own colours
  bool flipX = false;  // mirrors around the pivot
  bool flipY = false;

  template <class B>
  static void Describe(B& b) {
    Renderer::Describe(b);
    b.Field("sprite", &SpriteRenderer::sprite);
    b.Field("color", &SpriteRenderer::color);
    b.Field("flipX", &SpriteRenderer::flipX);
    b.Field("flipY", &SpriteRenderer::flipY);
  }

  // The loaded sprite, or nullptr (no name, or a broken file: logged once).
  const Sprite* GetSprite() const;
  void CollectDraw(DrawList& list) override;
  Color GetTint() const override { return color; }
  void SetTint(Color tint) override { color = tint; }
};

}  // namespace engine
