#include "engine/sdl/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/sounds_dir.h"

namespace engine {
namespace {

// SDL_mixer is one mixer per process.
bool mixerInUse = false;
// SDL's audio start with a failed device open is kept running rather than stopped: stopping
// it waits for SDL's ALSA device-watch thread to wake (up to a tenth of a second, every time a
// machine without a sound device, such as a display server for tests, starts the game).
// One such start is kept for the process; it ends with the process.
bool failedAudioKept = false;

constexpr int kLoopGroup = 1;
constexpr int kEffectGroup = 2;

int MixVolume(float volume) {
  if (!(volume > 0.0f)) return 0;  // also NaN
  return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlAudioBackend::Impl {
  AudioOptions options;
  bool audioStarted = false;
  bool mixerOpen = false;
  int frequency = 0;
  Uint16 format = 0;
  int outChannels = 0;
  // Loaded clips by file (or by name, for names that are no file); nullptr marks a clip that
  // failed and was reported, so it is not retried on every play.
  std::unordered_map<std::string, Mix_Chunk*> chunks;
  std::vector<int> channelVoice;        // per mixer channel, the voice last started on it
  std::unordered_map<int, int> voices;  // voice -> mixer channel
  int nextVoice = 1;

  explicit Impl(const AudioOptions& o) : options(o) {}

  ~Impl() {
    if (mixerOpen) {
      Mix_HaltChannel(-1);
      for (auto& [key, chunk] : chunks)
        if (chunk) Mix_FreeChunk(chunk);
      Mix_CloseAudio();
      mixerInUse = false;
    }
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  Mix_Chunk* Chunk(const std::string& clip) {
    std::string error;
    const std::optional<std::filesystem::path> path = SoundClipPath(clip, error);
    const std::string key = path ? path->string() : "?" + clip;
    if (auto it = chunks.find(key); it != chunks.end()) return it->second;
    Mix_Chunk* chunk = path ? Mix_LoadWAV(path->c_str()) : nullptr;
    if (!chunk) {
      Debug::LogError("audio: cannot load clip \"" + clip +
                      "\": " + (path ? path->string() + ": " + Mix_GetError() : error));
    }
    chunks.emplace(key, chunk);
    return chunk;
  }

  // A channel for a new voice: a free one of the voice's kind, then any free one, then the
  // oldest effect (losing the oldest effect is less noticeable than losing the new one).
  int TakeChannel(bool loop) {
    int channel = loop ? Mix_GroupAvailable(kLoopGroup) : -1;
    if (channel < 0) channel = Mix_GroupAvailable(kEffectGroup);
    if (channel < 0) channel = Oldest(options.loopChannels, static_cast<int>(channelVoice.size()));
    if (channel < 0 && loop) channel = Oldest(0, options.loopChannels);
    return channel;
  }

  // The channel in [from, to) whose voice started first: voice numbers grow with every play.
  // (SDL_mixer's own choice goes by millisecond ticks, which tie within a frame.)
  int Oldest(int from, int to) const {
    int oldest = -1;
    for (int c = from; c < to; ++c) {
      const auto slot = static_cast<size_t>(c);
      if (oldest < 0 || channelVoice[slot] < channelVoice[static_cast<size_t>(oldest)]) oldest = c;
    }
    return oldest;
  }

  // The channel of a voice that still owns it.
  std::optional<int> ChannelOf(int voice) const {
    const auto it = voices.find(voice);
    if (it == voices.end() || channelVoice[static_cast<size_t>(it->second)] != voice)
      return std::nullopt;
    return it->second;
  }

  int NewVoice() {
    const int voice = nextVoice;
    nextVoice = nextVoice == INT32_MAX ? 1 : nextVoice + 1;  // 0 is "no voice"
    return voice;
  }
};

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlAudioBackend::~SdlAudioBackend() = default;

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Create(const AudioOptions& options,
                                                         std::string& error) {
  if (options.frequency < 8000 || options.frequency > 192000) {
    error = "audio: frequency " + std::to_string(options.frequency) + " is out of 8000..192000";
    return nullptr;
  }
  if (options.chunkSize < 64 || options.chunkSize > 16384) {
    error = "audio: chunk size " + std::to_string(options.chunkSize) + " is out of 64..16384";
    return nullptr;
  }
  if (options.channels < 1 || options.channels > 256 || options.loopChannels < 0 ||
      options.loopChannels >= options.channels) {
    error = "audio: need 1..256 channels with fewer reserved for loops than in all";
    return nullptr;
  }
  if (mixerInUse) {
    error = "audio: the mixer is already open";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(options);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("audio: cannot start SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  impl->audioStarted = true;
  if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.chunkSize) != 0) {
    error = std::string("audio: cannot open the sound device: ") + Mix_GetError();
    if (!failedAudioKept) {
      failedAudioKept = true;
      impl->audioStarted = false;
    }
    return nullptr;
  }
  impl->mixerOpen = true;
  mixerInUse = true;
  Mix_QuerySpec(&impl->frequency, &impl->format, &impl->outChannels);
  const int count = Mix_AllocateChannels(options.channels);
  Mix_ReserveChannels(options.loopChannels);
  if (options.loopChannels > 0) Mix_GroupChannels(0, options.loopChannels - 1, kLoopGroup);
  Mix_GroupChannels(options.loopChannels, count - 1, kEffectGroup);
  impl->channelVoice.assign(static_cast<size_t>(count), 0);
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(impl)));
}

int SdlAudioBackend::Play(const std::string& clip, float volume, bool loop) {
  Mix_Chunk* chunk = impl_->Chunk(clip);
  if (!chunk) return 0;
  const int channel = impl_->TakeChannel(loop);
  if (channel < 0) return 0;
  // Volume first, so the first mixed samples are already at the right level.
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Debug::LogWarning("audio: cannot play \"" + clip + "\": " + Mix_GetError());
    return 0;
  }
  const int voice = impl_->NewVoice();
  const auto slot = static_cast<size_t>(channel);
  impl_->voices.erase(impl_->channelVoice[slot]);
  impl_->channelVoice[slot] = voice;
  impl_->voices[voice] = channel;
  return voice;
}

void SdlAudioBackend::Stop(int voice) {
  if (const auto channel = impl_->ChannelOf(voice)) {
    Mix_HaltChannel(*channel);
    impl_->channelVoice[static_cast<size_t>(*channel)] = 0;
  }
  impl_->voices.erase(voice);
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
  if (const auto channel = impl_->ChannelOf(voice)) Mix_Volume(*channel, MixVolume(volume));
}

bool SdlAudioBackend::IsPlaying(int voice) const {
  const auto channel = impl_->ChannelOf(voice);
  return channel && Mix_Playing(*channel) != 0;
}

void SdlAudioBackend::Update() {
  std::erase_if(impl_->voices, [this](const auto& entry) { return !IsPlaying(entry.first); });
}

bool SdlAudioBackend::Preload(const std::string& clip) {
  return impl_->Chunk(clip) != nullptr;
}

std::optional<double> SdlAudioBackend::ClipSeconds(const std::string& clip) {
  const Mix_Chunk* chunk = impl_->Chunk(clip);
  const int frameBytes = SDL_AUDIO_BITSIZE(impl_->format) / 8 * impl_->outChannels;
  if (!chunk || frameBytes <= 0 || impl_->frequency <= 0) return std::nullopt;
  return static_cast<double>(chunk->alen) / frameBytes / impl_->frequency;
}

int SdlAudioBackend::ActiveVoices() const {
  return static_cast<int>(impl_->voices.size());
}

std::string SdlAudioBackend::DriverName() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

int32_t SdlAudioBackend::Frequency() const {
  return impl_->frequency;
}

}  // namespace engine
