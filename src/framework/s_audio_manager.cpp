/*
 * Plays music, game sounds and interface sounds through three audio sources on its own object. The
 * static calls find the current manager, turn names into clips and pass them to the Do methods,
 * which check the switches and the pause state. Two pause states work side by side: _isPause
 * belongs to Pause and Resume, while the static s_listenerPause also follows the player's running
 * state and holds back game sounds. Update releases the limit counts and moves the pitch ramp on.
 */
#include "framework/s_audio_manager.h"

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "framework/s_player.h"
#include "ui/ui_package.h"

namespace Master {
namespace {

// One-shots held back by the listener pause; older ones are dropped past this many.
constexpr size_t kMaxHeldSounds = 16;

}  // namespace

engine::AudioSource* SAudioManager::AddChannel(const ChannelSetup& setup) {
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  source->loop = setup.loop;
  source->playOnAwake = setup.playOnAwake;
  source->SetMute(setup.mute);
  return source;
}

void SAudioManager::Awake() {
  s_instance = this;
  _musicPlayer = AddChannel({.loop = true, .ignoreListenerPause = true});
  _soundPlayer = AddChannel({.bypassEffects = true});
  _uiSoundPlayer = AddChannel({.bypassEffects = true, .ignoreListenerPause = true});
  // The first ramp starts from curValue, so it needs a value before MusicPitchTo is called.
  _musicPitchTween.curValue = 1;
  // The field's present value is the default when nothing has been saved yet.
  _isMusicOpen = engine::PlayerPrefs::GetInt(S_PREF_MUSIC_OPEN, _isMusicOpen ? 1 : 0) == 1;
  _isSoundOpen = engine::PlayerPrefs::GetInt(S_PREF_SOUND_OPEN, _isSoundOpen ? 1 : 0) == 1;
}

void SAudioManager::Start() {
  // Registered under this, the key OnDestroy uses to remove it. The lambda captures nothing and
  // goes through the static call, which looks up the current manager itself.
  SPlayer::listener().OnRunningChange(this, [] { OnRunningChange(SPlayer::isRunning()); });
  // Hands the switch read in Awake to the UI hook, which otherwise hears of it just on a change.
  DoUpdateSound();
}

void SAudioManager::OnDestroy() {
  SPlayer::listener().Remove(this);
  // Clears the instance only if it is still this one, so a manager that has taken over in its own
  // Awake stays in place.
  if (s_instance.Get() == this) s_instance.Reset();
}

void SAudioManager::OnRunningChange(bool isRunning) {
  SAudioManager* m = instance();
  if (!m || !m->_isSoundOpen) return;
  SetListenerPause(!isRunning);
}

// Works on changes alone: a repeated call returns early. Pausing cuts off the game sounds now
// playing; releasing plays the held ones in the order they came. The music and interface channels
// are not touched here.
void SAudioManager::SetListenerPause(bool paused) {
  if (s_listenerPause == paused) return;
  s_listenerPause = paused;
  SAudioManager* m = instance();
  if (!m) return;
  if (paused) {
    if (engine::AudioSource* game = m->_soundPlayer.Get()) game->Stop();
    return;
  }
  // Takes the held clips out before playing them; the clear is there because a moved-from vector
  // has no promised content.
  const std::vector<AudioClip> held = std::move(m->_heldSounds);
  m->_heldSounds.clear();
  if (engine::AudioSource* game = m->_soundPlayer.Get())
    for (const AudioClip& clip : held) game->PlayOneShot(clip.name);
}

void SAudioManager::SetIsMusicOpen(bool open) {
  if (open == _isMusicOpen) return;
  _isMusicOpen = open;
  engine::PlayerPrefs::SetInt(S_PREF_MUSIC_OPEN, open ? 1 : 0);
  engine::PlayerPrefs::Save();
  if (open) {
    // Passes the stored clip to a method that assigns it to the same field; this self-assignment
    // leaves it unchanged.
    if (_currentMusicClip) DoPlayMusic(*_currentMusicClip);
  } else {
    StopMusic();
  }
}

void SAudioManager::SetIsSoundOpen(bool open) {
  if (open == _isSoundOpen) return;
  _isSoundOpen = open;
  engine::PlayerPrefs::SetInt(S_PREF_SOUND_OPEN, open ? 1 : 0);
  engine::PlayerPrefs::Save();
  DoUpdateSound();
}

void SAudioManager::DoUpdateSound() {
  if (uiSoundSwitch) uiSoundSwitch(_isSoundOpen);
}

std::optional<AudioClip> SAudioManager::LoadClip(std::string_view name) {
  return LoadManager::Load<AudioClip>(name);
}

// An unknown name is logged and leaves the current music and its name as they were.
void SAudioManager::PlayMusic(std::string_view musicName) {
  SAudioManager* m = instance();
  if (!m || musicName.empty()) return;
  const auto clip = LoadClip(musicName);
  if (!clip) {
    engine::Debug::LogError("AudioManager->PlayMusic not found audio:" + std::string(musicName));
    return;
  }
  m->_currentMusicName = std::string(musicName);
  m->DoPlayMusic(*clip);
}

void SAudioManager::PlayMusic(const AudioClip* clip) {
  SAudioManager* m = instance();
  if (!m || !clip) return;
  m->_currentMusicName = clip->name;
  m->DoPlayMusic(*clip);
}

void SAudioManager::DoPlayMusic(const AudioClip& clip) {
  // Remembered before the switch is checked, so music asked for while music is off starts once
  // SetIsMusicOpen turns it on.
  _currentMusicClip = clip;
  engine::AudioSource* music = _musicPlayer.Get();
  if (!_isMusicOpen || !music) return;
  music->Stop();
  music->clip = clip.name;
  music->Play();
  _isMusicPlaying = true;
}

// Keeps _currentMusicClip, which SetIsMusicOpen needs to start the same music again.
void SAudioManager::StopMusic() {
  SAudioManager* m = instance();
  if (!m) return;
  engine::AudioSource* music = m->_musicPlayer.Get();
  if (music && m->_isMusicPlaying) {
    m->_isMusicPlaying = false;
    music->Stop();
  }
}

const std::string& SAudioManager::currentMusicName() {
  SAudioManager* m = instance();
  return m ? m->_currentMusicName : s_noName;
}

// Only sets up the ramp; Update moves it. It starts from the present value, so a call in the
// middle of another ramp carries on from there without a jump.
void SAudioManager::MusicPitchTo(float value, float duration) {
  SAudioManager* m = instance();
  if (!m) return;
  TweenItem& ramp = m->_musicPitchTween;
  ramp.running = true;
  ramp.duration = duration;
  ramp.endValue = value;
  ramp.passTime = 0;
  ramp.startValue = ramp.curValue;
}

// The two kinds treat a pause differently. Game sounds are held while the listener is paused and
// played on release; interface sounds are dropped under _isPause but still play when just the
// listener is paused.
void SAudioManager::DoPlaySound(const AudioClip& clip, bool isUISound) {
  if (!_isSoundOpen) return;
  if (!isUISound) {
    engine::AudioSource* game = _soundPlayer.Get();
    if (!game) return;
    if (s_listenerPause) {
      // Makes room first, so the list stays at 16: a 17th sound pushes out the oldest.
      if (_heldSounds.size() >= kMaxHeldSounds) _heldSounds.erase(_heldSounds.begin());
      _heldSounds.push_back(clip);
      return;
    }
    game->PlayOneShot(clip.name);
    return;
  }
  engine::AudioSource* ui = _uiSoundPlayer.Get();
  if (!ui || _isPause) return;
  ui->PlayOneShot(clip.name);
}

void SAudioManager::PlaySound(const AudioClip* clip) {
  if (SAudioManager* m = instance(); m && clip) m->DoPlaySound(*clip, false);
}

void SAudioManager::PlaySound(std::string_view soundName) {
  SAudioManager* m = instance();
  if (!m || soundName.empty()) return;
  if (const auto clip = LoadClip(soundName)) m->DoPlaySound(*clip, false);
}

void SAudioManager::PlayUISound(std::string_view soundName) {
  SAudioManager* m = instance();
  if (!m || soundName.empty()) return;
  if (const auto clip = LoadClip(soundName)) m->DoPlaySound(*clip, true);
}

void SAudioManager::PlayUISound(const AudioClip* clip) {
  if (SAudioManager* m = instance(); m && clip) m->DoPlaySound(*clip, true);
}

// Checks the switch and the pause before LimitAccept, so a request refused here uses up no count.
// With limit 2, three requests for one key in the same frame give two plays. Interface and game
// sounds have separate tables, so the same key in both is counted apart.
void SAudioManager::DoPlaySoundLimit(const AudioClip& clip, std::string_view key, float duration,
                                     int32_t limit, bool isUISound) {
  if (!_soundPlayer.Get() || !_isSoundOpen || _isPause) return;
  LimitTable& table = isUISound ? _uiLimitSounds : _limitSounds;
  if (LimitAccept(table, key, duration, limit)) DoPlaySound(clip, isUISound);
}

void SAudioManager::PlaySoundLimit(const AudioClip* clip, std::string_view key, float duration,
                                   int32_t limit) {
  if (SAudioManager* m = instance(); m && clip) m->DoPlaySoundLimit(*clip, key, duration, limit, false);
}

// Uses the clip's name as key. A clip loaded by name carries that name, so this overload and the
// one taking a name share a count.
void SAudioManager::PlaySoundLimit(const AudioClip* clip, float duration, int32_t limit) {
  if (clip) PlaySoundLimit(clip, clip->name, duration, limit);
}

// Unlike PlaySound, which passes over an unknown name in silence, this logs it.
void SAudioManager::PlayNamedLimit(std::string_view name, float duration, int32_t limit,
                                   bool isUISound) {
  SAudioManager* m = instance();
  if (!m || name.empty()) return;
  const auto clip = LoadClip(name);
  if (!clip) {
    engine::Debug::LogError("AudioManager->not found audio:" + std::string(name));
    return;
  }
  m->DoPlaySoundLimit(*clip, name, duration, limit, isUISound);
}

void SAudioManager::PlaySoundLimit(std::string_view name, float duration, int32_t limit) {
  PlayNamedLimit(name, duration, limit, false);
}

void SAudioManager::PlayUISoundLimit(const AudioClip* clip, std::string_view key, float duration,
                                     int32_t limit) {
  if (SAudioManager* m = instance(); m && clip) m->DoPlaySoundLimit(*clip, key, duration, limit, true);
}

void SAudioManager::PlayUISoundLimit(const AudioClip* clip, float duration, int32_t limit) {
  if (clip) PlayUISoundLimit(clip, clip->name, duration, limit);
}

void SAudioManager::PlayUISoundLimit(std::string_view name, float duration, int32_t limit) {
  PlayNamedLimit(name, duration, limit, true);
}

// Asks without counting, and looks at neither the sound switch nor the pause. Without a manager
// the answer is true.
bool SAudioManager::AllowPlaySoundLimit(std::string_view key) {
  SAudioManager* m = instance();
  return !m || LimitAllows(m->_limitSounds, key);
}

bool SAudioManager::AllowPlaySoundLimit(const AudioClip* clip) {
  return clip && AllowPlaySoundLimit(clip->name);
}

bool SAudioManager::AllowPlayUISoundLimit(std::string_view key) {
  SAudioManager* m = instance();
  return !m || LimitAllows(m->_uiLimitSounds, key);
}

bool SAudioManager::AllowPlayUISoundLimit(const AudioClip* clip) {
  return clip && AllowPlayUISoundLimit(clip->name);
}

// Plays straight on the interface channel, so it repeats the checks DoPlaySound would make. When
// uiSoundLookup is set it replaces the package lookup entirely: if it finds nothing, no sound is
// played.
void SAudioManager::PlayUipackUISound(std::string_view url) {
  SAudioManager* m = instance();
  if (!m || !m->_isSoundOpen || m->_isPause) return;
  std::optional<AudioClip> clip;
  if (uiSoundLookup) {
    clip = uiSoundLookup(url);
  } else if (const auto item = ui::UIPackage::GetItemByURL(url, false)) {
    // A package's sound item names its clip; any other item is no sound.
    if (item->data.is_object() && item->data.contains("clip") && item->data["clip"].is_string())
      clip = LoadManager::Load<AudioClip>(item->data["clip"].get<std::string>());
  }
  if (!clip) return;
  if (engine::AudioSource* ui = m->_uiSoundPlayer.Get()) ui->PlayOneShot(clip->name);
}

void SAudioManager::Pause() {
  SAudioManager* m = instance();
  // A second Pause must not get through: the music is already stopped, and _musicPausedPlaying
  // would be overwritten with false.
  if (!m || m->_isPause) return;
  m->_isPause = true;
  if (engine::AudioSource* music = m->_musicPlayer.Get()) {
    // Has to be read before Stop, after which isPlaying no longer tells whether music was on.
    m->_musicPausedPlaying = m->_isMusicPlaying && music->isPlaying();
    music->Stop();
  }
  SetListenerPause(true);
}

void SAudioManager::Resume() {
  SAudioManager* m = instance();
  if (!m || !m->_isPause) return;
  m->_isPause = false;
  if (engine::AudioSource* music = m->_musicPlayer.Get(); music && m->_musicPausedPlaying) music->Play();
  m->_musicPausedPlaying = false;
  // Comes after _isPause is cleared and plays the game sounds held during the pause.
  SetListenerPause(false);
}

void SAudioManager::Update() {
  const float dt = engine::Time::deltaTime();
  LimitRelease(_limitSounds, dt);
  LimitRelease(_uiLimitSounds, dt);
  TweenItem& ramp = _musicPitchTween;
  if (ramp.running && _musicPlayer.Get()) {
    ramp.passTime += dt;
    // Clamps the last step so the ramp ends on endValue instead of passing it.
    if (ramp.passTime > ramp.duration) {
      ramp.passTime = ramp.duration;
      ramp.running = false;
    }
    // From 1 to 0.5 over 2 s, the value after 1 s is 0.75. A duration of 0 takes endValue at once
    // and avoids the division.
    ramp.curValue = ramp.duration > 0
                        ? ramp.startValue + (ramp.endValue - ramp.startValue) * ramp.passTime / ramp.duration
                        : ramp.endValue;
  }
}

}  // namespace Master
