#pragma once
// The window's keyboard: SDL key, text-input and composition events into the engine's
// Keyboard, SDL's text input (and the input method's candidate window) switched on while
// something wants text, and SDL's clipboard as the engine's clipboard.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"

union SDL_Event;

namespace engine {

class ClipboardBackend;

class SdlKeyboard {
 public:
  SdlKeyboard();
  ~SdlKeyboard();
  SdlKeyboard(const SdlKeyboard&) = delete;
  SdlKeyboard& operator=(const SdlKeyboard&) = delete;

  // Forwards a key, text or editing event; false for other events.
  bool HandleEvent(const SDL_Event& e);
  // Mirrors the engine's text-input switch into SDL (call once a frame). `toWindow` maps a
  // screen design point (y up) to window pixels (y down) for the candidate window.
  void Sync(const std::function<Vec2(Vec2)>& toWindow);

  // The SDL key name's modifier bits as the engine's KeyMod.
  static uint32_t Mods(uint16_t sdlMods);

 private:
  uint32_t serial_ = 0;
  std::unique_ptr<ClipboardBackend> clipboard_;
};

}  // namespace engine
