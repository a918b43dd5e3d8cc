#pragma once
// The player's start-up and frame steps that belong to layers built elsewhere: the UI kit, the
// tween engine, the assets, audio and vibration managers, the web pay manager and the account
// client. Each is a hook that the layer owning the step (or the app, which sees
// every layer) fills in; an empty hook skips its step. The hooks are the one crossing point, so
// the framework never includes a layer above it. Main thread only.
#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {
class GameObject;
}

namespace Master {

struct SPlayerSeams {
  // UI-kit settings: enhanced text outline on, modal layer black at alpha 0.6, the main capture
  // camera made sure of.
  static inline std::function<void()> applyUiKitSettings;
  // Adds SAudioManager, SVibrationManager and WebPayManager, in that order, to the "SPlayer"
  // host after its SPlayerComponent. InstallFrameworkSeams adds the two managers; the web pay
  // manager joins when the payment layer moves it onto the host.
  static inline std::function<void(engine::GameObject& host)> addHostComponents;
  // The tween engine's capacity (tweens, sequences): 750 and 300 at start-up.
  static inline std::function<void(int32_t tweens, int32_t sequences)> setTweenCapacity;
  // Steps the framework tweens (tw.UpdateTweenX) while the game is running.
  static inline std::function<void(float dt)> updateTweens;
  // Adds a UI package by name (LoadManager.AddUpkPackage); the boot adds "UserLogin".
  static inline std::function<void(std::string_view package)> addUpkPackage;
  // The quiet login of the remembered account (LoginNetManager.QuiteLoginLastUser). Empty
  // until the account client installs it: no login is tried before then.
  static inline std::function<void()> quietLoginLastUser;

  // Empties every hook (tests).
  static void Clear() {
    applyUiKitSettings = nullptr;
    addHostComponents = nullptr;
    setTweenCapacity = nullptr;
    updateTweens = nullptr;
    addUpkPackage = nullptr;
    quietLoginLastUser = nullptr;
  }
};

}  // namespace Master
