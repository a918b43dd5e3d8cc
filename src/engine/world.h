#pragma once
// The world: the live scene tree, its frame loop and the services every object shares
// (sequences, physics, deferred destruction). One world is current at a time; the static
// helpers game code uses (Destroy, Find, Instantiate) act on it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/coroutine.h"
#include "engine/game_object.h"

namespace engine {

class Component;
class PhysicsSystem;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();

  // A new empty active object under parent (nullptr: a root).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Takes a detached tree, attaches it under parent and wakes it (Awake, OnEnable).
  GameObject* Adopt(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr);

  // Deferred destruction: the object (with its subtree) or component goes at the end of the
  // current frame, or once `delay` scaled seconds have passed.
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component);
  // Runs the pending destructions now (end of frame; tests).
  void FlushDestroyed();

  // Keeps a root object across scene loads.
  void DontDestroyOnLoad(GameObject* object);
  // Destroys every root that is not persistent, at once (scene switch).
  void ClearScene();

  // One frame: clocks, physics and trigger events, Start, Update, sequences, LateUpdate,
  // deferred destruction, then the end-of-frame hooks (scene switches).
  void Tick(float unscaledDt);

  CoroutineScheduler& coroutines() { return coroutines_; }
  PhysicsSystem& physics() { return *physics_; }

  std::vector<GameObject*> Roots() const;
  // A root by name, or a path from the roots ("Canvas/Hud").
  GameObject* Find(std::string_view pathOrName) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& r : roots_)
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_) {
      auto part = r->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  // Every object in tree order (depth first, creation order among siblings).
  std::vector<GameObject*> AllObjects(bool includeInactive = true) const;

  // Visits the tree with structural changes refused (re-parenting fails with a logged
  // error; destruction stays deferred, so it is safe).
  void Walk(const std::function<void(GameObject&)>& visit, bool includeInactive = true);
  bool IsWalking() const { return walking_ > 0; }

  // Application events, delivered to every active component.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

  // Runs once at the end of the current frame (after destruction); used for scene loads.
  void AtEndOfFrame(std::function<void()> job);

  // The components the next frame's passes would visit, in order: those to Start, those to
  // Update, those to LateUpdate. NextFramePasses answers from the lists the world keeps between
  // frames (rebuilt for a root only when its tree changes shape), NextFramePassesByWalk from a
  // walk of the whole scene; they are always the same (tests hold them to it). A component
  // gone since a list was made would read as nullptr.
  struct FramePassLists {
    std::vector<Component*> start;
    std::vector<Component*> update;
    std::vector<Component*> lateUpdate;
  };
  FramePassLists NextFramePasses();
  FramePassLists NextFramePassesByWalk() const;

 private:
  friend class GameObject;
  void Wake(GameObject& object);
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  std::unique_ptr<GameObject> Detach(GameObject* object);
  void Attach(std::unique_ptr<GameObject> object, GameObject* parent);
  void SetWorld(GameObject& object);
  // Tick's snapshot of the components of active objects, one list per pass.
  struct FrameLists {
    std::vector<Handle<Component>> start;
    std::vector<Handle<Component>> update;
    std::vector<Handle<Component>> lateUpdate;
    void Clear() {
      start.clear();
      update.clear();
      lateUpdate.clear();
    }
  };
  static void CollectFrameLists(GameObject& o, FrameLists& out);
  // One root's part of the lists, kept while the root's subtreeStamp() holds.
  struct RootFrameLists {
    int64_t rootId = 0;  // the root's instance id (never reused, unlike its address)
    uint64_t stamp = 0;
    FrameLists lists;
  };
  // The lists for this frame, a part per root in the order of the roots: the kept ones when
  // no tree changed shape, else the kept parts of the roots whose trees did not change and a
  // walk of those that did. The caller gives them back (rootFrames_, frameListsVersion_)
  // after the passes.
  std::vector<std::unique_ptr<RootFrameLists>> TakeFrameLists();
  // Components started since a list was made leave its Start part (nothing un-starts).
  static void DropStarted(std::vector<Handle<Component>>& start);

  std::vector<std::unique_ptr<GameObject>> roots_;
  CoroutineScheduler coroutines_;
  std::unique_ptr<PhysicsSystem> physics_;
  struct TimedDestroy {
    Handle<GameObject> object;
    double at;
  };
  std::vector<Handle<GameObject>> pendingObjects_;
  std::vector<TimedDestroy> timedObjects_;
  std::vector<Handle<Component>> pendingComponents_;
  std::vector<std::function<void()>> endOfFrame_;
  // Tick's lists by root, in the order of roots_, as of StructureVersion() frameListsVersion_
  // (0: none kept).
  std::vector<std::unique_ptr<RootFrameLists>> rootFrames_;
  uint64_t frameListsVersion_ = 0;
  std::vector<std::unique_ptr<RootFrameLists>> spareFrames_;  // room for the next rebuild
  int walking_ = 0;
  World* previous_ = nullptr;
};

// Static helpers on the current world, in the style game code is written in.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
