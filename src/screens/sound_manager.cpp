#include "screens/sound_manager.h"

namespace screens {

void SoundManager::UpdateMusic() {}

void SoundManager::UpdatSound() {}

void SoundManager::PlaySound(int32_t /*type*/) {}

void SoundManager::UI_Press_touch() {}

void SoundManager::Setup() {}

void SoundManager::Awake() {}

void SoundManager::OnDestroy() {}

}  // namespace screens
