#pragma once
// GObject: the base of everything in the UI kit's retained tree. Coordinates are the kit's:
// origin at the top-left of the parent, x right, y down, in design pixels of the root.
// Rotation is in degrees, clockwise on screen.
//
// Pivot: (pivotX, pivotY) is a fraction of the size; scale and rotation turn around it.
// When the pivot is an anchor, (x, y) is where the pivot sits in the parent; otherwise
// (x, y) is the top-left corner of the unscaled box.
//
// Lifetime: objects are shared (std::shared_ptr); a parent holds its children. Dispose
// removes an object from its parent, fires `onDisposed` once (tweens, observers and
// transitions bound to it drop it there) and disposes the children. Whoever still holds a
// pointer afterwards holds a dead object: isDisposed tells.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "engine/render_types.h"
#include "ui/event_listener.h"

namespace ui {

class GComponent;
class GRoot;
class GGroup;
class Controller;
struct PackageItem;
class UiPainter;

// How an object follows a target's size changes (the target is its parent or a sibling,
// or any object such as the root).
enum class RelationType {
  Size,         // width and height grow by the target's growth
  Width,        // width only
  Height,       // height only
  Left_Left,    // stays at its distance from the target's left edge
  Right_Right,  // moves with the target's right edge
  Top_Top,
  Bottom_Bottom,  // moves with the target's bottom edge
  Center_Center,  // keeps its place relative to the target's horizontal centre
  Middle_Middle,  // keeps its place relative to the target's vertical centre
};

class GObject : public std::enable_shared_from_this<GObject> {
 public:
  GObject();
  virtual ~GObject();
  GObject(const GObject&) = delete;
  GObject& operator=(const GObject&) = delete;

  // ---- identity ----
  uint32_t id() const { return id_; }
  std::string name;
  // The engine-side object name (kept apart from `name` as the kit does; dialogs set both).
  std::string gameObjectName;
  std::any data;
  // The package item it was built from (null for objects made in code).
  std::shared_ptr<PackageItem> packageItem;
  // "ui://Package/Item" for objects built from a package, else "".
  std::string resourceURL() const;

  GComponent* parent() const { return parent_; }
  // The root the object is under (through its parents), or nullptr off stage.
  GRoot* root() const;
  bool onStage() const;
  void RemoveFromParent();

  // ---- geometry ----
  float x() const { return x_; }
  float y() const { return y_; }
  engine::Vec2 xy() const { return {x_, y_}; }
  void SetX(float v) { SetXY(v, y_); }
  void SetY(float v) { SetXY(x_, v); }
  virtual void SetXY(float x, float y);
  float width() const { return width_; }
  float height() const { return height_; }
  engine::Vec2 size() const { return {width_, height_}; }
  void SetWidth(float w) { SetSize(w, height_); }
  void SetHeight(float h) { SetSize(width_, h); }
  // Sizes below zero are taken as zero. Dependents (relations) follow.
  void SetSize(float w, float h, bool ignorePivot = false);
  // The size it was authored with.
  engine::Vec2 initSize() const { return initSize_; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void SetScale(float sx, float sy);
  void SetScaleX(float s) { SetScale(s, scaleY_); }
  void SetScaleY(float s) { SetScale(scaleX_, s); }
  float rotation() const { return rotation_; }
  void SetRotation(float degrees) { rotation_ = degrees; }
  float pivotX() const { return pivotX_; }
  float pivotY() const { return pivotY_; }
  bool pivotAsAnchor() const { return pivotAsAnchor_; }
  void SetPivot(float px, float py, bool asAnchor = false);
  // Centres it in its parent (or the root when it has none); restraint keeps it inside.
  void Center(bool restraint = false);
  void MakeFullScreen();

  // ---- look and behaviour ----
  float alpha() const { return alpha_; }
  void SetAlpha(float a);
  bool visible() const { return visible_; }
  void SetVisible(bool v);
  // Visible, and shown by every gear and group that controls it.
  bool internalVisible() const;
  bool touchable() const { return touchable_; }
  virtual void SetTouchable(bool v) { touchable_ = v; }
  bool grayed() const { return grayed_; }
  virtual void SetGrayed(bool g) { grayed_ = g; }
  bool enabled() const { return !grayed_ && touchable_; }
  void SetEnabled(bool e) {
    SetGrayed(!e);
    SetTouchable(e);
  }
  int32_t sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int32_t order);
  // Takes keyboard focus when clicked (text inputs); Tab moves between tab stops.
  bool focusable = false;
  bool tabStop = false;
  bool focused() const;
  void RequestFocus();

  // The text and icon of the object where it has them (labels, buttons, loaders, inputs);
  // empty elsewhere.
  virtual std::string text() const { return {}; }
  virtual void SetText(const std::string& /*value*/) {}
  virtual std::string icon() const { return {}; }
  virtual void SetIcon(const std::string& /*value*/) {}

  // ---- relations ----
  void AddRelation(GObject* target, RelationType type);
  void RemoveRelation(GObject* target, RelationType type);
  void RemoveRelations(GObject* target);

  // ---- gears: visibility per controller page ----
  // Shown only while `controller` (of the parent) is on one of `pages` (page names).
  void SetGearDisplay(const std::string& controller, std::vector<std::string> pages);
  // Position per page of a controller of the parent: page name -> (x, y).
  void SetGearXY(const std::string& controller,
                 std::vector<std::pair<std::string, engine::Vec2>> pages);
  // Applies the gears for a controller's new page (called by the controller).
  virtual void HandleControllerChanged(Controller& c);

  // ---- coordinates ----
  // The transform from this object's local space to its parent's.
  engine::Affine2 LocalMatrix() const;
  // From local to root coordinates, and back.
  engine::Affine2 RootMatrix() const;
  engine::Vec2 LocalToRoot(engine::Vec2 p) const;
  engine::Vec2 RootToLocal(engine::Vec2 p) const;
  engine::Vec2 LocalToGlobal(engine::Vec2 p) const { return LocalToRoot(p); }
  engine::Vec2 GlobalToLocal(engine::Vec2 p) const { return RootToLocal(p); }
  // A point of this object's space in `target`'s space (root coordinates for nullptr).
  engine::Vec2 TransformPoint(engine::Vec2 p, const GObject* target) const;

  // ---- typed views ----
  template <class T>
  T* As() {
    return dynamic_cast<T*>(this);
  }
  GComponent* asCom();

  // ---- events ----
  EventListener onClick{this, "onClick"};
  EventListener onTouchBegin{this, "onTouchBegin"};
  EventListener onTouchMove{this, "onTouchMove"};
  EventListener onTouchEnd{this, "onTouchEnd"};
  EventListener onAddedToStage{this, "onAddedToStage"};
  EventListener onRemovedFromStage{this, "onRemovedFromStage"};
  EventListener onPositionChanged{this, "onPositionChanged"};
  EventListener onSizeChanged{this, "onSizeChanged"};
  EventListener onFocusIn{this, "onFocusIn"};
  EventListener onFocusOut{this, "onFocusOut"};
  EventListener onKeyDown{this, "onKeyDown"};
  // Fired once, first thing in Dispose.
  EventListener onDisposed{this, "onDisposed"};

  // ---- life ----
  virtual void Dispose();
  bool isDisposed() const { return disposed_; }

  // ---- for the kit ----
  // Whether a point in local coordinates hits this object (its box by default).
  virtual bool HitTestLocal(engine::Vec2 local) const;
  // Draws itself (not its children) with the painter's current transform and alpha.
  virtual void Draw(UiPainter& /*painter*/) {}
  // Per-frame work of objects that animate on their own (caret blink, scrolling), with the
  // root's unscaled frame time.
  virtual void Tick(float /*dt*/) {}
  // Reads the authored fields of a package entry (after construction, before children).
  virtual void Setup(const nlohmann::json& item, const std::string& where);
  // Called after the whole authored tree of a component exists.
  virtual void ConstructDone() {}
  // Added to or removed from a root.
  virtual void OnStageChanged(bool onStage);

  void SetInitSize(engine::Vec2 s) { initSize_ = s; }
  // Called by a component as it adds or removes this child.
  void SetParentInternal(GComponent* p) { parent_ = p; }
  GGroup* group = nullptr;
  // The loader showing this object as its content (content has no parent).
  GObject* hostObject = nullptr;

 protected:
  virtual void HandleSizeChanged() {}
  virtual void HandlePositionChanged() {}

 private:
  struct Relation {
    std::weak_ptr<GObject> target;
    RelationType type;
  };
  struct Gear {
    std::string controller;
    std::vector<std::string> displayPages;
    std::vector<std::pair<std::string, engine::Vec2>> xyPages;
  };
  void NotifyDependents(float dw, float dh);
  void ApplyRelation(RelationType type, float dw, float dh);

  uint32_t id_;
  GComponent* parent_ = nullptr;
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  engine::Vec2 initSize_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  float pivotX_ = 0, pivotY_ = 0;
  bool pivotAsAnchor_ = false;
  float alpha_ = 1;
  bool visible_ = true;
  bool touchable_ = true;
  bool grayed_ = false;
  int32_t sortingOrder_ = 0;
  bool disposed_ = false;
  bool gearHidden_ = false;
  std::vector<Gear> gears_;
  std::vector<Relation> relations_;                 // what this object follows
  std::vector<std::weak_ptr<GObject>> dependents_;  // who follows this object
};

using GObjectPtr = std::shared_ptr<GObject>;

// Makes an object of a kit type.
template <class T, class... A>
std::shared_ptr<T> Make(A&&... args) {
  return std::make_shared<T>(std::forward<A>(args)...);
}

}  // namespace ui
