/*
 * Keeps the registered dialogs and a queue of deferred requests, and steps that queue on unscaled
 * time. Each open or close recomputes the player's running flag from whether the map is empty,
 * then tells the listeners. The instance is created on first use and hooks its step into SPlayer.
 */
#include "framework/s_dialog_manager.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/reflect.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/s_player.h"

namespace Master {
namespace {

std::unique_ptr<SDialogManager>& Inst() {
  static std::unique_ptr<SDialogManager> m;
  return m;
}

// Runs the manager's frame step while no player does (see SDialogManager::AddPlayerUpdate).
class SDialogManagerPump : public engine::Component {
  BW_COMPONENT(SDialogManagerPump, ::engine::Component)
 public:
  template <class B>
  static void Describe(B&) {}
  void Update() override {
    // Asks Inst() rather than instance(), so a frame after ResetInstance does not create a new
    // manager.
    if (Inst()) Inst()->Update(engine::Time::unscaledDeltaTime());
  }
};

engine::Handle<SDialogManagerPump>& Pump() {
  static engine::Handle<SDialogManagerPump> h;
  return h;
}

void EnsurePump() {
  if (Pump().Get()) return;
  engine::World* world = engine::World::Current();
  // Without a world nothing is stored, so the next instance() call tries again.
  if (!world) return;
  engine::GameObject* host = world->CreateObject("SDialogManager");
  engine::DontDestroyOnLoad(host);
  Pump() = host->AddComponent<SDialogManagerPump>();
}

}  // namespace

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string full = status == 0 && d ? d : type.name();
  std::free(d);
  // Template arguments go first because they may contain "::" themselves: "A::Box<B::Item>"
  // becomes "A::Box", then "Box". Classes that differ only in namespace share a key.
  if (const size_t lt = full.find('<'); lt != std::string::npos) full.resize(lt);
  if (const size_t colon = full.rfind("::"); colon != std::string::npos)
    full = full.substr(colon + 2);
  return full;
}

SDialogManager::SDialogManager() = default;

SDialogManager& SDialogManager::instance() {
  if (!Inst()) {
    Inst().reset(new SDialogManager());
    SDialogManager* m = Inst().get();
    SPlayer::instance().AddUpdate(m, [m] { m->Update(engine::Time::unscaledDeltaTime()); });
  }
  EnsurePump();
  return *Inst();
}

void SDialogManager::ResetInstance() {
  // The update callback holds a raw pointer to the manager, so it must go before the manager does.
  if (Inst()) SPlayer::instance().RemoveUpdate(Inst().get());
  Inst().reset();
}

void SDialogManager::CloseAllDialog() {
  if (!hasAnyDialog()) return;
  // Close erases from the map, so the loop walks a copy.
  const auto snapshot = *_dialogs;
  for (auto& [key, d] : snapshot) d->Close();
}

// Drops the entries without Close: no hooks or close events run.
void SDialogManager::Clear() {
  if (_dialogs) _dialogs->clear();
  _waitCreateDialogList.clear();
}

void SDialogManager::AddDialogToWaitList(std::function<void()> action) {
  _emptyDialogDuration = 0;
  _waitCreateDialogList.push_back(std::move(action));
}

void SDialogManager::InsertDialogToWaitList(std::function<void()> action, int32_t index) {
  _emptyDialogDuration = 0;
  auto it = _waitCreateDialogList.begin();
  // Out-of-range positions are clamped: with 3 waiting, -1 becomes 0 and 9 becomes 3, the end.
  std::advance(it, std::clamp<int32_t>(index, 0, waitCount()));
  _waitCreateDialogList.insert(it, std::move(action));
}

void SDialogManager::OnDialogOpen(SDialog& dialog) {
  SPlayer::SetIsRunning(!hasAnyDialog());
  _listener.EmitEvent(EventType::OnDialogOpen, dialog.dialogType);
}

void SDialogManager::OnDialogClose(SDialog& dialog) {
  if (_dialogs) {
    auto it = _dialogs->find(dialog.dialogType);
    // The pointer check keeps a dialog from removing another one registered under the same name.
    if (it != _dialogs->end() && it->second.get() == &dialog) _dialogs->erase(it);
  }
  SPlayer::SetIsRunning(!hasAnyDialog());
  _listener.EmitEvent(EventType::OnDialogClose, dialog.dialogType);
}

void SDialogManager::Update(float deltaTime) {
  if (hasAnyDialog()) {
    _emptyDialogDuration = 0;
    return;
  }
  _emptyDialogDuration += deltaTime;
  if (_emptyDialogDuration >= 1.0f && !_waitCreateDialogList.empty()) {
    // Taken off the list before it runs, so the action may change the list itself. If it opens no
    // dialog and queues nothing, the duration stays above the limit and the next action runs on
    // the next step.
    std::function<void()> action = std::move(_waitCreateDialogList.front());
    _waitCreateDialogList.pop_front();
    if (action) action();
  }
  if (hasAnyDialog()) _emptyDialogDuration = 0;
}

}  // namespace Master
