#include "engine/engine_components.h"

#include "engine/button.h"
#include "engine/collider.h"

namespace engine {

void RegisterEngineComponents() {
  TypeRegistry::Register<BoxCollider2D>();
  TypeRegistry::Register<CircleCollider2D>();
  RegisterUiControls();
}

}  // namespace engine
