#pragma once
// The keyboard: key presses by SDL key name ("Return", "Tab", "Backspace", "A"), typed text
// (already composed UTF-8, as an input method delivers it) and the composition in progress
// (pre-edit text shown at the caret before the input method commits it). Events reach the
// listeners in the order they were added, until one of them takes the event; the UI kit
// listens here for the focused text input.
//
// The text-input switch tells the backend to run its input method (SDL_StartTextInput) and
// where the caret is, so a candidate window can sit next to it. The clipboard is the
// backend's (SDL's in a window) or an in-process one when headless.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {

enum KeyMod : uint32_t { KeyModNone = 0, KeyModShift = 1, KeyModCtrl = 2, KeyModAlt = 4 };

struct KeyEvent {
  enum class Kind { KeyDown, KeyUp, Text, Composition };
  Kind kind = Kind::KeyDown;
  std::string key;  // KeyDown/KeyUp: the SDL key name
  uint32_t mods = KeyModNone;
  bool repeat = false;
  std::string text;    // Text: committed UTF-8; Composition: the pre-edit text ("" ends it)
  int32_t cursor = 0;  // Composition: caret inside the pre-edit text, in code points
};

class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  virtual std::string Get() = 0;
  virtual void Set(const std::string& text) = 0;
};

class Keyboard {
 public:
  // A listener answers true when it took the event (later listeners do not see it).
  using Listener = std::function<bool(const KeyEvent&)>;
  static int32_t AddListener(Listener listener);
  static void RemoveListener(int32_t id);

  static void KeyDown(std::string_view key, uint32_t mods = KeyModNone, bool repeat = false);
  static void KeyUp(std::string_view key, uint32_t mods = KeyModNone);
  static void TextInput(std::string_view utf8);
  static void Composition(std::string_view utf8, int32_t cursor);
  // Delivers any event as it is (the helpers above build one).
  static bool Send(const KeyEvent& e);

  // Whether something wants typed text (a focused text input), and where its caret is in
  // screen design pixels (origin bottom-left), for the input method's candidate window.
  static void StartTextInput(Rect caretScreenRect);
  static void StopTextInput();
  static bool textInputActive();
  static Rect textInputRect();
  // Bumped on every start and stop, so a backend can mirror the state cheaply.
  static uint32_t textInputSerial();

  static std::string GetClipboardText();
  static void SetClipboardText(const std::string& text);
  // nullptr restores the in-process clipboard.
  static void SetClipboardBackend(ClipboardBackend* backend);

  // Drops listeners, the text-input state and the in-process clipboard (tests).
  static void Reset();
};

}  // namespace engine
