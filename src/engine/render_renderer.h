#pragma once
// The base of every world renderer (sprites, figures, particles): a component that adds
// triangles to the frame's draw list at its sortingOrder. A figure or any other component
// that draws in the world derives from it and implements CollectDraw.
#include "engine/component.h"
#include "engine/reflect.h"

namespace engine {

class DrawList;

class Renderer : public Component {
  BW_COMPONENT(Renderer, ::engine::Component)
 public:
  Renderer* AsRenderer() override { return this; }
  int32_t sortingOrder = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("sortingOrder", &Renderer::sortingOrder);
  }

  // Adds this frame's items. Called once per frame for an enabled renderer on an active
  // object, in tree order; list.objectMatrix() is the object's world transform and
  // list.objectZ() its world z. Must not change the scene.
  virtual void CollectDraw(DrawList& list) = 0;
};

}  // namespace engine
