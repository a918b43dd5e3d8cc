#pragma once
// tw: the framework's small animation language on the tween engine. Build an action
// (tw::MoveTo, tw::Sequence, ...), optionally SetDelay / SetLoop / SetEase it, and run it on a
// target with RunTween (a tween that updates itself each frame, in scaled time) or RunTweenX
// (an "X" tween, advanced only by UpdateTweenX, which the player calls once per frame while
// the game is running, so X tweens hold still while a dialog is open).
//
// Every tween started here is registered under its target, so StopAllTween(target) stops them
// all (both families, completion callbacks not run); a tween leaves the registry when it is
// killed, by completion or otherwise. Scene objects are keyed by instance id, UI objects by
// address while they live (their entries go when they are disposed). Main thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/tw_actions.h"

namespace Master::tw {

// ---- actions (d: duration in seconds, e: ease) ----
ActionPtr MoveTo(float d, float x, float y, Ease e = Ease::Linear);
ActionPtr MoveTo(float d, engine::Vec2 pos, Ease e = Ease::Linear);
ActionPtr MoveTo(float d, float x, float y, float z, Ease e = Ease::Linear);
ActionPtr MoveBy(float d, float x, float y, Ease e = Ease::Linear);
ActionPtr MoveBy(float d, engine::Vec2 by, Ease e = Ease::Linear);
ActionPtr MoveBy(float d, float x, float y, float z, Ease e = Ease::Linear);
ActionPtr MoveToX(float d, float v, Ease e = Ease::Linear);
ActionPtr MoveToY(float d, float v, Ease e = Ease::Linear);
ActionPtr MoveToZ(float d, float v, Ease e = Ease::Linear);
ActionPtr MoveByX(float d, float v, Ease e = Ease::Linear);
ActionPtr MoveByY(float d, float v, Ease e = Ease::Linear);
ActionPtr MoveByZ(float d, float v, Ease e = Ease::Linear);
ActionPtr ScaleTo(float d, float s, Ease e = Ease::Linear);
ActionPtr ScaleTo(float d, float sx, float sy, Ease e = Ease::Linear);
ActionPtr ScaleTo(float d, engine::Vec2 s, Ease e = Ease::Linear);
ActionPtr ScaleTo(float d, float sx, float sy, float sz, Ease e = Ease::Linear);
ActionPtr ScaleBy(float d, float s, Ease e = Ease::Linear);
ActionPtr ScaleBy(float d, float sx, float sy, Ease e = Ease::Linear);
ActionPtr ScaleBy(float d, engine::Vec2 s, Ease e = Ease::Linear);
ActionPtr ScaleBy(float d, float sx, float sy, float sz, Ease e = Ease::Linear);
ActionPtr RotateTo(float d, float r, Ease e = Ease::Linear);
ActionPtr RotateBy(float d, float r, Ease e = Ease::Linear);
ActionPtr RotateXTo(float d, float r, Ease e = Ease::Linear);
ActionPtr RotateYTo(float d, float r, Ease e = Ease::Linear);
ActionPtr RotateZTo(float d, float r, Ease e = Ease::Linear);
ActionPtr RotateXBy(float d, float r, Ease e = Ease::Linear);
ActionPtr RotateYBy(float d, float r, Ease e = Ease::Linear);
ActionPtr RotateZBy(float d, float r, Ease e = Ease::Linear);
ActionPtr AlphaTo(float d, float alpha, Ease e = Ease::Linear);
ActionPtr Shake(float d, float strength, Ease e = Ease::Linear);
ActionPtr BezierFromTo(float d, float fromX, float fromY, float toX, float toY, float length1, float height1,
                       float length2, float height2, float dir);
ActionPtr BezierFromTo(float d, engine::Vec3 fromPos, engine::Vec3 toPos, float length1, float height1,
                       float length2, float height2, float dir);
ActionPtr Path(float d, std::vector<engine::Vec3> points, Ease e = Ease::Linear,
               engine::PathType pathType = engine::PathType::Linear, int32_t resolution = 10);
ActionPtr TextIntFromTo(float d, int64_t from, int64_t to, NumberMode numberMode = NumberMode::Normal,
                        std::string prefix = "", std::string suffix = "", Ease e = Ease::Linear);
ActionPtr TextTemplateValueFromTo(float d, int64_t from, int64_t to, std::string key, Ease e = Ease::Linear);
ActionPtr NumberFromTo(float d, float from, float to, std::function<void(float)> stepCallback,
                       Ease e = Ease::Linear);
ActionPtr Callback(std::function<void()> callback);
ActionPtr Callback(float d, std::function<void()> callback);
ActionPtr SeqCallback(std::function<void()> callback);
ActionPtr SeqCallback(float d, std::function<void()> callback);
ActionPtr Delay(float d);
ActionPtr RemoveSelf(float d = 0);
ActionPtr Sequence(std::vector<ActionPtr> actions);

// ---- running and stopping ----
// UI objects: their tweens die with them (disposal kills them without completion callbacks).
TweenPtr RunTween(ui::GObject* target, const ActionPtr& action);
TweenPtr RunTweenX(ui::GObject* target, const ActionPtr& action);
void StopAllTween(ui::GObject* target);
TweenPtr RunTween(engine::GameObject* target, const ActionPtr& action);
TweenPtr RunTweenX(engine::GameObject* target, const ActionPtr& action);
TweenPtr RunTweenX(engine::Collider2D* target, const ActionPtr& action);
void StopAllTween(engine::GameObject* target);
void StopAllTween(engine::Collider2D* target);
void ClearAllTween();
void UpdateTweenX(float dt);

// ---- the registry ----
using XNode = std::list<TweenPtr>::iterator;
inline std::map<const ui::GObject*, std::vector<TweenPtr>> s_allTweenA;  // self-updating, of UI objects
inline std::map<const ui::GObject*, std::vector<XNode>> s_allTweenX;     // X tweens of UI objects
// The disposal subscription of each UI object that has registered tweens. The weak pointer
// tells whether the subscription is still that object's: an object dropped without Dispose
// leaves its entry, and a later object at the same address must get a fresh subscription.
struct DisposeHook {
  std::weak_ptr<ui::GObject> object;
  uint32_t id = 0;
};
inline std::map<const ui::GObject*, DisposeHook> s_disposeHooks;
inline std::map<int64_t, std::vector<TweenPtr>> s_allTweenB;  // self-updating, by instance id
inline std::list<TweenPtr> s_allTweenListX;                   // every X tween, in start order
inline std::map<int64_t, std::vector<XNode>> s_allTweenY;     // X tweens of scene objects and bodies
// Timing-only tweens read 0 and write nothing.
inline const std::function<float()> s_emptyFloatGetter = [] { return 0.0f; };
inline const std::function<void(float)> s_emptyFloatSetter = [](float) {};

}  // namespace Master::tw
