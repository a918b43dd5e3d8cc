/*
 * Enters the framework's component types in the engine's type registry in a single call.
 * Registration is per type, through a template argument, so a new component needs its own line and
 * its header included here.
 */
#include "framework/framework_components.h"

#include "engine/tween_manager.h"
#include "framework/multi_langue.h"
#include "framework/s_audio_manager.h"
#include "framework/s_camera_adjust.h"
#include "framework/s_vibration_manager.h"
#include "framework/scene_helper.h"

namespace Master {

void RegisterFrameworkComponents() {
  engine::TypeRegistry::Register<SAudioManager>();
  engine::TypeRegistry::Register<SVibrationManager>();
  engine::TypeRegistry::Register<SceneHelper>();
  engine::TypeRegistry::Register<SCameraAdjust>();
  engine::TypeRegistry::Register<SFieldOfViewSyncScale>();
  engine::TypeRegistry::Register<MultiLangue>();
  engine::TypeRegistry::Register<engine::TweenDriver>();
}

}  // namespace Master
