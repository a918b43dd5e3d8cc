/*
 * Adds three component types to the engine's registry; call it before anything looks them up by
 * name.
 */
#include "framework/player_components.h"

#include "framework/s_player_component.h"
#include "framework/user_login_obj.h"
#include "sdk/loom.h"

namespace Master {

void RegisterPlayerComponents() {
  engine::TypeRegistry::Register<UserLoginObj>();
  engine::TypeRegistry::Register<SPlayerComponent>();
  engine::TypeRegistry::Register<sdk::Loom>();
}

}  // namespace Master
