/*
 * Makes the engine's own component types known to the type registry, registering four directly and
 * handing UI controls, renderers and animation components to their own registration functions.
 */
#include "engine/engine_components.h"

#include "engine/animation_components.h"
#include "engine/audio.h"
#include "engine/button.h"
#include "engine/collider.h"
#include "engine/grid_layout.h"
#include "engine/render_components.h"

namespace engine {

void RegisterEngineComponents() {
  TypeRegistry::Register<BoxCollider2D>();
  TypeRegistry::Register<CircleCollider2D>();
  TypeRegistry::Register<AudioSource>();
  TypeRegistry::Register<GridLayout>();
  RegisterUiControls();
  RegisterRenderComponents();
  RegisterAnimationComponents();
}

}  // namespace engine
