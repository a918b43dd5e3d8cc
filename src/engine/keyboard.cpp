/*
 * Turns key presses, typed text and compositions into KeyEvents and offers each to the registered
 * listeners through Send. One process-wide state holds the listeners, the text-input switch with
 * its caret rectangle, and the clipboard text used while no backend is installed. A backend can
 * compare the serial with the last one it saw to notice that the switch or the caret changed.
 */
#include "engine/keyboard.h"

#include <map>
#include <vector>

namespace engine {
namespace {
struct KeyboardState {
  // Ids only grow, so the map's key order is the order of adding, which Send relies on.
  std::map<int32_t, Keyboard::Listener> listeners;
  int32_t nextId = 1;
  bool textInput = false;
  Rect textRect;
  uint32_t serial = 0;
  std::string clipboard;
  // Not owned: nothing here deletes it, so it must outlive its use or be replaced first.
  ClipboardBackend* backend = nullptr;
};
KeyboardState& KeyboardS() {
  static KeyboardState s;
  return s;
}
}  // namespace

int32_t Keyboard::AddListener(Listener listener) {
  const int32_t id = KeyboardS().nextId++;
  KeyboardS().listeners.emplace(id, std::move(listener));
  return id;
}

void Keyboard::RemoveListener(int32_t id) {
  KeyboardS().listeners.erase(id);
}

bool Keyboard::Send(const KeyEvent& e) {
  // Copied, so a listener may add or remove listeners (focus moving) while it runs.
  std::vector<std::pair<int32_t, Listener>> snapshot(KeyboardS().listeners.begin(), KeyboardS().listeners.end());
  for (auto& [id, l] : snapshot) {
    // A listener removed by an earlier one during this event is skipped, though the snapshot still
    // holds it. One added meanwhile first hears the next event.
    if (!KeyboardS().listeners.contains(id)) continue;
    if (l(e)) return true;
  }
  return false;
}

void Keyboard::KeyDown(std::string_view key, uint32_t mods, bool repeat) {
  KeyEvent e;
  e.kind = KeyEvent::Kind::KeyDown;
  e.key = key;
  e.mods = mods;
  e.repeat = repeat;
  Send(e);
}

void Keyboard::KeyUp(std::string_view key, uint32_t mods) {
  KeyEvent e;
  e.kind = KeyEvent::Kind::KeyUp;
  e.key = key;
  e.mods = mods;
  Send(e);
}

void Keyboard::TextInput(std::string_view utf8) {
  KeyEvent e;
  e.kind = KeyEvent::Kind::Text;
  e.text = utf8;
  Send(e);
}

void Keyboard::Composition(std::string_view utf8, int32_t cursor) {
  KeyEvent e;
  e.kind = KeyEvent::Kind::Composition;
  e.text = utf8;
  e.cursor = cursor;
  Send(e);
}

void Keyboard::StartTextInput(Rect caretScreenRect) {
  KeyboardS().textInput = true;
  KeyboardS().textRect = caretScreenRect;
  // Bumped even when input was already active, so a moved caret is noticed too.
  ++KeyboardS().serial;
}

void Keyboard::StopTextInput() {
  if (!KeyboardS().textInput) return;
  KeyboardS().textInput = false;
  ++KeyboardS().serial;
}

bool Keyboard::textInputActive() {
  return KeyboardS().textInput;
}
Rect Keyboard::textInputRect() {
  return KeyboardS().textRect;
}
uint32_t Keyboard::textInputSerial() {
  return KeyboardS().serial;
}

std::string Keyboard::GetClipboardText() {
  return KeyboardS().backend ? KeyboardS().backend->Get() : KeyboardS().clipboard;
}

void Keyboard::SetClipboardText(const std::string& text) {
  if (KeyboardS().backend)
    KeyboardS().backend->Set(text);
  else
    KeyboardS().clipboard = text;
}

void Keyboard::SetClipboardBackend(ClipboardBackend* backend) {
  KeyboardS().backend = backend;
}

void Keyboard::Reset() {
  // The backend outlives the reset. Ids start from 1 again, so ids handed out earlier must not be
  // used afterwards.
  ClipboardBackend* backend = KeyboardS().backend;
  KeyboardS() = KeyboardState{};
  KeyboardS().backend = backend;
}

}  // namespace engine
