#include "engine/component.h"

#include <algorithm>

#include "engine/reflect.h"
#include "engine/world.h"

namespace engine {

Component::~Component() { StopAllCoroutines(); }

std::string_view Component::TypeName() const { return GetTypeInfo().name(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Which canvases are enabled decides the pointer's UI layers.
  if (gameObject_ && AsCanvas()) gameObject_->StructureChanged();
  if (!gameObject_ || !gameObject_->world() || destroyed_) return;
  if (on && gameObject_->activeInHierarchy() && !enabledCalled_) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    enabledCalled_ = true;
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

CoroutineHandle Component::StartCoroutine(Task task) {
  World* w = gameObject_ ? gameObject_->world() : nullptr;
  if (!w) return {};
  // Like the engine we follow, an inactive object cannot run sequences.
  if (!gameObject_->activeInHierarchy() || destroyed_) return {};
  return w->coroutines().Start(std::move(task), this);
}

void Component::TrackCoroutine(CoroutineHandle handle) {
  // Drop entries of finished sequences now and then so the list stays short.
  if (coroutines_.size() >= 8 && gameObject_ && gameObject_->world()) {
    auto& s = gameObject_->world()->coroutines();
    std::erase_if(coroutines_, [&](CoroutineHandle h) { return !s.IsRunning(h); });
  }
  coroutines_.push_back(handle);
}

void Component::StopCoroutine(CoroutineHandle handle) {
  if (gameObject_ && gameObject_->world()) gameObject_->world()->coroutines().Stop(handle);
}

void Component::StopAllCoroutines() {
  if (coroutines_.empty()) return;
  auto handles = std::move(coroutines_);
  coroutines_.clear();
  if (!gameObject_ || !gameObject_->world()) return;
  auto& s = gameObject_->world()->coroutines();
  for (auto h : handles) s.Stop(h);
}

}  // namespace engine
