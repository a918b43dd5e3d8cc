#pragma once
// Components: the behaviour carried by scene objects. The callbacks follow the engine's
// life cycle: Awake when created, OnEnable/OnDisable with the effective active state, Start
// before the first Update, Update once per frame, OnDestroy before the memory goes (at the
// end of the frame the destruction was asked in).
#include <string>
#include <string_view>
#include <vector>

#include "engine/coroutine.h"
#include "engine/object.h"

namespace engine {

class GameObject;
class Canvas;
class Collider2D;
class Renderer;
class TypeInfo;
class UIGraphic;
struct PointerEventData;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  // The type description used by content loading and the driver.
  virtual const TypeInfo& GetTypeInfo() const = 0;
  std::string_view TypeName() const;

  // Behaviours can be switched off on their own; a disabled component gets no Update.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy. Inline: asked of every
  // component in every frame pass.
  bool isActiveAndEnabled() const;

  // Sibling, child and parent lookups (the object itself included where it makes sense).
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Sequences owned by this component.
  CoroutineHandle StartCoroutine(Task task);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();
  void TrackCoroutine(CoroutineHandle handle);

  // Life-cycle callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // The per-frame passes the component's class has work in: bits of kUpdatePass and
  // kLateUpdatePass. BW_COMPONENT answers from the class itself (whether it overrides the
  // callback); any other class is taken to have work in both. The frame step leaves a
  // component out of a pass it has no work in, which changes nothing but the cost.
  static constexpr uint8_t kUpdatePass = 1;
  static constexpr uint8_t kLateUpdatePass = 2;
  virtual uint8_t FramePasses() const { return kUpdatePass | kLateUpdatePass; }

  // What drawing asks of every component, answered without a dynamic_cast.
  virtual Renderer* AsRenderer() { return nullptr; }
  virtual UIGraphic* AsUIGraphic() { return nullptr; }
  // And what the pointer's hit test asks of every component of every object, each frame.
  virtual Canvas* AsCanvas() { return nullptr; }

  // Physics: delivered after the physics step, exits before enters.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  // Whether this component's class (or a base below Component) overrides either trigger
  // callback. BW_COMPONENT answers it from the class itself; the physics step tracks no
  // overlap between two objects none of whose components would hear of it.
  virtual bool HandlesTriggers2D() const { return false; }

  // Pointer: UI elements first, then world colliders under the pointer. Only objects with a
  // component answering true here receive them (a press on a child without one goes to the
  // nearest such ancestor).
  virtual bool WantsPointer() const { return false; }
  virtual void OnPointerDown(PointerEventData& /*e*/) {}
  virtual void OnPointerUp(PointerEventData& /*e*/) {}
  virtual void OnPointerClick(PointerEventData& /*e*/) {}
  virtual void OnPointerEnter(PointerEventData& /*e*/) {}
  virtual void OnPointerExit(PointerEventData& /*e*/) {}
  virtual void OnBeginDrag(PointerEventData& /*e*/) {}
  virtual void OnDrag(PointerEventData& /*e*/) {}
  virtual void OnEndDrag(PointerEventData& /*e*/) {}
  // The pointer was released over this object while dragging something else.
  virtual void OnDrop(PointerEventData& /*e*/) {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet balanced by OnDisable
  bool destroyed_ = false;
  uint8_t framePasses_ = 0xff;  // FramePasses(), asked once; 0xff until then
  std::vector<CoroutineHandle> coroutines_;
};

}  // namespace engine

#include "engine/game_object.h"

namespace engine {
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
}  // namespace engine
