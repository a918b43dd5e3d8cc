#pragma once
// Clickable UI controls. Their actions are authored as persistent calls (an object, a
// component type on it and an operation the type declares), so a scene binds a button to
// `GameManager.PauseClick` without code; code may add listeners too.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"

namespace engine {

struct PersistentCall {
  static constexpr std::string_view kRecordName = "PersistentCall";
  Handle<GameObject> target;
  std::string component;
  std::string method;
  json args = json::array();
  // For toggles: pass the new on/off value as the (only) argument instead of `args`.
  bool dynamicBool = false;

  template <class B>
  static void Describe(B& b) {
    b.Field("target", &PersistentCall::target);
    b.Field("component", &PersistentCall::component);
    b.Field("method", &PersistentCall::method);
    b.Field("args", &PersistentCall::args);
    b.Field("dynamicBool", &PersistentCall::dynamicBool);
  }
  // Runs the call; a missing target, component or operation is logged, never thrown.
  void Invoke(std::optional<bool> value = std::nullopt) const;
};

class Button : public Component {
  BW_COMPONENT(Button, ::engine::Component)
 public:
  bool interactable = true;
  std::vector<PersistentCall> onClick;
  // Press feedback: the object shrinks a little while held, grows a little while hovered.
  float pressedScale = 0.94f;
  float hoverScale = 1.04f;

  template <class B>
  static void Describe(B& b) {
    b.Field("interactable", &Button::interactable);
    b.Field("onClick", &Button::onClick);
    b.Field("pressedScale", &Button::pressedScale);
    b.Field("hoverScale", &Button::hoverScale);
    b.Method("Click", &Button::Click);
  }

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // What a player's click does: plays the button's own AudioSource if it has one, runs the
  // authored calls, then the listeners.
  void Click();
  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }

  bool WantsPointer() const override { return true; }
  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 private:
  void ApplyFeedback();
  std::vector<std::function<void()>> listeners_;
  Vec2 baseScale_{1, 1};
  bool pressed_ = false;
  bool hovered_ = false;
};

class Toggle : public Component {
  BW_COMPONENT(Toggle, ::engine::Component)
 public:
  bool isOn = true;
  bool interactable = true;
  // Shown while on (a check mark), hidden while off.
  Handle<GameObject> graphic;
  // Shown while off, hidden while on (optional).
  Handle<GameObject> offGraphic;
  std::vector<PersistentCall> onValueChanged;

  template <class B>
  static void Describe(B& b) {
    b.Field("isOn", &Toggle::isOn);
    b.Field("interactable", &Toggle::interactable);
    b.Field("graphic", &Toggle::graphic);
    b.Field("offGraphic", &Toggle::offGraphic);
    b.Field("onValueChanged", &Toggle::onValueChanged);
    b.Method("SetIsOn", &Toggle::SetIsOn);
    b.Method("Click", &Toggle::Click);
  }

  void AddListener(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }
  // Changes the state and notifies (only when it changes).
  void SetIsOn(bool on);
  // Changes the state without notifying (restoring saved settings).
  void SetIsOnWithoutNotify(bool on);
  void Click();

  bool WantsPointer() const override { return true; }
  void Awake() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void Refresh();
  std::vector<std::function<void(bool)>> listeners_;
};

void RegisterUiControls();

}  // namespace engine
