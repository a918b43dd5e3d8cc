#pragma once
// SoundManager: music and game sounds, one per process; it survives scene loads and serves
// battle::GameSoundPlayer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/reflect.h"

namespace screens {

class SoundManager : public ::engine::Component {
  BW_COMPONENT(SoundManager, ::engine::Component)
 public:
  static inline engine::Handle<SoundManager> instance;

  engine::Handle<engine::AudioSource> BgMusic;
  std::vector<std::string> MusicList;             // clips
  engine::Handle<engine::AudioSource> SoundGame;  // effects source
  std::vector<std::string> listSound;             // effect clips, by number
  engine::Handle<engine::GameObject> UI_Press;

  template <class B>
  static void Describe(B& b) {
    b.Field("BgMusic", &SoundManager::BgMusic);
    b.Field("MusicList", &SoundManager::MusicList);
    b.Field("SoundGame", &SoundManager::SoundGame);
    b.Field("listSound", &SoundManager::listSound);
    b.Field("UI_Press", &SoundManager::UI_Press);
    b.Method("UpdateMusic", &SoundManager::UpdateMusic);
    b.Method("UpdatSound", &SoundManager::UpdatSound);
    b.Method("PlaySound", &SoundManager::PlaySound);
    b.Method("UI_Press_touch", &SoundManager::UI_Press_touch);
    b.Method("Setup", &SoundManager::Setup);
  }

  void UpdateMusic();
  void UpdatSound();
  void PlaySound(int32_t type);
  // The button-press hook every button calls; it plays nothing.
  void UI_Press_touch();
  void Setup();
  // Plays `clip` as the background music unless it already is (the music switch still
  // mutes it). A scene's own manager hands its first music clip over this way as it goes.
  void SwitchMusic(const std::string& clip);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace screens
