/*
 * Builds tween actions and keeps account of the tweens they start on UI objects, game objects and
 * 2D colliders. RunTween leaves the tween on its default update, while RunTweenX sets it to manual
 * and also puts it in one shared list that UpdateTweenX steps. Each tween is filed under its
 * target, by address for UI objects and by instance id for the others, and a kill handler takes it
 * out again. The stop functions do that bookkeeping themselves, so they clear the handler before
 * killing. UI targets also get a disposal listener that ends their tweens.
 */
#include "framework/tw.h"

#include <algorithm>
#include <memory>

namespace Master::tw {

// The caller gives no z, so 0 is passed with the first flag false; the overload that takes a z
// passes true.
ActionPtr MoveTo(float d, float x, float y, Ease e) { return std::make_shared<TWMoveTo>(d, engine::Vec3{x, y, 0}, false, false, e); }
ActionPtr MoveTo(float d, engine::Vec2 pos, Ease e) { return MoveTo(d, pos.x, pos.y, e); }
ActionPtr MoveTo(float d, float x, float y, float z, Ease e) { return std::make_shared<TWMoveTo>(d, engine::Vec3{x, y, z}, true, false, e); }
ActionPtr MoveBy(float d, float x, float y, Ease e) { return std::make_shared<TWMoveBy>(d, engine::Vec3{x, y, 0}, false, e); }
ActionPtr MoveBy(float d, engine::Vec2 by, Ease e) { return MoveBy(d, by.x, by.y, e); }
ActionPtr MoveBy(float d, float x, float y, float z, Ease e) { return std::make_shared<TWMoveBy>(d, engine::Vec3{x, y, z}, true, e); }
ActionPtr MoveToX(float d, float v, Ease e) { return std::make_shared<TWMoveAxisTo>(d, Axis::X, v, false, e); }
ActionPtr MoveToY(float d, float v, Ease e) { return std::make_shared<TWMoveAxisTo>(d, Axis::Y, v, false, e); }
ActionPtr MoveToZ(float d, float v, Ease e) { return std::make_shared<TWMoveAxisTo>(d, Axis::Z, v, false, e); }
ActionPtr MoveByX(float d, float v, Ease e) { return std::make_shared<TWMoveAxisBy>(d, Axis::X, v, e); }
ActionPtr MoveByY(float d, float v, Ease e) { return std::make_shared<TWMoveAxisBy>(d, Axis::Y, v, e); }
ActionPtr MoveByZ(float d, float v, Ease e) { return std::make_shared<TWMoveAxisBy>(d, Axis::Z, v, e); }
// One factor for all three axes, unlike the two-factor overload, which passes 1 for z with the
// first flag false.
ActionPtr ScaleTo(float d, float s, Ease e) { return std::make_shared<TWScaleTo>(d, engine::Vec3{s, s, s}, true, false, e); }
ActionPtr ScaleTo(float d, float sx, float sy, Ease e) { return std::make_shared<TWScaleTo>(d, engine::Vec3{sx, sy, 1}, false, false, e); }
ActionPtr ScaleTo(float d, engine::Vec2 s, Ease e) { return ScaleTo(d, s.x, s.y, e); }
ActionPtr ScaleTo(float d, float sx, float sy, float sz, Ease e) { return std::make_shared<TWScaleTo>(d, engine::Vec3{sx, sy, sz}, true, false, e); }
ActionPtr ScaleBy(float d, float s, Ease e) { return std::make_shared<TWScaleBy>(d, engine::Vec3{s, s, s}, true, e); }
// Here the unused z is 0, where the two-factor ScaleTo passes 1.
ActionPtr ScaleBy(float d, float sx, float sy, Ease e) { return std::make_shared<TWScaleBy>(d, engine::Vec3{sx, sy, 0}, false, e); }
ActionPtr ScaleBy(float d, engine::Vec2 s, Ease e) { return ScaleBy(d, s.x, s.y, e); }
ActionPtr ScaleBy(float d, float sx, float sy, float sz, Ease e) { return std::make_shared<TWScaleBy>(d, engine::Vec3{sx, sy, sz}, true, e); }
// The plain rotation turns about Z, so it builds the same action as RotateZTo, and RotateBy the
// same as RotateZBy.
ActionPtr RotateTo(float d, float r, Ease e) { return std::make_shared<TWRotateTo>(d, Axis::Z, r, false, e); }
ActionPtr RotateBy(float d, float r, Ease e) { return std::make_shared<TWRotateBy>(d, Axis::Z, r, e); }
ActionPtr RotateXTo(float d, float r, Ease e) { return std::make_shared<TWRotateTo>(d, Axis::X, r, false, e); }
ActionPtr RotateYTo(float d, float r, Ease e) { return std::make_shared<TWRotateTo>(d, Axis::Y, r, false, e); }
ActionPtr RotateZTo(float d, float r, Ease e) { return std::make_shared<TWRotateTo>(d, Axis::Z, r, false, e); }
ActionPtr RotateXBy(float d, float r, Ease e) { return std::make_shared<TWRotateBy>(d, Axis::X, r, e); }
ActionPtr RotateYBy(float d, float r, Ease e) { return std::make_shared<TWRotateBy>(d, Axis::Y, r, e); }
ActionPtr RotateZBy(float d, float r, Ease e) { return std::make_shared<TWRotateBy>(d, Axis::Z, r, e); }
ActionPtr AlphaTo(float d, float alpha, Ease e) { return std::make_shared<TWAlphaTo>(d, alpha, e); }
ActionPtr Shake(float d, float strength, Ease e) { return std::make_shared<TWShake>(d, strength, e); }
ActionPtr BezierFromTo(float d, float fromX, float fromY, float toX, float toY, float length1, float height1,
                       float length2, float height2, float dir) {
  return std::make_shared<TWBezierFromTo>(d, engine::Vec2{fromX, fromY}, engine::Vec2{toX, toY}, length1, height1,
                                          length2, height2, dir);
}
// Chosen over the overload above when the ends are given as Vec3, and builds a different action
// class.
ActionPtr BezierFromTo(float d, engine::Vec3 fromPos, engine::Vec3 toPos, float length1, float height1,
                       float length2, float height2, float dir) {
  return std::make_shared<TWBezierFromToXZY>(d, fromPos, toPos, length1, height1, length2, height2, dir);
}
ActionPtr Path(float d, std::vector<engine::Vec3> points, Ease e, engine::PathType pathType, int32_t resolution) {
  return std::make_shared<TWPath>(d, std::move(points), e, pathType, resolution);
}
ActionPtr TextIntFromTo(float d, int64_t from, int64_t to, NumberMode numberMode, std::string prefix,
                        std::string suffix, Ease e) {
  return std::make_shared<TWTextIntFromTo>(d, from, to, numberMode, std::move(prefix), std::move(suffix), e);
}
ActionPtr TextTemplateValueFromTo(float d, int64_t from, int64_t to, std::string key, Ease e) {
  return std::make_shared<TWTextTemplateValueFromTo>(d, from, to, std::move(key), e);
}
ActionPtr NumberFromTo(float d, float from, float to, std::function<void(float)> stepCallback, Ease e) {
  return std::make_shared<TWNumberFromTo>(d, from, to, std::move(stepCallback), e);
}
// Without a duration the callback action gets 0; SeqCallback does the same.
ActionPtr Callback(std::function<void()> callback) { return Callback(0, std::move(callback)); }
ActionPtr Callback(float d, std::function<void()> callback) { return std::make_shared<TWCallback>(d, std::move(callback)); }
ActionPtr SeqCallback(std::function<void()> callback) { return SeqCallback(0, std::move(callback)); }
ActionPtr SeqCallback(float d, std::function<void()> callback) {
  return std::make_shared<TWSeqCallback>(d, std::move(callback));
}
ActionPtr Delay(float d) { return std::make_shared<TWDelay>(d); }
ActionPtr RemoveSelf(float d) { return std::make_shared<TWRemoveSelf>(d); }
ActionPtr Sequence(std::vector<ActionPtr> actions) { return std::make_shared<TWSequence>(std::move(actions)); }

namespace {

// Shared by game objects and colliders, which both offer GetInstanceID. Returns nullptr, with
// nothing registered, when the target or action is null or the action yields no tween.
template <class Target>
TweenPtr RunX(Target* target, const ActionPtr& action) {
  if (!target || !action) return nullptr;
  const int64_t key = target->GetInstanceID();
  TweenPtr tween = action->ApplyTween(target);
  if (!tween) return nullptr;
  tween->SetUpdate(engine::UpdateType::Manual);
  // The tween's place in the shared list is kept, so it can be erased later without a search. This
  // relies on the place staying valid while other entries come and go.
  const XNode node = s_allTweenListX.insert(s_allTweenListX.end(), tween);
  s_allTweenY[key].push_back(node);
  // Captures the id and not the target pointer, so the handler never touches a target that may be
  // gone.
  tween->OnKill([key, node] {
    auto it = s_allTweenY.find(key);
    if (it != s_allTweenY.end()) {
      // The node is compared before the shared list erases it below; after that it could no longer
      // be used.
      std::erase(it->second, node);
      if (it->second.empty()) s_allTweenY.erase(it);
    }
    s_allTweenListX.erase(node);
  });
  return tween;
}

// Ends both families filed under an id, the newest tween of each first.
void StopById(int64_t key) {
  if (auto it = s_allTweenB.find(key); it != s_allTweenB.end()) {
    // The list is moved out and its entry erased before any kill, so code that runs during a kill
    // cannot change the vector being walked.
    const std::vector<TweenPtr> tweens = std::move(it->second);
    s_allTweenB.erase(it);
    for (auto t = tweens.rbegin(); t != tweens.rend(); ++t) {
      (*t)->OnKill(nullptr);
      (*t)->Kill();
    }
  }
  if (auto it = s_allTweenY.find(key); it != s_allTweenY.end()) {
    const std::vector<XNode> nodes = std::move(it->second);
    s_allTweenY.erase(it);
    for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
      // Copied, because erasing the node destroys the pointer stored in it and the tween is still
      // needed for the two calls below.
      const TweenPtr tween = **n;
      s_allTweenListX.erase(*n);
      // The node is already erased; the handler set in RunX would erase it a second time.
      tween->OnKill(nullptr);
      tween->Kill();
    }
  }
}

}  // namespace

namespace {

// If the object is already gone, its listener went with it and only the map entry is left to
// erase.
void Unhook(const ui::GObject* target) {
  const auto hook = s_disposeHooks.find(target);
  if (hook == s_disposeHooks.end()) return;
  if (const auto object = hook->second.object.lock()) object->onDisposed.Remove(hook->second.id);
  s_disposeHooks.erase(hook);
}

// Called from the kill handlers. With one tween in each family, the end of the first leaves the
// other family's list in place, so the listener stays until the second ends too.
void UnhookWhenEmpty(const ui::GObject* target) {
  if (!s_allTweenA.count(target) && !s_allTweenX.count(target)) Unhook(target);
}

// Kills every registered tween of a UI object, both families, without their kill callbacks
// (the lists are dropped here); clearCompletion also drops completion callbacks (disposal).
void StopUi(const ui::GObject* target, bool clearCompletion) {
  if (auto it = s_allTweenA.find(target); it != s_allTweenA.end()) {
    // Taken out of the map before the kills, so a tween started on this target meanwhile goes into
    // a fresh list and is not part of this walk.
    const std::vector<TweenPtr> tweens = std::move(it->second);
    s_allTweenA.erase(it);
    for (auto t = tweens.rbegin(); t != tweens.rend(); ++t) {
      // On disposal no completion callback should run against an object that is going away.
      if (clearCompletion) (*t)->ClearCallbacks();
      (*t)->OnKill(nullptr);
      (*t)->Kill();
    }
  }
  if (auto it = s_allTweenX.find(target); it != s_allTweenX.end()) {
    const std::vector<XNode> nodes = std::move(it->second);
    s_allTweenX.erase(it);
    for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
      const TweenPtr tween = **n;
      s_allTweenListX.erase(*n);
      // Callbacks are dropped before the kill, as in the loop above.
      if (clearCompletion) tween->ClearCallbacks();
      tween->OnKill(nullptr);
      tween->Kill();
    }
  }
}

// Runs from the onDisposed listener that Hook adds, so the target is used here only as a map key.
void OnTargetRemovedFromStage(const ui::GObject* target) {
  s_disposeHooks.erase(target);  // the object's listener goes with it
  StopUi(target, true);
}

// Makes sure the target has one disposal listener, however many tweens it gets. A new object can
// be given the address of a dead one, so an entry counts only if its weak pointer still leads to
// this very object.
void Hook(ui::GObject* target) {
  const auto hook = s_disposeHooks.find(target);
  if (hook != s_disposeHooks.end() && hook->second.object.lock().get() == target) return;
  // No entry, or one left by an object that is gone: the lists under this address are that
  // object's leftovers and are dropped with it.
  if (hook != s_disposeHooks.end()) {
    s_disposeHooks.erase(hook);
    StopUi(target, true);
  }
  // The listener's id is kept with the weak pointer because Unhook needs both to remove it.
  s_disposeHooks[target] =
      DisposeHook{target->weak_from_this(), target->onDisposed.Add([target] { OnTargetRemovedFromStage(target); })};
}

}  // namespace

// Returns nullptr for a null or disposed target, a null action, or an action that yields no tween.
TweenPtr RunTween(ui::GObject* target, const ActionPtr& action) {
  if (!target || target->isDisposed() || !action) return nullptr;
  TweenPtr tween = action->ApplyTween(target);
  if (!tween) return nullptr;
  // Must come before the tween is filed: Hook may clear leftovers under the same address, and
  // would kill the new tween with them.
  Hook(target);
  s_allTweenA[target].push_back(tween);
  // A raw pointer, used only for comparison. Capturing the shared pointer would make the tween own
  // itself through its own handler.
  engine::Tween* raw = tween.get();
  tween->OnKill([target, raw] {
    auto it = s_allTweenA.find(target);
    if (it == s_allTweenA.end()) return;
    std::erase_if(it->second, [raw](const TweenPtr& t) { return t.get() == raw; });
    if (it->second.empty()) s_allTweenA.erase(it);
    // Comes after the list has been trimmed, since it looks at whether any list is left.
    UnhookWhenEmpty(target);
  });
  return tween;
}

TweenPtr RunTweenX(ui::GObject* target, const ActionPtr& action) {
  if (!target || target->isDisposed() || !action) return nullptr;
  TweenPtr tween = action->ApplyTween(target);
  if (!tween) return nullptr;
  // Manual update means the tween moves on only when UpdateTweenX steps it.
  tween->SetUpdate(engine::UpdateType::Manual);
  // Before filing, for the same reason as in RunTween.
  Hook(target);
  const XNode node = s_allTweenListX.insert(s_allTweenListX.end(), tween);
  s_allTweenX[target].push_back(node);
  tween->OnKill([target, node] {
    if (auto it = s_allTweenX.find(target); it != s_allTweenX.end()) {
      std::erase(it->second, node);
      if (it->second.empty()) s_allTweenX.erase(it);
    }
    // Left until the node has been removed from the target's list, which needs it for comparison.
    s_allTweenListX.erase(node);
    UnhookWhenEmpty(target);
  });
  return tween;
}

void StopAllTween(ui::GObject* target) {
  if (!target) return;
  // With false, completion callbacks are not cleared first, unlike on disposal.
  StopUi(target, false);
  Unhook(target);
}

// Filed by instance id and without a disposal listener; an entry leaves when the tween is killed
// or the target is stopped.
TweenPtr RunTween(engine::GameObject* target, const ActionPtr& action) {
  if (!target || !action) return nullptr;
  const int64_t key = target->GetInstanceID();
  TweenPtr tween = action->ApplyTween(target);
  if (!tween) return nullptr;
  s_allTweenB[key].push_back(tween);
  engine::Tween* raw = tween.get();
  tween->OnKill([key, raw] {
    auto it = s_allTweenB.find(key);
    if (it == s_allTweenB.end()) return;
    std::erase_if(it->second, [raw](const TweenPtr& t) { return t.get() == raw; });
    if (it->second.empty()) s_allTweenB.erase(it);
  });
  return tween;
}

TweenPtr RunTweenX(engine::GameObject* target, const ActionPtr& action) { return RunX(target, action); }
TweenPtr RunTweenX(engine::Collider2D* target, const ActionPtr& action) { return RunX(target, action); }

void StopAllTween(engine::GameObject* target) {
  if (target) StopById(target->GetInstanceID());
}
// Goes by the collider's own id, not that of the object it sits on.
void StopAllTween(engine::Collider2D* target) {
  if (target) StopById(target->GetInstanceID());
}

void ClearAllTween() {
  // Targets are copied out first, because StopUi erases from the maps that would otherwise be
  // walked. A target in both maps is listed twice, and its second pass normally finds nothing
  // left.
  std::vector<const ui::GObject*> uiTargets;
  for (const auto& [target, list] : s_allTweenA) uiTargets.push_back(target);
  for (const auto& [target, list] : s_allTweenX) uiTargets.push_back(target);
  for (const ui::GObject* target : uiTargets) {
    StopUi(target, false);
    Unhook(target);
  }
  std::vector<int64_t> keys;
  for (const auto& [key, list] : s_allTweenB) keys.push_back(key);
  for (const auto& [key, list] : s_allTweenY) keys.push_back(key);
  for (int64_t key : keys) StopById(key);
  s_allTweenB.clear();
  s_allTweenY.clear();
  // Takes in whatever manual tweens the passes by target left in the list. The handlers are
  // cleared, so the list is emptied in one go afterwards. Walking a copy keeps the loop apart from
  // changes to the list.
  for (const TweenPtr& t : std::vector<TweenPtr>(s_allTweenListX.begin(), s_allTweenListX.end())) {
    t->OnKill(nullptr);
    t->Kill();
  }
  s_allTweenListX.clear();
}

void UpdateTweenX(float dt) {
  // Over a copy: a tween's callbacks may start or stop X tweens while the walk runs; the ones
  // started now wait for the next step.
  const std::vector<TweenPtr> tweens(s_allTweenListX.begin(), s_allTweenListX.end());
  for (const TweenPtr& tween : tweens) {
    // An earlier tween's callback in this same step may have killed this one; the copy still holds
    // it.
    if (!tween->IsActive()) continue;
    // The delay is honoured in running time too, not skipped.
    tween->ManualUpdate(dt);
    // Checked again because the update itself may have killed the tween. Killing a finished tween
    // runs its handler, which takes it out of the shared list and its target's list.
    if (tween->IsActive() && tween->IsComplete()) tween->Kill();
  }
}

}  // namespace Master::tw
