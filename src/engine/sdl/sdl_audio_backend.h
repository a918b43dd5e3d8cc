#pragma once
// The sound device: SDL2_mixer playing the clips of SoundsDir() (<clip>.wav). Clips are loaded
// on first use and kept, converted to the device's format, for the life of the backend.
// Effects share a pool of mixer channels (a full pool gives way to its oldest voice); looping
// voices (the music) take reserved channels first, so a burst of effects never cuts them.
// Under ConfigureHeadless SDL's dummy driver plays everything into silence.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio.h"

namespace engine {

struct AudioOptions {
  int32_t frequency = 44100;
  int32_t chunkSize = 1024;  // samples per mix: the latency against the mixing cost
  int32_t channels = 24;     // mixer channels: voices that can sound at once
  int32_t loopChannels = 2;  // of those, reserved for looping voices
};

class SdlAudioBackend final : public AudioBackend {
 public:
  // Starts SDL's audio and opens the device. nullptr with `error` set when there is no device
  // (the app keeps the null backend then) or another SdlAudioBackend is already open.
  static std::unique_ptr<SdlAudioBackend> Create(const AudioOptions& options, std::string& error);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  // Voice 0 when the clip cannot be loaded: that is logged once per clip, and the clip stays
  // quiet from then on. Volume is 0..1.
  int Play(const std::string& clip, float volume, bool loop) override;
  // Unknown or finished voices are ignored, so a stale voice never touches a newer one.
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void Update() override;

  // Loads a clip ahead of its first play (no hitch then); false when it cannot be loaded.
  bool Preload(const std::string& clip);
  // The loaded clip's length in seconds, loading it if need be.
  std::optional<double> ClipSeconds(const std::string& clip);
  // Voices that have not been seen to end yet.
  int ActiveVoices() const;
  // SDL's audio driver ("pulseaudio", "alsa", "dummy", ...) and the device's rate.
  std::string DriverName() const;
  int32_t Frequency() const;

 private:
  struct Impl;
  explicit SdlAudioBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
