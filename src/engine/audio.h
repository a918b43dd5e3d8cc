#pragma once
// Audio as a model: clips are named sounds (<name>.wav in the sounds folder, SoundsDir()), sources
// are components that play them. What is heard is the backend's business: the null backend
// (headless runs and tests) only records what was asked, the SDL2_mixer backend plays it.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"

namespace engine {

class AudioSource;

// The sound device. Implementations must cope with a clip they cannot load (log, stay quiet).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a clip on a source's channel; returns a voice number (0 when nothing plays).
  virtual int Play(const std::string& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  // Called once per frame (voices that ended are forgotten).
  virtual void Update() {}
};

// Records every request; voices "play" for a fixed length, or until stopped when looping.
class NullAudioBackend final : public AudioBackend {
 public:
  struct Played {
    std::string clip;
    float volume;
    bool loop;
  };
  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  const std::vector<Played>& history() const { return history_; }
  void ClearHistory() { history_.clear(); }

 private:
  std::vector<Played> history_;
  std::vector<int> looping_;
  int next_ = 1;
};

class Audio {
 public:
  // The process-wide backend; a null backend until the app installs a real one.
  static AudioBackend& Backend();
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  // Master volume applied on top of every source (0..1).
  static float masterVolume;
};

// A sound played on the object, like a plant's shot or the menu music.
class AudioSource : public Component {
  BW_COMPONENT(AudioSource, ::engine::Component)
 public:
  std::string clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  template <class B>
  static void Describe(B& b) {
    b.Field("clip", &AudioSource::clip);
    b.Field("volume", &AudioSource::volume);
    b.Field("loop", &AudioSource::loop);
    b.Field("playOnAwake", &AudioSource::playOnAwake);
    b.Field("mute", &AudioSource::mute);
    b.Method("Play", &AudioSource::Play);
    b.Method("Stop", &AudioSource::Stop);
    b.Property("isPlaying", [](const AudioSource& s) { return s.isPlaying(); });
  }

  void Play();
  void Stop();
  // Fire and forget on top of whatever plays; `volumeScale` multiplies the source volume.
  void PlayOneShot(const std::string& oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;
  void SetMute(bool on);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Effective(float scale = 1.0f) const;
  int voice_ = 0;
  bool started_ = false;
};

// Application-wide settings the engine exposes.
class Application {
 public:
  static inline int32_t targetFrameRate = 60;
  // Screen sleep timeout: -1 never sleeps (the game keeps the screen on in battle).
  static inline int32_t sleepTimeout = -2;
  static inline bool isFocused = true;
  static bool isPlaying() { return true; }
  // "LinuxPlayer" on this build; the game tests for Android and iOS players.
  static const char* platform() { return "LinuxPlayer"; }
  // Asks the main loop to end after the current frame.
  static void Quit() { quitRequested = true; }
  static inline bool quitRequested = false;
};

}  // namespace engine
