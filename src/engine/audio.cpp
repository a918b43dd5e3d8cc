/*
 * Lets components play named sounds through one process-wide backend that can be swapped at run
 * time. A source keeps the voice number of its latest Play, and Stop, isPlaying and SetMute act on
 * that voice alone; one-shots drop theirs. Volume is worked out when a sound starts and again in
 * SetMute.
 */
#include "engine/audio.h"

#include <algorithm>

namespace engine {

float Audio::masterVolume = 1.0f;

namespace {
std::unique_ptr<AudioBackend>& BackendSlot() {
  static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  return backend;
}
}  // namespace

AudioBackend& Audio::Backend() { return *BackendSlot(); }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // A null argument installs the silent backend, so Backend() can dereference the slot without a
  // check.
  BackendSlot() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

int NullAudioBackend::Play(const std::string& clip, float volume, bool loop) {
  history_.push_back({clip, volume, loop});
  const int voice = next_++;
  // Only looping voices are remembered, so IsPlaying is false at once for any other.
  if (loop) looping_.push_back(voice);
  return voice;
}

void NullAudioBackend::Stop(int voice) { std::erase(looping_, voice); }
void NullAudioBackend::SetVolume(int, float) {}
bool NullAudioBackend::IsPlaying(int voice) const {
  return std::find(looping_.begin(), looping_.end(), voice) != looping_.end();
}

float AudioSource::Effective(float scale) const {
  // The clamp comes before the master volume: volume 0.8 at scale 2 gives 1, then 0.5 under a
  // master of 0.5.
  return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f) * Audio::masterVolume;
}

void AudioSource::Play() {
  if (clip.empty()) return;
  Stop();
  voice_ = Audio::Backend().Play(clip, Effective(), loop);
}

void AudioSource::Stop() {
  if (voice_) Audio::Backend().Stop(voice_);
  voice_ = 0;
}

void AudioSource::PlayOneShot(const std::string& oneShot, float volumeScale) {
  if (!oneShot.empty()) Audio::Backend().Play(oneShot, Effective(volumeScale), false);
}

bool AudioSource::isPlaying() const { return voice_ && Audio::Backend().IsPlaying(voice_); }

void AudioSource::SetMute(bool on) {
  mute = on;
  if (voice_) Audio::Backend().SetVolume(voice_, Effective());
}

// The first play waits for Start, so a sibling that mutes the source at start (the game's
// sound switch) is heard from before it sounds; later re-enables play at once.
void AudioSource::Start() {
  started_ = true;
  if (playOnAwake) Play();
}

void AudioSource::OnEnable() {
  if (started_ && playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
