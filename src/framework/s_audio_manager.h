#pragma once
// SAudioManager: the framework's music and sound player. One looping music channel, one-shot
// sounds on a game channel and a UI channel, rate limits per named sound, a music pitch ramp,
// pause and resume, and the music and sound switches kept in the preference store
// ("S_PREF_MUSIC_OPEN", "S_PREF_SOUND_OPEN": 1 on, anything else off).
//
// The listener pause: while it is set (the game is not running, or Pause), the game sound
// channel is stopped and its one-shots are held back until it clears; the music and UI
// channels ignore it. The player's running flag reaches it through SPlayer.listener.
//
// Our audio sources have no pitch and no pause: the pitch ramp is kept as a value
// (musicPitch) for a backend that can bend pitch, and a paused music channel resumes from the
// start of its clip. One instance, on the persistent "SPlayer" host. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/reflect.h"
#include "framework/limit_item.h"
#include "framework/load_manager.h"

namespace Master {

struct TweenItem {
  bool running = false;
  float startValue = 0;
  float endValue = 0;
  float curValue = 0;
  float duration = 0;
  float passTime = 0;
};

class SAudioManager : public engine::Component {
  BW_COMPONENT(SAudioManager, ::engine::Component)
 public:
  static inline std::string S_PREF_MUSIC_OPEN = "S_PREF_MUSIC_OPEN";
  static inline std::string S_PREF_SOUND_OPEN = "S_PREF_SOUND_OPEN";

  template <class B>
  static void Describe(B& b) {
    b.Property("isMusicOpen", [](const SAudioManager& m) { return m._isMusicOpen; });
    b.Property("isSoundOpen", [](const SAudioManager& m) { return m._isSoundOpen; });
    b.Property("musicPitch", [](const SAudioManager& m) { return m._musicPitchTween.curValue; });
    b.Property("currentMusicName", [](const SAudioManager&) { return currentMusicName(); });
  }

  static SAudioManager* instance() { return s_instance.Get(); }

  bool isMusicOpen() const { return _isMusicOpen; }
  void SetIsMusicOpen(bool open);
  bool isSoundOpen() const { return _isSoundOpen; }
  void SetIsSoundOpen(bool open);

  static void PlayMusic(std::string_view musicName);
  static void PlayMusic(const AudioClip* clip);
  static void StopMusic();
  static const std::string& currentMusicName();
  static void MusicPitchTo(float value, float duration);

  static void PlaySound(const AudioClip* clip);
  static void PlaySound(std::string_view soundName);
  static void PlayUISound(std::string_view soundName);
  static void PlayUISound(const AudioClip* clip);

  static void PlaySoundLimit(const AudioClip* clip, std::string_view key, float duration, int32_t limit);
  static void PlaySoundLimit(const AudioClip* clip, float duration, int32_t limit);
  static void PlaySoundLimit(std::string_view name, float duration, int32_t limit);
  static void PlayUISoundLimit(const AudioClip* clip, std::string_view key, float duration, int32_t limit);
  static void PlayUISoundLimit(const AudioClip* clip, float duration, int32_t limit);
  static void PlayUISoundLimit(std::string_view name, float duration, int32_t limit);
  static bool AllowPlaySoundLimit(std::string_view key);
  static bool AllowPlaySoundLimit(const AudioClip* clip);
  static bool AllowPlayUISoundLimit(std::string_view key);
  static bool AllowPlayUISoundLimit(const AudioClip* clip);

  // A sound item of the UI kit's packages by its package URL: an item whose entry names a
  // "clip" of the sounds folder; any other item, or none, plays nothing.
  static void PlayUipackUISound(std::string_view url);
  // Replaces that lookup (a kit with sound items of its own installs it).
  static inline std::function<std::optional<AudioClip>(std::string_view url)> uiSoundLookup;
  // The UI kit's own sound switch (the UI kit installs it).
  static inline std::function<void(bool on)> uiSoundSwitch;

  static void Pause();
  static void Resume();

  // The player's running-change event (registered on SPlayer.listener at the first frame):
  // with the sound switch on, the listener pause follows !isRunning.
  static void OnRunningChange(bool isRunning);
  // The engine-wide listener pause as this layer models it.
  static bool listenerPause() { return s_listenerPause; }

  // The channels (tests and the driver read them).
  engine::AudioSource* musicPlayer() const { return _musicPlayer.Get(); }
  engine::AudioSource* soundPlayer() const { return _soundPlayer.Get(); }
  engine::AudioSource* uiSoundPlayer() const { return _uiSoundPlayer.Get(); }
  const TweenItem& musicPitchTween() const { return _musicPitchTween; }
  bool isMusicPlaying() const { return _isMusicPlaying; }
  bool isPause() const { return _isPause; }
  // One-shots held back by the listener pause.
  size_t heldSounds() const { return _heldSounds.size(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // What the design's audio settings say of a channel; only ignoreListenerPause changes what
  // is heard here.
  struct ChannelSetup {
    bool bypassEffects = false;
    bool playOnAwake = false;
    bool mute = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    bool loop = false;
    bool ignoreListenerPause = false;
  };
  engine::AudioSource* AddChannel(const ChannelSetup& setup);
  void DoPlayMusic(const AudioClip& clip);
  void DoPlaySound(const AudioClip& clip, bool isUISound);
  void DoPlaySoundLimit(const AudioClip& clip, std::string_view key, float duration, int32_t limit,
                        bool isUISound);
  void DoUpdateSound();
  static void SetListenerPause(bool paused);
  static std::optional<AudioClip> LoadClip(std::string_view name);
  // The by-name forms of the limited plays: the clip is loaded, a missing one is logged.
  static void PlayNamedLimit(std::string_view name, float duration, int32_t limit, bool isUISound);

  static inline engine::Handle<SAudioManager> s_instance;
  static inline bool s_listenerPause = false;
  static inline std::string s_noName;

  engine::Handle<engine::AudioSource> _musicPlayer;
  engine::Handle<engine::AudioSource> _soundPlayer;
  engine::Handle<engine::AudioSource> _uiSoundPlayer;
  std::optional<AudioClip> _currentMusicClip;
  bool _isMusicOpen = true;
  bool _isSoundOpen = true;
  TweenItem _musicPitchTween;
  LimitTable _limitSounds;
  LimitTable _uiLimitSounds;
  bool _isMusicPlaying = false;
  bool _isPause = false;
  bool _musicPausedPlaying = false;  // the music channel was playing when Pause stopped it
  std::string _currentMusicName;
  std::vector<AudioClip> _heldSounds;
};

}  // namespace Master
