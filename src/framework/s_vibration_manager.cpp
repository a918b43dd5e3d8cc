/*
 * Passes vibration requests from static entry points to the live instance, which checks the
 * player's switch and then calls the shared device. The device is static and does not depend on an
 * instance, while the switch, the limiter table and the request counter belong to the instance.
 * Requests made before Awake or after OnDestroy find no instance and are dropped.
 */
#include "framework/s_vibration_manager.h"

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "framework/util.h"

namespace Master {

void SVibrationManager::SetDevice(std::unique_ptr<VibrationDevice> device) {
  s_device = std::move(device);
  // A change of device lets the no-device line be logged once more.
  s_loggedNoDevice = false;
}

void SVibrationManager::Awake() {
  s_instance = this;
  _isVibrationOpen = engine::PlayerPrefs::GetInt(S_PREF_VIBRATION_OPEN, _isVibrationOpen ? 1 : 0) == 1;
}

void SVibrationManager::OnDestroy() {
  if (s_instance.Get() == this) s_instance.Reset();
}

void SVibrationManager::SetIsVibrationOpen(bool open) {
  if (open == _isVibrationOpen) return;
  _isVibrationOpen = open;
  engine::PlayerPrefs::SetInt(S_PREF_VIBRATION_OPEN, open ? 1 : 0);
  engine::PlayerPrefs::Save();
}

void SVibrationManager::Vibrate(uint32_t ms) {
  // A player who turned vibration off feels nothing, whichever call asks.
  if (!_isVibrationOpen) return;
  ++_vibrations;
  if (!s_device) {
    if (!s_loggedNoDevice) {
      engine::Debug::Log("SVibrationManager: no vibration device; vibration requests do nothing");
      s_loggedNoDevice = true;
    }
    Util::LogDebug("SVibrationManager", "vibrate (no device)", static_cast<int64_t>(ms));
    return;
  }
  // ShortVibrate's 40 ms plays at strength 0.6, LongVibrate's 400 ms at 1.0.
  if (!s_device->Vibrate(ms >= kLongMs ? 1.0f : 0.6f, ms))
    Util::LogDebug("SVibrationManager", "device refused", s_device->Name());
}

void SVibrationManager::ShortVibrate() {
  if (SVibrationManager* m = instance()) m->Vibrate(kShortMs);
}

void SVibrationManager::LongVibrate() {
  if (SVibrationManager* m = instance()) m->Vibrate(kLongMs);
}

void SVibrationManager::ShortVibrateLimit(std::string_view key, float duration, int32_t limit) {
  SVibrationManager* m = instance();
  // Tested before the limiter, so a request made while vibration is off never reaches LimitAccept.
  if (!m || !m->_isVibrationOpen) return;
  if (LimitAccept(m->_limits, key, duration, limit)) m->Vibrate(kShortMs);
}

void SVibrationManager::Update() { LimitRelease(_limits, engine::Time::deltaTime()); }

}  // namespace Master
