#pragma once
// SDialog: a modal screen of the UI kit. It owns one content component built from a package,
// a full-screen dimming layer under it, show and hide animations (the kit's own tweeners, so
// they run while the game is paused), button wiring with optional click throttling, and a
// fixed order of hooks for subclasses: Open -> InitData (when given arguments) ->
// ShowModelLayer -> on the root -> manager notified -> OnInit -> DoShowAnimation -> OnEnter
// -> InitTouchListener; Close -> manager notified -> OnClose -> "onClose" -> DoHideAnimation
// (disposed at its end) -> touches off -> RemoveModalLayer -> player listeners dropped.
//
// Dialogs are opened through SDialogManager (one per class), never by hand.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/s_lock_list.h"
#include "framework/s_name_tree.h"
#include "framework/util.h"
#include "ui/gcomponent.h"

namespace ui {
class GGraph;
}

namespace Master {

class SDialog : public ui::GComponent {
 public:
  enum class FixMode { Center = 0, Full = 1 };

  SDialog();
  ~SDialog() override;

  // ---- state ----
  bool _isRemovePlayerListener = false;
  std::shared_ptr<ui::GComponent> _contentPane;
  std::shared_ptr<ui::GGraph> _modalLayer;
  bool isOpen = false;
  std::unique_ptr<ui::EventListener> _onClose;
  std::unique_ptr<SNameTree> _names;
  std::unique_ptr<std::map<const ui::GObject*, float>> _lastButtonClickTimes;
  std::map<std::string, bool> _preShowed;
  // The short class name the manager registers it under (set by the manager).
  std::string dialogType;

  ui::GComponent* contentPane() const { return _contentPane.get(); }
  // The "onClose" event, created on first access.
  ui::EventListener& onClose();
  // The name-path accessor, created on first access (owned by the dialog until content exists).
  SNameTree& names();

  // ---- hooks, in slot order ----
  virtual bool useContentAnimation() const { return false; }
  virtual float modalLayerAlpha() const { return 0.7f; }
  virtual void InitData(std::span<const std::any> /*args*/) {}
  virtual void DoShowAnimation();
  virtual void OnShowAnimationFinish();
  virtual float closeScaleDur() const { return 0.2f; }
  virtual float closeFadeDur() const { return 0.2f; }
  virtual void DoHideAnimation();
  virtual void OnClose() {}
  virtual void OnInit() = 0;
  virtual void OnEnter() = 0;
  virtual void OnExit() = 0;
  virtual void InitTouchListener() = 0;
  virtual void ShowModelLayer();
  virtual void OnTouchModalLayer() {}
  virtual void RemoveModalLayer();
  virtual void OnCloseAnimationFinish();

  // ---- operations ----
  void Open(std::vector<std::any> args = {});
  void Close();
  // The object at a dotted child path of the content, wired as below; nullptr when missing.
  ui::GObject* AddButtonClick(const std::string& name, std::function<void()> callback,
                              float clickInterval = 0);
  // Adds callback to obj's click; with clickInterval > 0 clicks closer than that in scaled
  // game time to the last accepted one are dropped. A missing obj logs and wires nothing.
  ui::GObject* AddButtonClick(ui::GObject* obj, std::function<void()> callback,
                              float clickInterval = 0);
  template <class T>
  static T TryGetArgs(std::span<const std::any> args, int32_t index, T defaultValue) {
    return Util::TryGetArgs<T>(args, index, defaultValue);
  }

  // ---- seams to layers that are built elsewhere ----
  // Loads a UI package on demand (the asset layer's AddUpkPackage); default: the kit's loader.
  static inline std::function<void(const std::string& pkgName)> AddUpkPackage;
  // Registers built content with the language layer (LanguageMgr.AddObserver, isMainScene).
  static inline std::function<void(ui::GComponent* content, bool isMainScene)> AddLanguageObserver;

 protected:
  void SetContentWith(const std::string& pkgName, const std::string& resName, FixMode fixMode);
  // Makes the component and all its descendants untouchable.
  static void DisabledAllTouch(ui::GComponent* component);

 private:
  void OnRemovedFromStage();
  void RemovePlayerListener();
  uint32_t removedListener_ = 0;
};

}  // namespace Master
