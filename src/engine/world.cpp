/*
 * Owns a scene as a list of root objects and runs it frame by frame. Tick starts the clock, serves
 * web requests, physics and hover, queues timed destroys that are due, then runs Start, Update,
 * coroutines and LateUpdate over per-root lists of component handles. Destroy only queues;
 * FlushDestroyed frees the objects near the frame's end, after those callbacks. The lists are kept
 * between frames and checked against the global structure version, then per root against its
 * subtree stamp, so code that adds, moves or removes objects or components must report it through
 * StructureChanged.
 */
#include "engine/world.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/physics_system.h"
#include "engine/time.h"

namespace engine {
namespace {
World* g_current = nullptr;

// Snapshot of the live components of active objects, in tree order. Frame passes walk the
// snapshot, so callbacks may create and destroy objects freely.
void CollectActive(GameObject& o, std::vector<Handle<Component>>& out) {
  if (!o.activeSelf()) return;
  for (auto& c : o.components()) out.emplace_back(c.get());
  for (size_t i = 0; i < o.childCount(); ++i) CollectActive(*o.GetChild(i), out);
}
}  // namespace

// The same snapshot, split by pass, each part still in tree order: Start gets the components
// not started yet, Update and LateUpdate those whose class has work in them.
void World::CollectFrameLists(GameObject& o, FrameLists& out) {
  if (!o.activeSelf()) return;
  for (auto& c : o.components()) {
    Component* comp = c.get();
    if (comp->framePasses_ == 0xff) comp->framePasses_ = comp->FramePasses();
    const Handle<Component> h(comp);
    // Disabled components are listed too and skipped by Tick, so one enabled later gets its Start
    // from a kept list.
    if (!comp->started_) out.start.push_back(h);
    if (comp->framePasses_ & Component::kUpdatePass) out.update.push_back(h);
    if (comp->framePasses_ & Component::kLateUpdatePass) out.lateUpdate.push_back(h);
  }
  for (size_t i = 0; i < o.childCount(); ++i) CollectFrameLists(*o.GetChild(i), out);
}

void World::DropStarted(std::vector<Handle<Component>>& start) {
  if (start.empty()) return;
  std::erase_if(start, [](const Handle<Component>& h) {
    const Component* c = h.Get();
    return !c || c->started_;
  });
}

// Hands out the frame lists by root, reusing what still holds. With an unchanged version the parts
// come back as they are, less the started components; otherwise each root's stamp decides between
// reuse and a new walk. The caller must put the parts back in rootFrames_ with the version it read
// beforehand, or the next call has nothing to reuse.
std::vector<std::unique_ptr<World::RootFrameLists>> World::TakeFrameLists() {
  std::vector<std::unique_ptr<RootFrameLists>> kept = std::move(rootFrames_);
  rootFrames_.clear();
  const uint64_t version = GameObject::StructureVersion();
  const bool current = frameListsVersion_ == version;
  frameListsVersion_ = 0;  // taken; a nested frame finds its own
  if (current) {
    // Nothing changed shape since: the same components in the same order.
    for (auto& part : kept) DropStarted(part->lists.start);
    return kept;
  }
  // Roots keep their order among themselves (new ones are appended, gone ones removed), so
  // the kept lists of roots whose trees did not change are found in one pass.
  std::vector<std::unique_ptr<RootFrameLists>> parts = std::move(spareFrames_);
  parts.clear();
  parts.reserve(roots_.size());
  size_t cursor = 0;
  for (auto& r : roots_) {
    const int64_t id = r->GetInstanceID();
    size_t found = kept.size();
    // With kept parts for A, B, C and roots A, C, D: A is found at 0, C at 2 past the gone B, and
    // D not at all, so it gets a new part. A root moved to the end is missed too and simply walked
    // again.
    for (size_t i = cursor; i < kept.size(); ++i)  // entries from the cursor on are all there
      if (kept[i]->rootId == id) {
        found = i;
        break;
      }
    if (found < kept.size()) {
      parts.push_back(std::move(kept[found]));
      cursor = found + 1;
    } else {
      parts.push_back(std::make_unique<RootFrameLists>());
    }
    RootFrameLists& part = *parts.back();
    if (found < kept.size() && part.stamp == r->subtreeStamp()) {
      DropStarted(part.lists.start);
    } else {
      part.rootId = id;
      part.stamp = r->subtreeStamp();
      part.lists.Clear();
      CollectFrameLists(*r, part.lists);
    }
  }
  kept.clear();  // the lists of roots that are gone
  spareFrames_ = std::move(kept);
  return parts;
}

namespace {
// Gone components read as nullptr: kept lists that still held one would be stale.
std::vector<Component*> ResolvedFrameList(const std::vector<Handle<Component>>& list) {
  std::vector<Component*> out;
  out.reserve(list.size());
  for (auto& h : list) out.push_back(h.Get());
  return out;
}
}  // namespace

// Shows what the next Tick would go through, then puts the lists back so that frame can still use
// them.
World::FramePassLists World::NextFramePasses() {
  const uint64_t version = GameObject::StructureVersion();
  std::vector<std::unique_ptr<RootFrameLists>> parts = TakeFrameLists();
  FramePassLists out;
  for (const auto& part : parts) {
    for (Component* c : ResolvedFrameList(part->lists.start)) out.start.push_back(c);
    for (Component* c : ResolvedFrameList(part->lists.update)) out.update.push_back(c);
    for (Component* c : ResolvedFrameList(part->lists.lateUpdate)) out.lateUpdate.push_back(c);
  }
  rootFrames_ = std::move(parts);
  frameListsVersion_ = version;
  return out;
}

// Walks the roots afresh and ignores the kept lists, so a difference from NextFramePasses points
// to a stale part.
World::FramePassLists World::NextFramePassesByWalk() const {
  FrameLists lists;
  for (auto& r : roots_) CollectFrameLists(*r, lists);
  return {ResolvedFrameList(lists.start), ResolvedFrameList(lists.update),
          ResolvedFrameList(lists.lateUpdate)};
}

World::World() : physics_(std::make_unique<PhysicsSystem>()) {
  previous_ = g_current;
  g_current = this;
}

World::~World() {
  // Objects go before the services they use (sequences, physics).
  while (!roots_.empty()) {
    // Callbacks may create new roots while these go, so the outer loop looks again until none is
    // left.
    std::vector<GameObject*> all;
    for (auto& r : roots_) all.push_back(r.get());
    for (GameObject* r : all) DestroyNow(r);
  }
  coroutines_.StopAll();
  if (g_current == this) g_current = previous_;
}

World* World::Current() { return g_current; }

void World::SetWorld(GameObject& object) {
  object.world_ = this;
  for (auto& c : object.children_) SetWorld(*c);
}

void World::Attach(std::unique_ptr<GameObject> object, GameObject* parent) {
  object->parent_ = parent;
  GameObject::HierarchyChanged();
  SetWorld(*object);
  GameObject* raw = object.get();
  if (parent)
    parent->children_.push_back(std::move(object));
  else
    roots_.push_back(std::move(object));
  // Marks the tree being joined, so it comes after the object is linked in; Detach marks the tree
  // being left before unlinking.
  raw->StructureChanged();
}

std::unique_ptr<GameObject> World::Detach(GameObject* object) {
  auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it)
    if (it->get() == object) {
      object->StructureChanged();  // the tree it leaves (or, for a root, the list of roots)
      auto owned = std::move(*it);
      siblings.erase(it);
      owned->parent_ = nullptr;
      GameObject::HierarchyChanged();
      return owned;
    }
  return nullptr;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  return Adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

GameObject* World::Adopt(std::unique_ptr<GameObject> tree, GameObject* parent) {
  GameObject* raw = tree.get();
  if (IsWalking()) Debug::LogWarning("object added while the tree is walked: " + raw->name);
  Attach(std::move(tree), parent);
  // Comes after Attach because activeInHierarchy depends on the new parent: under an inactive one
  // nothing is woken.
  Wake(*raw);
  return raw;
}

void World::Wake(GameObject& object) {
  if (object.activeInHierarchy()) object.PropagateActive(true);
}

void World::Destroy(GameObject* object, float delay) {
  if (!object || object->destroyRequested_) return;
  if (delay > 0) {
    // The object is not marked yet, so it can still be destroyed sooner; its handle then reads as
    // null and the timer is dropped.
    timedObjects_.push_back({object, Time::time() + delay});
    return;
  }
  object->destroyRequested_ = true;
  pendingObjects_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  pendingComponents_.emplace_back(component);
}

// Runs the closing callbacks without freeing the component. OnDisable goes only to one that had
// its enable call and OnDestroy only to one that was awoken; the flag is cleared first so a nested
// call cannot send OnDisable twice.
void World::DestroyComponentNow(Component* c) {
  c->StopAllCoroutines();
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
}

void World::DestroyNow(GameObject* object) {
  // Tell the whole subtree first (children before parents), then free it in one go.
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyRequested_ = true;
    // Parents land in order before their children, so reading it backwards gives children first: A
    // with children B and C is listed A, C, B and told B, C, A.
    order.push_back(o);
    for (auto& c : o->children_) stack.push_back(c.get());
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    for (auto& c : (*it)->components_) {
      c->destroyed_ = true;
      DestroyComponentNow(c.get());
    }
  auto owned = Detach(object);
  owned.reset();
}

void World::FlushDestroyed() {
  // Destruction callbacks may ask for more destruction; run until nothing is left.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    // Taken out whole, so requests made by callbacks land in the emptied list and wait for the
    // next round instead of changing the one being walked.
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& h : comps) {
      Component* c = h.Get();
      if (!c) continue;
      DestroyComponentNow(c);
      GameObject* owner = c->gameObject_;
      std::erase_if(owner->components_,
                    [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
      owner->StructureChanged();
    }
    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& h : objects)
      if (GameObject* o = h.Get()) DestroyNow(o);
  }
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  // The root is marked because ClearScene looks at nothing deeper; keeping a child therefore keeps
  // its whole tree.
  root->persistent_ = true;
}

void World::ClearScene() {
  std::vector<GameObject*> doomed;
  for (auto& r : roots_)
    if (!r->persistent_) doomed.push_back(r.get());
  for (GameObject* o : doomed) DestroyNow(o);
  timedObjects_.clear();
}

void World::Tick(float unscaledDt) {
  Time::BeginFrame(unscaledDt);
  // Finished web requests report here, so their callbacks run in this frame's logic.
  Http::Update();
  physics_->Step();
  // A pointer that stays put still finds what moved under it.
  Input::RetestHover(*this);

  if (!timedObjects_.empty()) {
    const double now = Time::time();
    std::vector<TimedDestroy> due;
    std::erase_if(timedObjects_, [&](const TimedDestroy& t) {
      if (!t.object) return true;
      // The margin absorbs rounding: a destroy set for 2.0 is due when the clock reads 1.9999995.
      if (t.at > now + 1e-6) return false;
      due.push_back(t);
      return true;
    });
    for (auto& t : due) Destroy(t.object.Get());
  }

  // Read before the callbacks run: if they change the structure, the stored version no longer
  // matches and the next frame checks the stamps.
  const uint64_t listsVersion = GameObject::StructureVersion();
  // Each pass goes through the roots' parts in order: the whole scene in tree order.
  std::vector<std::unique_ptr<RootFrameLists>> parts = TakeFrameLists();
  for (const auto& part : parts)
    for (auto& h : part->lists.start) {
      Component* c = h.Get();
      if (c && !c->started_ && c->isActiveAndEnabled()) {
        // Set before the call, so a nested frame does not start it again. If the class has an
        // update pass, its first Update follows in this same frame.
        c->started_ = true;
        c->Start();
      }
    }
  for (const auto& part : parts)
    for (auto& h : part->lists.update) {
      Component* c = h.Get();
      // A component disabled during the start pass and enabled since is not started yet, and waits
      // for the next frame.
      if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
  coroutines_.Tick();
  for (const auto& part : parts)
    for (auto& h : part->lists.lateUpdate) {
      Component* c = h.Get();
      if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
  FlushDestroyed();
  rootFrames_ = std::move(parts);
  frameListsVersion_ = listsVersion;

  // Run after the flush, so what was destroyed this frame is gone. A job queued by a job waits for
  // the end of the next Tick.
  auto jobs = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& job : jobs) job();
}

void World::AtEndOfFrame(std::function<void()> job) { endOfFrame_.push_back(std::move(job)); }

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

// For "A/B/C" the root must be named A, and B/C is looked up below it. Roots may share a name, so
// a miss goes on to the next match.
GameObject* World::Find(std::string_view pathOrName) const {
  const size_t slash = pathOrName.find('/');
  const std::string_view first = pathOrName.substr(0, slash);
  for (auto& r : roots_)
    if (r->name == first) {
      if (slash == std::string_view::npos) return r.get();
      if (GameObject* o = r->Find(pathOrName.substr(slash + 1))) return o;
    }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (GameObject* o : AllObjects(false))
    if (o->tag == tag) return o;
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* o : AllObjects(false))
    if (o->tag == tag) out.push_back(o);
  return out;
}

std::vector<GameObject*> World::AllObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  std::vector<GameObject*> stack;
  // Pushed in reverse so that popping gives tree order: roots A and B, with C and D under A, come
  // out as A, C, D, B.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!includeInactive && !o->activeSelf()) continue;
    out.push_back(o);
    for (size_t i = o->childCount(); i-- > 0;) stack.push_back(o->GetChild(i));
  }
  return out;
}

// Visits a list made beforehand, so objects added meanwhile are not visited. The list holds raw
// pointers: visit may call Destroy, which queues, but nothing that frees at once, such as
// ClearScene.
void World::Walk(const std::function<void(GameObject&)>& visit, bool includeInactive) {
  ++walking_;
  for (GameObject* o : AllObjects(includeInactive)) visit(*o);
  --walking_;
}

namespace {
template <class F>
void ForEachActiveComponent(const std::vector<GameObject*>& roots, F f) {
  std::vector<Handle<Component>> active;
  for (GameObject* r : roots) CollectActive(*r, active);
  // Looked up again one by one, as an earlier callback may have destroyed or disabled a later
  // component. Unlike Tick, this does not ask whether Start has run.
  for (auto& h : active)
    if (Component* c = h.Get(); c && c->isActiveAndEnabled()) f(*c);
}
}  // namespace

void World::SendApplicationPause(bool paused) {
  ForEachActiveComponent(Roots(), [&](Component& c) { c.OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
  ForEachActiveComponent(Roots(), [&](Component& c) { c.OnApplicationFocus(focused); });
}
void World::SendApplicationQuit() {
  ForEachActiveComponent(Roots(), [](Component& c) { c.OnApplicationQuit(); });
}

// Forwards to the current world and does nothing when there is none, as do the two functions
// below.
void Destroy(GameObject* object, float delay) {
  if (World* w = World::Current()) w->Destroy(object, delay);
}
void Destroy(Component* component) {
  if (World* w = World::Current()) w->Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
  if (World* w = World::Current()) w->DontDestroyOnLoad(object);
}

}  // namespace engine
