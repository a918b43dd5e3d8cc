/*
 * Drag wires touch listeners to a shared tools object, and UpdateParent moves the dragged object
 * under the chosen root and restores its stored place. Touch moves then shift the object by the
 * pointer's travel, and letting go starts a tween to the nearer side, at whose end the place is
 * written to the preferences. Places are stored in global coordinates and converted to the
 * parent's before use. The tools hold the object and the root weakly, so each method first checks
 * that they still exist.
 */
#include "framework/screen_drag_tools.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/prefs_store.h"
#include "framework/language_mgr.h"
#include "framework/tw.h"
#include "ui/gcomponent.h"
#include "ui/groot.h"

namespace Master {
namespace {

// An empty string counts as blank too. The unsigned char parameter matters because isspace is
// undefined for negative char values.
bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The kit has one pointer: its touch id is 0.
constexpr int32_t kTouchId = 0;

}  // namespace

std::shared_ptr<ScreenDragTools> ScreenDragTools::Builder::Drag(ui::GObject* obj, ui::GComponent* dragRoot,
                                                                std::function<void()> onUpdateParent) {
  return ScreenDragTools::Drag(obj, dragRoot, savePositionKey, std::move(onUpdateParent));
}

std::shared_ptr<ScreenDragTools> ScreenDragTools::Drag(ui::GObject* obj, ui::GComponent* root,
                                                       const std::string& savePositionKey,
                                                       std::function<void()> onUpdateParent) {
  if (!obj || obj->isDisposed()) return nullptr;
  auto tools = std::make_shared<ScreenDragTools>();
  if (!root) root = ui::GRoot::inst();
  // Weak, because the object's listeners hold the tools; a strong pointer back would form a cycle
  // that keeps both alive.
  tools->_dragObj = obj->weak_from_this();
  tools->_root = root->weak_from_this();
  tools->positionKey = savePositionKey;
  tools->_onUpdateParent = std::move(onUpdateParent);
  obj->SetTouchable(true);
  // The object's listeners own the tools: they go when the object does.
  obj->onTouchBegin.Add(ui::EventCallback([tools](ui::EventContext& e) { tools->OnTouchBegin(e.position); }));
  obj->onTouchMove.Add(ui::EventCallback([tools](ui::EventContext& e) { tools->OnTouchMove(e.position); }));
  obj->onTouchEnd.Add(ui::EventCallback([tools](ui::EventContext& e) {
    // A release with no drag under way is left to propagate to other listeners.
    if (!tools->_isDragging) return;
    e.StopPropagation();
    tools->OnTouchEnd();
  }));
  // An object with no parent yet has no place to record, so the setup waits until it is added to
  // the stage.
  if (obj->parent()) {
    tools->UpdateParent();
  } else {
    std::weak_ptr<ScreenDragTools> weak = tools;
    obj->onAddedToStage.Add([weak] {
      if (auto t = weak.lock()) t->UpdateParent();
    });
  }
  return tools;
}

void ScreenDragTools::UpdateParent() {
  const auto obj = _dragObj.lock();
  const auto rootObj = _root.lock();
  if (!obj || !rootObj) return;
  auto* root = rootObj->As<ui::GComponent>();
  if (obj->parent() != root) {
    // Read before the object leaves its old parent, since the conversion depends on that parent. A
    // global position of exactly (0, 0) is not carried over, and the object keeps its own x and y
    // under the new root.
    const engine::Vec2 global = obj->LocalToGlobal({0, 0});
    const bool nonZero = global.x != 0 || global.y != 0;
    if (obj->parent()) obj->RemoveFromParent();
    root->AddChild(obj);
    LanguageMgr::AddObserver(obj.get());
    if (nonZero) {
      const engine::Vec2 local = root->GlobalToLocal(global);
      obj->SetXY(local.x, local.y);
    }
    if (_onUpdateParent) _onUpdateParent();
  }
  // With the pivot at (0, 0) as anchor, x and y mean the top-left corner, which ParkAtSide relies
  // on when it adds half the width to find the centre.
  obj->SetPivot(0, 0, true);
  if (IsBlank(positionKey)) return;
  const engine::Vec2 current = obj->LocalToGlobal({0, 0});
  // Written before the stored place is applied below; otherwise ResetPosition would return to the
  // restored place and not to the one the object had on arrival.
  engine::PlayerPrefs::SetFloat(SAVE_KEY_FIX + std::string("ini_x") + positionKey, current.x);
  engine::PlayerPrefs::SetFloat(SAVE_KEY_FIX + std::string("ini_y") + positionKey, current.y);
  engine::PlayerPrefs::Save();
  const engine::Vec2 saved{engine::PlayerPrefs::GetFloat(SAVE_KEY_FIX + std::string("x") + positionKey, 0),
                           engine::PlayerPrefs::GetFloat(SAVE_KEY_FIX + std::string("y") + positionKey, 0)};
  // A stored (0, 0) is the same as nothing stored, because 0 is also the default of both reads.
  if (saved.x != 0 || saved.y != 0) {
    // Clamped because the parent may have another size now than when the place was stored.
    const engine::Vec2 local = Clamp(obj->parent()->GlobalToLocal(saved));
    obj->SetXY(local.x, local.y);
    _saveGlobalPosition = saved;
  } else {
    _saveGlobalPosition = current;
  }
}

void ScreenDragTools::OnTouchBegin(engine::Vec2 rootPoint) {
  const auto obj = _dragObj.lock();
  if (!obj || !obj->parent()) return;
  // A parking tween still running would pull the object against the pointer.
  if (_sideTween) _sideTween->Kill();
  __touchId = kTouchId;
  // This is the last pointer position in the parent's coordinates, not a distance from the
  // object's corner.
  _touchDownOffset = obj->parent()->GlobalToLocal(rootPoint);
  _isDragging = true;
}

void ScreenDragTools::OnTouchMove(engine::Vec2 rootPoint) {
  const auto obj = _dragObj.lock();
  if (!obj || !obj->parent() || !_isDragging || __touchId != kTouchId) return;
  const engine::Vec2 p = obj->parent()->GlobalToLocal(rootPoint);
  // A NaN added to the position would stay there, as each move builds on the one before.
  if (std::isnan(p.x) || std::isnan(p.y)) return;
  // With the object at x 40, a pointer going from 100 to 130 puts it at 70, and 130 becomes the
  // base for the next move. Nothing is clamped until the object is parked.
  obj->SetXY(obj->x() + p.x - _touchDownOffset.x, obj->y() + p.y - _touchDownOffset.y);
  _touchDownOffset = p;
}

void ScreenDragTools::OnTouchEnd() {
  const auto obj = _dragObj.lock();
  if (!obj || __touchId != kTouchId) return;
  // The last child index draws the object above its siblings.
  if (ui::GComponent* parent = obj->parent()) parent->SetChildIndex(obj.get(), parent->numChildren() - 1);
  _isDragging = false;
  __touchId = -1;
  ParkAtSide();
}

engine::Vec2 ScreenDragTools::Clamp(engine::Vec2 p) const {
  const auto obj = _dragObj.lock();
  if (!obj || !obj->parent()) return p;
  const float w = obj->parent()->width();
  const float h = obj->parent()->height();
  const float a = obj->pivotAsAnchor() ? 1.0f : 0.0f;
  // An object 100 wide with pivot 0 in a parent 750 wide is kept within 0 to 650. The upper bound
  // is applied last, so an object wider than its parent gets a negative x.
  p.x = std::min(std::max(0.0f, p.x), w - a * std::abs(1 - obj->pivotX()) * obj->width());
  p.y = std::min(std::max(0.0f, p.y), h - a * std::abs(1 - obj->pivotY()) * obj->height());
  return p;
}

void ScreenDragTools::ParkAtSide() {
  const auto obj = _dragObj.lock();
  if (!obj || !obj->parent()) return;
  const float w = obj->parent()->width();
  // In a parent 750 wide, an object 100 wide at x 300 has its centre at 350, not past 375, and
  // goes to 10; at x 400 it goes to 750 - 100 - 10 = 640.
  const float x = obj->x() + obj->width() / 2 <= w / 2 ? SIDE_OFF_SET : w - obj->width() - SIDE_OFF_SET;
  const engine::Vec2 target = Clamp({x, obj->y()});
  // Set before the tween runs, so savedGlobalPosition already gives the destination during the
  // slide.
  _saveGlobalPosition = obj->parent()->LocalToGlobal(target);
  // The tools keep the tween and the tween keeps this callback, so a strong capture would be a
  // cycle.
  std::weak_ptr<ScreenDragTools> weak = weak_from_this();
  _sideTween = tw::RunTween(obj.get(), tw::Sequence({tw::MoveTo(0.5f, target.x, target.y, engine::Ease::OutQuart),
                                                     tw::Callback([weak] {
                                                       if (auto t = weak.lock()) t->SaveCurrent();
                                                     })}));
}

void ScreenDragTools::SaveCurrent() {
  if (positionKey.empty()) return;
  engine::PlayerPrefs::SetFloat(SAVE_KEY_FIX + std::string("x") + positionKey, _saveGlobalPosition.x);
  engine::PlayerPrefs::SetFloat(SAVE_KEY_FIX + std::string("y") + positionKey, _saveGlobalPosition.y);
  engine::PlayerPrefs::Save();
}

void ScreenDragTools::ResetPosition() {
  const auto obj = _dragObj.lock();
  if (!obj || !obj->parent() || positionKey.empty()) return;
  const engine::Vec2 ini{engine::PlayerPrefs::GetFloat(SAVE_KEY_FIX + std::string("ini_x") + positionKey, 0),
                         engine::PlayerPrefs::GetFloat(SAVE_KEY_FIX + std::string("ini_y") + positionKey, 0)};
  // Changes the remembered place in memory only; the stored x and y stay until SaveCurrent next
  // runs.
  _saveGlobalPosition = ini;
  const engine::Vec2 local = obj->parent()->GlobalToLocal(ini);
  obj->SetXY(local.x, local.y);
}

}  // namespace Master
