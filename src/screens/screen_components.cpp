/*
 * Enters the loadout, pause, result, sound, animation and orientation components into the engine's
 * type registry in a single call. Register is instantiated on each class, so a component added
 * here needs both its include and its own line. Popup, PlayButton and Setting are not entered by
 * this function.
 */
#include "screens/screen_components.h"

#include "engine/reflect.h"
#include "screens/animation_snap.h"
#include "screens/canvas_figure.h"
#include "screens/defeated.h"
#include "screens/image_shake.h"
#include "screens/pause.h"
#include "screens/plant_and_skill.h"
#include "screens/screen_orientation_controller.h"
#include "screens/sound_fx.h"
#include "screens/sound_manager.h"
#include "screens/toggle_controller.h"
#include "screens/victory.h"

namespace screens {

void RegisterScreenComponents() {
  engine::TypeRegistry::Register<PlantAndSkill>();
  engine::TypeRegistry::Register<Pause>();
  engine::TypeRegistry::Register<Victory>();
  engine::TypeRegistry::Register<Defeated>();
  engine::TypeRegistry::Register<SoundManager>();
  engine::TypeRegistry::Register<SoundFX>();
  engine::TypeRegistry::Register<ImageShake>();
  engine::TypeRegistry::Register<AnimationSnap>();
  engine::TypeRegistry::Register<ToggleController>();
  engine::TypeRegistry::Register<CanvasFigure>();
  engine::TypeRegistry::Register<ScreenOrientationController>();
}

}  // namespace screens
