/*
 * Turns pointer events into scale feedback, clicks and on/off changes, then runs the actions
 * attached to them. Button and Toggle both send a pointer click through Click, which does nothing
 * unless the control is interactable, active and enabled. Actions stored as data run first, looked
 * up by name on each call; listeners follow.
 */
#include "engine/button.h"

#include "engine/audio.h"
#include "engine/log.h"

namespace engine {

void PersistentCall::Invoke(std::optional<bool> value) const {
  GameObject* o = target.Get();
  if (!o) {
    Debug::LogWarning("button action " + component + "." + method + " has no target");
    return;
  }
  Component* c = o->GetComponent(component);
  if (!c) {
    Debug::LogError("button action: object " + o->name + " has no component " + component);
    return;
  }
  const TypeInfo& info = c->GetTypeInfo();
  const MethodInfo* m = info.FindMethod(method);
  if (!m) {
    Debug::LogError("button action: " + component + " has no operation " + method);
    return;
  }
  IdResolver refs;
  try {
    // The passed value replaces the stored args only when dynamicBool is set: a toggle turned on
    // then calls with [true], while a button passes no value and uses args.
    m->call(info.Self(*c), dynamicBool && value ? json::array({*value}) : args, refs);
  } catch (const FieldError& e) {
    Debug::LogError("button action " + component + "." + method + ": " + e.what());
  }
}

void Button::Awake() { baseScale_ = gameObject()->localScale; }

void Button::OnDisable() {
  pressed_ = hovered_ = false;
  ApplyFeedback();
}

void Button::ApplyFeedback() {
  // A press outranks hovering. Scaling from the size saved in Awake keeps repeated events from
  // compounding: base 2 with a pressedScale of 0.9 gives 1.8 each time.
  const float k = pressed_ ? pressedScale : (hovered_ && interactable ? hoverScale : 1.0f);
  gameObject()->localScale = baseScale_ * k;
}

void Button::OnPointerDown(PointerEventData&) {
  if (!interactable) return;
  pressed_ = true;
  ApplyFeedback();
}

void Button::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyFeedback();
}

void Button::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  ApplyFeedback();
}

void Button::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  ApplyFeedback();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  Handle<Button> self = this;
  // A click sound, when the button carries one (the sound switch mutes it at start).
  if (auto* click = GetComponent<AudioSource>()) click->Play();
  // Copies: an action may destroy this button (a dialog closing itself).
  const auto calls = onClick;
  const auto listeners = listeners_;
  for (const auto& call : calls) call.Invoke();
  // The handle reads empty if a call destroyed this button; the listeners are then skipped.
  if (!self) return;
  for (const auto& l : listeners) l();
}

void Toggle::Awake() { Refresh(); }

void Toggle::Refresh() {
  if (GameObject* g = graphic.Get()) g->SetActive(isOn);
  if (GameObject* g = offGraphic.Get()) g->SetActive(!isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  Refresh();
}

void Toggle::SetIsOn(bool on) {
  // Setting the value it already has notifies nobody, so an action that sets the same value again
  // does not recurse.
  if (isOn == on) return;
  SetIsOnWithoutNotify(on);
  const auto calls = onValueChanged;
  const auto listeners = listeners_;
  for (const auto& call : calls) call.Invoke(on);
  for (const auto& l : listeners) l(on);
}

void Toggle::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  SetIsOn(!isOn);
}

void Toggle::OnPointerClick(PointerEventData&) { Click(); }

void RegisterUiControls() {
  TypeRegistry::Register<Button>();
  TypeRegistry::Register<Toggle>();
}

}  // namespace engine
