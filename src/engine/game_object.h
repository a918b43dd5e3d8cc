#pragma once
// Scene objects: a named node of the scene tree with a 2D transform (plus a z used for
// depth sorting), a tag, a physics layer, an active flag and its components. The parent
// owns its children and their components; the world owns the roots.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Component;
class TypeInfo;
class World;

// Whether a component's type description is `type` or derives from it.
bool DescribedAs(const Component& component, const TypeInfo& type);

// dynamic_cast<T*> for components, answered from the type descriptions when T has its own
// (BW_COMPONENT): a failed dynamic_cast walks the class hierarchy comparing type names, and
// the game looks components up by type many times a frame.
template <class T>
T* ComponentAs(Component* component) {
  if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
    if constexpr (std::is_same_v<decltype(&T::GetTypeInfo), const TypeInfo& (T::*)() const>) {
      return DescribedAs(*component, T::StaticTypeInfo()) ? static_cast<T*>(component) : nullptr;
    }
  }
  return dynamic_cast<T*>(component);
}

class GameObject : public Object {
 public:
  explicit GameObject(std::string objectName = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int32_t layer = 0;

  // Local transform relative to the parent: position in world units, rotation in degrees.
  Vec3 localPosition;
  Vec2 localScale{1, 1};
  float localRotation = 0;

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec2 lossyScale() const;
  float rotation() const;
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;

  bool activeSelf() const { return activeSelf_; }
  // Inline while nothing was activated or re-parented since the last answer (every component
  // of the scene asks it several times a frame).
  bool activeInHierarchy() const {
    return activeStamp_ == hierarchyStamp_ ? activeCached_ : ComputeActiveInHierarchy();
  }
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t i) const { return children_[i].get(); }
  // Re-parents this object (nullptr: to the scene root). Refused while the tree is walked.
  bool SetParent(GameObject* newParent, bool worldPositionStays = true);
  // The descendant at a path of child names joined by '/', or nullptr.
  GameObject* Find(std::string_view path) const;
  // The path from the scene root ("Canvas/Hud/Sun").
  std::string Path() const;
  int32_t GetSiblingIndex() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // By registered type name, matching derived types too.
  Component* GetComponent(std::string_view typeName) const;

  // Named notification with one integer argument to this object's components; components
  // whose type declares no handler for it ignore it.
  void SendMessage(std::string_view message, int32_t arg = 0);
  // The same to this object and every descendant.
  void BroadcastMessage(std::string_view message, int32_t arg = 0);

  // Takes ownership of a child while both are detached (building from content).
  void AdoptDetachedChild(std::unique_ptr<GameObject> child);

  World* world() const { return world_; }
  bool IsDestroyed() const { return destroyRequested_; }
  bool isPersistent() const { return persistent_; }

  // Structure stamps, for what is kept between frames instead of walking the scene each frame
  // (the frame passes' lists, the pointer's UI targets). The structure of a tree is what such a
  // walk depends on: which objects it holds and in what order, their activeSelf, their
  // components, and which canvases are enabled. Every change of it anywhere raises
  // StructureVersion(); the root of the changed tree takes the new value as its subtreeStamp(),
  // so a list kept per root is current while its root's stamp is the one it was built at.
  // Transforms and other fields are not structure: whatever reads them reads them each time.
  static uint64_t StructureVersion() { return structureVersion_; }
  uint64_t subtreeStamp() const { return subtreeStamp_; }
  // Records a change of structure at this object (its root takes the new stamp).
  void StructureChanged();

 private:
  friend class World;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }
  void PropagateActive(bool nowActive);
  Vec2 RotatedByLocalRotation(Vec2 v) const;
  float WorldZ() const;
  // Called after any change of an activeSelf_ or a parent_: cached activeInHierarchy
  // answers are then asked again.
  static void HierarchyChanged();
  bool ComputeActiveInHierarchy() const;
  // Bumped by every activation and re-parenting anywhere, so a cached answer can never be stale.
  static inline uint64_t hierarchyStamp_ = 1;
  static inline uint64_t structureVersion_ = 1;
  uint64_t subtreeStamp_ = 0;  // meaningful for a root: see subtreeStamp()

  GameObject* parent_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  // activeInHierarchy as last found, valid while the hierarchy stamp it was found at holds.
  mutable bool activeCached_ = false;
  mutable uint64_t activeStamp_ = 0;
  bool destroyRequested_ = false;
  bool persistent_ = false;
  // The sine and cosine of localRotation as last found (RotatedByLocalRotation).
  mutable float rotationCacheDegrees_ = 0;
  mutable float rotationCacheCos_ = 1;
  mutable float rotationCacheSin_ = 0;
};

}  // namespace engine
