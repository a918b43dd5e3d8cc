#include "engine/keyboard.h"

#include <map>
#include <vector>

namespace engine {
namespace {
struct KeyboardState {
  std::map<int32_t, Keyboard::Listener> listeners;
  int32_t nextId = 1;
  bool textInput = false;
  Rect textRect;
  uint32_t serial = 0;
  std::string clipboard;
  ClipboardBackend* backend = nullptr;
};
KeyboardState& S() {
  static KeyboardState s;
  return s;
}
}  // namespace

int32_t Keyboard::AddListener(Listener listener) {
  const int32_t id = S().nextId++;
  S().listeners.emplace(id, std::move(listener));
  return id;
}

void Keyboard::RemoveListener(int32_t id) { S().listeners.erase(id); }

bool Keyboard::Send(const KeyEvent& e) {
  // Copied, so a listener may add or remove listeners (focus moving) while it runs.
  std::vector<std::pair<int32_t, Listener>> snapshot(S().listeners.begin(), S().listeners.end());
  for (auto& [id, l] : snapshot) {
    if (!S().listeners.contains(id)) continue;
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
  S().textInput = true;
  S().textRect = caretScreenRect;
  ++S().serial;
}

void Keyboard::StopTextInput() {
  if (!S().textInput) return;
  S().textInput = false;
  ++S().serial;
}

bool Keyboard::textInputActive() { return S().textInput; }
Rect Keyboard::textInputRect() { return S().textRect; }
uint32_t Keyboard::textInputSerial() { return S().serial; }

std::string Keyboard::GetClipboardText() {
  return S().backend ? S().backend->Get() : S().clipboard;
}

void Keyboard::SetClipboardText(const std::string& text) {
  if (S().backend)
    S().backend->Set(text);
  else
    S().clipboard = text;
}

void Keyboard::SetClipboardBackend(ClipboardBackend* backend) { S().backend = backend; }

void Keyboard::Reset() {
  ClipboardBackend* backend = S().backend;
  S() = KeyboardState{};
  S().backend = backend;
}

}  // namespace engine
