#pragma once
// GRoot: the top of the kit's tree, the size of the screen in design units of the content
// scaler. It holds the dialogs, the top layer and popups, keeps the keyboard focus (Tab and
// Shift+Tab walk the tab stops in tree order), runs the kit's clock (tweeners, transitions,
// per-object ticks) and answers hit tests. The modal layer dims everything under the topmost
// modal window.
//
// One root exists while a stage runs (GRoot::inst); tests may make their own.
#include <memory>
#include <vector>

#include "engine/keyboard.h"
#include "ui/gcomponent.h"

namespace ui {

class GGraph;

class GRoot : public GComponent {
 public:
  GRoot();
  ~GRoot() override;

  // The current root (created on first use).
  static GRoot* inst();
  static std::shared_ptr<GRoot> instShared();
  static bool HasInstance();
  // Ends the current root (its children are disposed).
  static void DestroyInstance();

  // Content scaling: design units per screen and the factor between them.
  float contentScaleFactor = 1;
  void SetContentSize(engine::Vec2 size);

  // ---- clock ----
  // One frame of the kit: tweeners, transitions, object ticks, layout. dt is unscaled.
  void Update(float dt);
  float time() const { return time_; }

  // ---- hit testing ----
  // The deepest touchable, visible object under a root point (nullptr when none): children
  // before parents, later children first; non-opaque components only through their children.
  GObject* HitTest(engine::Vec2 rootPoint) const;

  // ---- focus ----
  GObject* focus() const;
  void SetFocus(GObject* obj);
  // Moves the focus to the next (previous) tab stop; wraps.
  void FocusNext(bool backwards = false);
  bool HandleKey(const engine::KeyEvent& e);

  // ---- popups and the modal layer ----
  // Shows obj on top, near `target` (below it) or centred; a touch outside closes it.
  void ShowPopup(GObjectPtr popup, GObject* target = nullptr);
  void HidePopup(GObject* popup = nullptr);
  bool hasAnyPopup() const { return !popups_.empty(); }
  // A click outside every popup closes them (called by the stage on touch begin).
  void CheckPopups(GObject* touched);
  GGraph* modalLayer();
  bool hasModalWindow() const;
  void ShowModalWait();
  void CloseModalWait();
  bool modalWaiting() const { return modalWait_ != nullptr; }

 private:
  GObject* HitTestIn(GObject* obj, const engine::Affine2& toLocal, engine::Vec2 rootPoint) const;
  void TickTree(GObject* obj, float dt);
  float time_ = 0;
  std::weak_ptr<GObject> focus_;
  std::vector<std::weak_ptr<GObject>> popups_;
  std::shared_ptr<GGraph> modalLayer_;
  std::shared_ptr<GObject> modalWait_;
};

}  // namespace ui
