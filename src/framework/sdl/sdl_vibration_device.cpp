/*
 * Opens one SDL rumble device and wraps it so the vibration manager can drive it.
 * OpenSdlVibrationDevice starts the SDL subsystems, tries the haptic devices and then the game
 * controllers, and gives the handle to a wrapper that owns it. The wrapper's destructor closes the
 * handle and gives back the subsystem start, so a start is matched by one quit whether or not a
 * device is found.
 */
#include "framework/sdl/sdl_vibration_device.h"

#include <SDL.h>

#include <string>

#include "engine/log.h"

namespace Master {
namespace {

class SdlHaptic final : public VibrationDevice {
 public:
  explicit SdlHaptic(SDL_Haptic* haptic, std::string name) : haptic_(haptic), name_(std::move(name)) {}
  ~SdlHaptic() override {
    // The handle must be closed while the haptic subsystem is still running.
    SDL_HapticClose(haptic_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
  }
  bool Vibrate(float strength, uint32_t ms) override {
    // SDL answers 0 for success.
    return SDL_HapticRumblePlay(haptic_, strength, ms) == 0;
  }
  std::string Name() const override { return name_; }

 private:
  SDL_Haptic* haptic_;
  std::string name_;
};

class SdlControllerRumble final : public VibrationDevice {
 public:
  explicit SdlControllerRumble(SDL_GameController* pad) : pad_(pad) {}
  ~SdlControllerRumble() override {
    SDL_GameControllerClose(pad_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
  }
  bool Vibrate(float strength, uint32_t ms) override {
    // Maps 0..1 to SDL's 16-bit range: 1.0 gives 65535 and 0.6 gives 39321. A strength above 1
    // would not fit.
    const auto level = static_cast<Uint16>(strength * 0xFFFF);
    return SDL_GameControllerRumble(pad_, level, level, ms) == 0;
  }
  std::string Name() const override {
    const char* name = SDL_GameControllerName(pad_);
    // SDL may return null for the name, and a std::string must not be built from null.
    return name ? name : "game controller";
  }

 private:
  SDL_GameController* pad_;
};

}  // namespace

std::unique_ptr<VibrationDevice> OpenSdlVibrationDevice() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) {
    engine::Debug::Log(std::string("SdlVibrationDevice: no haptic subsystem: ") + SDL_GetError());
    return nullptr;
  }
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    // RumbleInit has to succeed before SDL_HapticRumblePlay can be used, so it is done here, once,
    // and a device that fails it is passed over.
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      const char* name = SDL_HapticName(i);
      return std::make_unique<SdlHaptic>(haptic, name ? name : "haptic device");
    }
    SDL_HapticClose(haptic);
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    // Joysticks without a controller mapping cannot be opened through the game controller calls.
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (!pad) continue;
    if (SDL_GameControllerHasRumble(pad) == SDL_TRUE) return std::make_unique<SdlControllerRumble>(pad);
    SDL_GameControllerClose(pad);
  }
  // No wrapper exists to do this later, so the start above is undone here.
  SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
  return nullptr;
}

}  // namespace Master
