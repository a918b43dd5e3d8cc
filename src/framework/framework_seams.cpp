#include "framework/framework_seams.h"

#include "engine/game_object.h"
#include "engine/tween_manager.h"
#include "framework/load_manager.h"
#include "framework/s_audio_manager.h"
#include "framework/s_player_seams.h"
#include "framework/s_vibration_manager.h"
#include "framework/tw.h"

namespace Master {

void AddAudioAndVibration(engine::GameObject& host) {
  if (!host.GetComponent<SAudioManager>()) host.AddComponent<SAudioManager>();
  if (!host.GetComponent<SVibrationManager>()) host.AddComponent<SVibrationManager>();
}

void InstallFrameworkSeams() {
  SPlayerSeams::setTweenCapacity = [](int32_t tweens, int32_t sequences) {
    engine::TweenManager::SetTweensCapacity(tweens, sequences);
  };
  SPlayerSeams::updateTweens = [](float dt) { tw::UpdateTweenX(dt); };
  SPlayerSeams::addUpkPackage = [](std::string_view package) { LoadManager::AddUpkPackage(package); };
  if (!SPlayerSeams::addHostComponents)
    SPlayerSeams::addHostComponents = [](engine::GameObject& host) { AddAudioAndVibration(host); };
}

}  // namespace Master
