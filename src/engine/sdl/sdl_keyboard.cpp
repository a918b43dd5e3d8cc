/*
 * Passes SDL's keyboard events to the engine's static Keyboard and carries its text-input state
 * back to SDL. HandleEvent is the inward path, run per event; Sync is the outward one, acting only
 * when the engine's serial has moved. The constructor also lends Keyboard a clipboard, which the
 * destructor withdraws.
 */
#include "engine/sdl/sdl_keyboard.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/keyboard.h"
#include "engine/text_metrics.h"

namespace engine {
namespace {

class SdlClipboard final : public ClipboardBackend {
 public:
  std::string Get() override {
    // SDL returns an allocated string, so it is copied and then released with SDL_free; null
    // becomes an empty string.
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
  }
  void Set(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
};

}  // namespace

SdlKeyboard::SdlKeyboard() : clipboard_(std::make_unique<SdlClipboard>()) {
  Keyboard::SetClipboardBackend(clipboard_.get());
  // SDL starts text input on its own on some platforms; we follow the engine's switch.
  SDL_StopTextInput();
}

SdlKeyboard::~SdlKeyboard() {
  // Keyboard was given a raw pointer to clipboard_, so it is cleared before that member is
  // destroyed.
  Keyboard::SetClipboardBackend(nullptr);
  SDL_StopTextInput();
}

uint32_t SdlKeyboard::Mods(uint16_t m) {
  uint32_t out = KeyModNone;
  // Each mask holds the left and right keys' bits, so either one sets the flag.
  if (m & KMOD_SHIFT) out |= KeyModShift;
  if (m & KMOD_CTRL) out |= KeyModCtrl;
  if (m & KMOD_ALT) out |= KeyModAlt;
  return out;
}

bool SdlKeyboard::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      Keyboard::KeyDown(SDL_GetKeyName(e.key.keysym.sym), Mods(e.key.keysym.mod),
                        e.key.repeat != 0);
      return true;
    case SDL_KEYUP:
      Keyboard::KeyUp(SDL_GetKeyName(e.key.keysym.sym), Mods(e.key.keysym.mod));
      return true;
    case SDL_TEXTINPUT:
      Keyboard::TextInput(e.text.text);
      return true;
    case SDL_TEXTEDITING: {
      // SDL reports the cursor in code points of the pre-edit text.
      Keyboard::Composition(e.edit.text, e.edit.start);
      return true;
    }
    default:
      return false;
  }
}

void SdlKeyboard::Sync(const std::function<Vec2(Vec2)>& toWindow) {
  if (Keyboard::textInputSerial() == serial_) return;
  serial_ = Keyboard::textInputSerial();
  if (!Keyboard::textInputActive()) {
    SDL_StopTextInput();
    return;
  }
  const Rect r = Keyboard::textInputRect();
  // With y up, the top edge is r.y + r.h. The flip swaps the order of y, so min and abs below
  // rebuild a corner and a non-negative size.
  const Vec2 a = toWindow({r.x, r.y + r.h});
  const Vec2 b = toWindow({r.x + r.w, r.y});
  SDL_Rect rect{static_cast<int>(std::lround(std::min(a.x, b.x))),
                static_cast<int>(std::lround(std::min(a.y, b.y))),
                static_cast<int>(std::lround(std::abs(b.x - a.x))),
                static_cast<int>(std::lround(std::abs(b.y - a.y)))};
  SDL_SetTextInputRect(&rect);
  SDL_StartTextInput();
}

}  // namespace engine
