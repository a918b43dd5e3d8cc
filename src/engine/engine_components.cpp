#include "engine/engine_components.h"

#include "engine/audio.h"
#include "engine/button.h"
#include "engine/collider.h"

namespace engine {

void RegisterEngineComponents() {
  TypeRegistry::Register<BoxCollider2D>();
  TypeRegistry::Register<CircleCollider2D>();
  TypeRegistry::Register<AudioSource>();
  RegisterUiControls();
}

}  // namespace engine
