#include "screens/sound_manager.h"

#include <string>

#include "battle/game_sound.h"
#include "battle/prefs_keys.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/world.h"

namespace screens {

namespace {

bool SoundSwitchOn(std::string_view key) {
  return engine::PlayerPrefs::GetInt(key, battle::prefs::kSwitchOn) == battle::prefs::kSwitchOn;
}

}  // namespace

void SoundManager::UpdateMusic() {
  if (BgMusic) BgMusic->SetMute(!SoundSwitchOn(battle::prefs::kMusic));
}

void SoundManager::UpdatSound() {
  if (SoundGame) SoundGame->SetMute(!SoundSwitchOn(battle::prefs::kSound));
}

void SoundManager::PlaySound(int32_t type) {
  UpdatSound();
  if (type < 0 || static_cast<size_t>(type) >= listSound.size()) {
    engine::Debug::LogError("SoundManager: no game sound " + std::to_string(type));
    return;
  }
  if (!SoundGame) {
    engine::Debug::LogError("SoundManager: no SoundGame source");
    return;
  }
  // One effect at a time: a new one replaces what the source was playing.
  SoundGame->clip = listSound[static_cast<size_t>(type)];
  SoundGame->Play();
}

void SoundManager::UI_Press_touch() {}

void SoundManager::Setup() {}

void SoundManager::SwitchMusic(const std::string& clip) {
  if (!BgMusic || clip.empty() || BgMusic->clip == clip) return;
  BgMusic->clip = clip;
  UpdateMusic();
  BgMusic->Play();
}

void SoundManager::Awake() {
  if (instance && instance.Get() != this) {
    // The manager that lives on keeps playing, but every scene has its own tune: the first
    // clip of this scene's list. This copy's own sources never sound (they would start at
    // their Start, before the copy is gone, whatever the switches say).
    if (!MusicList.empty()) instance->SwitchMusic(MusicList.front());
    if (BgMusic) BgMusic->SetEnabled(false);
    if (SoundGame) SoundGame->SetEnabled(false);
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // The stored switches hold from the first note: the music source starts playing at its
  // own Start, after this, so a switch stored off is already muted when it does.
  UpdateMusic();
  UpdatSound();
  // Battle code plays its sounds through this without knowing the screens module.
  battle::GameSoundPlayer::SetPlayer(
      [](int32_t type) {
        if (SoundManager* s = instance.Get()) s->PlaySound(type);
      },
      [] {
        if (SoundManager* s = instance.Get()) s->UI_Press_touch();
      });
}

void SoundManager::OnDestroy() {
  if (instance.Get() != this) return;
  instance.Reset();
  battle::GameSoundPlayer::SetPlayer({}, {});
}

}  // namespace screens
