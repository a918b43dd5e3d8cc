#pragma once
// ScreenDragTools: makes a UI object draggable by the user and parks it at the nearer side of
// its parent when let go, remembering the place in the preference store under
// "ScreenDrag_x"/"ScreenDrag_y" + key (and the first place under "ScreenDrag_ini_x"/"_y").
// Positions are global (root) coordinates. One tools object per dragged object; it lives as
// long as the object's listeners hold it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/tween.h"

namespace ui {
class GComponent;
class GObject;
}  // namespace ui

namespace Master {

class ScreenDragTools : public std::enable_shared_from_this<ScreenDragTools> {
 public:
  static constexpr const char* SAVE_KEY_FIX = "ScreenDrag_";
  static constexpr float SIDE_OFF_SET = 10;

  class Builder {
   public:
    std::string savePositionKey;
    Builder& SaveKey(std::string key) {
      savePositionKey = std::move(key);
      return *this;
    }
    std::shared_ptr<ScreenDragTools> Drag(ui::GObject* obj, ui::GComponent* dragRoot,
                                          std::function<void()> onUpdateParent = {});
  };

  static Builder GetBuilder() { return {}; }
  // root defaults to the kit's root.
  static std::shared_ptr<ScreenDragTools> Drag(ui::GObject* obj, ui::GComponent* root, const std::string& savePositionKey,
                                               std::function<void()> onUpdateParent = {});
  // Back to the first place remembered (unclamped).
  void ResetPosition();

  engine::Vec2 savedGlobalPosition() const { return _saveGlobalPosition; }
  bool isDragging() const { return _isDragging; }

 private:
  void UpdateParent();
  void OnTouchBegin(engine::Vec2 rootPoint);
  void OnTouchMove(engine::Vec2 rootPoint);
  void OnTouchEnd();
  void ParkAtSide();
  engine::Vec2 Clamp(engine::Vec2 local) const;
  void SaveCurrent();

  std::weak_ptr<ui::GObject> _dragObj;
  std::weak_ptr<ui::GObject> _root;
  std::function<void()> _onUpdateParent;
  engine::TweenPtr _sideTween;
  int32_t __touchId = -1;
  bool _isDragging = false;
  engine::Vec2 _touchDownOffset;
  engine::Vec2 _saveGlobalPosition;
  std::string positionKey;
};

}  // namespace Master
