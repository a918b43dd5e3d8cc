#pragma once
// GComponent: an object with children, controllers and transitions; the unit a package
// authors. Children draw in order (later on top), then by sortingOrder when set. Children are
// found by name and by path ("frame.closeButton": names joined by dots, each one a child of
// the one before).
//
// opaque: whether the component's own empty area catches the pointer (clicks on a non-opaque
// component that miss its children pass through to what is below). clipChildren: children
// are cut to the component's box (lists, scrolled panes).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/gobject.h"

namespace ui {

class Controller;
class Transition;
class ScrollPane;

class GComponent : public GObject {
 public:
  GComponent();
  ~GComponent() override;

  // ---- children ----
  GObject* AddChild(GObjectPtr child);
  // index is clamped to 0..numChildren.
  GObject* AddChildAt(GObjectPtr child, int32_t index);
  // The child is kept alive for the caller; dispose it to end it for good.
  GObjectPtr RemoveChild(GObject* child, bool dispose = false);
  GObjectPtr RemoveChildAt(int32_t index, bool dispose = false);
  void RemoveChildren(bool dispose = false);
  int32_t numChildren() const { return static_cast<int32_t>(children_.size()); }
  GObject* GetChildAt(int32_t index) const;
  GObject* GetChild(std::string_view name) const;
  GObject* GetChildById(uint32_t id) const;
  // Names joined by dots; nullptr when any step is missing or not a component.
  GObject* GetChildByPath(std::string_view path) const;
  int32_t GetChildIndex(const GObject* child) const;
  void SetChildIndex(GObject* child, int32_t index);
  const std::vector<GObjectPtr>& children() const { return children_; }
  GObjectPtr SharedChild(const GObject* child) const;

  // ---- controllers and transitions ----
  Controller* AddController(std::string name, std::vector<std::string> pageNames);
  Controller* GetController(std::string_view name) const;
  Controller* GetControllerAt(int32_t index) const;
  int32_t numControllers() const { return static_cast<int32_t>(controllers_.size()); }
  Transition* AddTransition(std::unique_ptr<Transition> t);
  Transition* GetTransition(std::string_view name) const;
  const std::vector<std::unique_ptr<Transition>>& transitions() const { return transitions_; }

  // ---- behaviour ----
  bool opaque = true;
  bool clipChildren = false;
  // Draw batching is the backend's business here; the flag is kept for authored content.
  bool fairyBatching = false;
  ScrollPane* scrollPane() const { return scrollPane_.get(); }
  void EnableScrollPane(bool vertical, bool horizontal);

  // Disposes the children, then itself.
  void Dispose() override;
  bool HitTestLocal(engine::Vec2 local) const override;
  void HandleControllerChanged(Controller& c) override;
  void OnStageChanged(bool onStage) override;
  void Setup(const nlohmann::json& item, const std::string& where) override;
  void Tick(float dt) override;

  // Children in draw order (sortingOrder first when any child sets one).
  std::vector<GObject*> DrawOrder() const;
  // The offset children are drawn and hit at (a scroll pane's position).
  engine::Vec2 contentOffset() const;

 protected:
  void HandleSizeChanged() override;

 private:
  std::vector<GObjectPtr> children_;
  std::vector<std::unique_ptr<Controller>> controllers_;
  std::vector<std::unique_ptr<Transition>> transitions_;
  std::unique_ptr<ScrollPane> scrollPane_;
};

using GComponentPtr = std::shared_ptr<GComponent>;

}  // namespace ui
