#pragma once
// Setting: the home screen's settings dialog: music and sound switches with their animated
// characters, and the privacy and terms links. Shown and hidden by its Animator flag "show".
//
// Each switch object (Musics, Sounds): child 0 carries the character (a SkeletonAnimation),
// child 2 the switch picture, whose child 0 is the "On"/"Off" label.
//
// The account area (signed-in name, login, logout and sign-up) joins with the account
// layer: its fields go with the others below and its drawing into UpdateUI.

#include <functional>
#include <string>
#include <vector>

#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace screens {

class Setting : public ::engine::Component {
  BW_COMPONENT(Setting, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> Musics;
  engine::Handle<engine::GameObject> Sounds;
  std::vector<std::string> iconMusic;  // sprites: [0] on, [1] off
  std::vector<std::string> iconSound;
  engine::Handle<engine::GameObject> PrivacyPolicy;
  engine::Handle<engine::GameObject> Terms;
  bool musicOn = true;
  bool soundOn = true;
  float musicShotTime = 0;  // seconds of the music character's "shoot"
  float soundShotTime = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("Musics", &Setting::Musics);
    b.Field("Sounds", &Setting::Sounds);
    b.Field("iconMusic", &Setting::iconMusic);
    b.Field("iconSound", &Setting::iconSound);
    b.Field("PrivacyPolicy", &Setting::PrivacyPolicy);
    b.Field("Terms", &Setting::Terms);
    b.Field("musicOn", &Setting::musicOn);
    b.Field("soundOn", &Setting::soundOn);
    b.Field("musicShotTime", &Setting::musicShotTime);
    b.Field("soundShotTime", &Setting::soundShotTime);
    b.Method("UpdateUI", &Setting::UpdateUI);
    b.Method("MusicClick", &Setting::MusicClick);
    b.Method("SoundClick", &Setting::SoundClick);
    b.Method("OkClick", &Setting::OkClick);
    b.Method("Jump2PrivacyCenter", &Setting::Jump2PrivacyCenter);
    b.Method("Jump2TermsUse", &Setting::Jump2TermsUse);
  }

  // Draws the account area; there is none until the account layer joins.
  void UpdateUI();
  // Flips a switch, stores 1 or 0 ("MUSIC_", "SOUND_"), plays its character, redraws it and
  // tells the sound manager.
  void MusicClick();
  void SoundClick();
  void OkClick();
  void Jump2PrivacyCenter();
  void Jump2TermsUse();

  // Timed sequences, started with StartCoroutine and owned by this component.
  // The character's "shoot", then its resting animation.
  engine::Task PlayMusicCharacter();
  engine::Task PlaySoundCharacter();

  void Start() override;
  void OnEnable() override;

 private:
  void ShowSwitch(engine::GameObject* toggle, const std::vector<std::string>& icons, bool on);
};

}  // namespace screens
