#pragma once
// SDialogManager: at most one open dialog per dialog class (keyed by the class's short
// name). While any dialog is registered the player does not run (SPlayer.isRunning); open
// and close are published; and a wait list of deferred dialog requests runs once the screen
// has been free of dialogs for a second. Main thread only.
//
// The wait list steps with the player's frame (SPlayer.AddUpdate). Before the player has
// started (scenes opened without the boot object, such as the UI gallery) a persistent engine
// object of the manager steps it instead, so dialogs queued there still open.

#include <cstdint>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/s_dialog.h"
#include "framework/s_lock_list.h"

namespace Master {

// A class's name without namespaces or template arguments ("LoginDialog").
std::string ShortTypeName(const std::type_info& type);

class SDialogManager {
 public:
  enum class EventType { OnDialogOpen = 0, OnDialogClose = 1 };
  using DialogCallback = std::function<void(const std::string& dialogType)>;

  class Listener {
   public:
    void OnDialogOpen(ObjKey objKey, DialogCallback callback) {
      items.Add(objKey, EventType::OnDialogOpen, std::move(callback));
    }
    void OnDialogClose(ObjKey objKey, DialogCallback callback) {
      items.Add(objKey, EventType::OnDialogClose, std::move(callback));
    }
    void EmitEvent(EventType eventType, const std::string& dialogType) {
      for (const DialogCallback& cb : items[eventType]) cb(dialogType);
    }
    void Remove(ObjKey objKey) { items.Remove(objKey); }
    SLockList<EventType, DialogCallback> items;
  };

  static SDialogManager& instance();
  static Listener& listener() { return instance()._listener; }
  // Drops the instance (tests; a new one starts empty).
  static void ResetInstance();

  template <class T>
  T* OpenDialog(std::vector<std::any> args = {}) {
    const std::string key = ShortTypeName(typeid(T));
    if (!_dialogs) _dialogs = std::make_unique<std::map<std::string, std::shared_ptr<SDialog>>>();
    auto it = _dialogs->find(key);
    if (it == _dialogs->end()) {
      auto d = std::make_shared<T>();
      d->name = key;
      d->gameObjectName = key;
      d->dialogType = key;
      it = _dialogs->emplace(key, std::move(d)).first;
    }
    std::shared_ptr<SDialog> dialog = it->second;
    dialog->Open(std::move(args));
    return dynamic_cast<T*>(dialog.get());
  }
  template <class T>
  T* GetDialog() const {
    if (!_dialogs) return nullptr;
    auto it = _dialogs->find(ShortTypeName(typeid(T)));
    return it == _dialogs->end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }
  template <class T>
  bool HasDialog() const {
    return GetDialog<T>() != nullptr;
  }
  template <class T>
  void CloseDialog() {
    if (T* d = GetDialog<T>(); d && d->isOpen) d->Close();
  }
  void CloseAllDialog();
  void Clear();
  void AddDialogToWaitList(std::function<void()> action);
  void InsertDialogToWaitList(std::function<void()> action, int32_t index);
  bool hasAnyDialog() const { return _dialogs && !_dialogs->empty(); }
  int32_t dialogCount() const { return _dialogs ? static_cast<int32_t>(_dialogs->size()) : 0; }
  int32_t waitCount() const { return static_cast<int32_t>(_waitCreateDialogList.size()); }

  // Called by SDialog only.
  void OnDialogOpen(SDialog& dialog);
  void OnDialogClose(SDialog& dialog);

  // The frame step of the wait list, with the frame's unscaled delta (the wait list also
  // runs while the battle is paused at time scale 0).
  void Update(float deltaTime);

  std::unique_ptr<std::map<std::string, std::shared_ptr<SDialog>>> _dialogs;
  std::list<std::function<void()>> _waitCreateDialogList;
  float _emptyDialogDuration = 0;
  Listener _listener;

 private:
  SDialogManager();
};

// Static opening for a dialog class: SDialogX<LoginDialog>::OpenDialog(...).
template <class T>
class SDialogX : public SDialog {
 public:
  static T* OpenDialog(std::vector<std::any> args = {}) {
    return SDialogManager::instance().OpenDialog<T>(std::move(args));
  }
  static bool isShowing() { return SDialogManager::instance().HasDialog<T>(); }
};

}  // namespace Master
