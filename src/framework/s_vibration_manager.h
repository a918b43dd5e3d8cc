#pragma once
// SVibrationManager: the vibration switch ("S_PREF_VIBRATION_OPEN", 1 on) and a rate limiter
// for vibration requests. Requests reach the installed VibrationDevice (SDL haptic or
// game-controller rumble, see framework/sdl) while the switch is on; without a device they
// are logged and do nothing. One instance, on the persistent "SPlayer" host. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/reflect.h"
#include "framework/limit_item.h"

namespace Master {

class VibrationDevice {
 public:
  virtual ~VibrationDevice() = default;
  // Vibrates for ms milliseconds at strength 0..1; false when the device refused.
  virtual bool Vibrate(float strength, uint32_t ms) = 0;
  virtual std::string Name() const = 0;
};

class SVibrationManager : public engine::Component {
  BW_COMPONENT(SVibrationManager, ::engine::Component)
 public:
  static inline std::string S_PREF_VIBRATION_OPEN = "S_PREF_VIBRATION_OPEN";
  static constexpr uint32_t kShortMs = 40;
  static constexpr uint32_t kLongMs = 400;

  template <class B>
  static void Describe(B& b) {
    b.Property("isVibrationOpen", [](const SVibrationManager& m) { return m._isVibrationOpen; });
    b.Property("vibrations", [](const SVibrationManager& m) { return m._vibrations; });
  }

  static SVibrationManager* instance() { return s_instance.Get(); }
  // The device requests go to (nullptr: none, requests are logged no-ops).
  static void SetDevice(std::unique_ptr<VibrationDevice> device);
  static VibrationDevice* device() { return s_device.get(); }

  bool isVibrationOpen() const { return _isVibrationOpen; }
  void SetIsVibrationOpen(bool open);

  static void ShortVibrate();
  static void LongVibrate();
  static void ShortVibrateLimit(std::string_view key, float duration, int32_t limit);

  // Requests that reached a device or the no-device log (tests).
  int32_t vibrations() const { return _vibrations; }
  const LimitTable& limits() const { return _limits; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Vibrate(uint32_t ms);

  static inline engine::Handle<SVibrationManager> s_instance;
  static inline std::unique_ptr<VibrationDevice> s_device;
  static inline bool s_loggedNoDevice = false;
  bool _isVibrationOpen = true;
  LimitTable _limits;
  int32_t _vibrations = 0;
};

}  // namespace Master
