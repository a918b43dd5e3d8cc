/*
 * Switches scenes by building the new object trees first and replacing the old scene only once
 * that has worked. LoadScene and LoadSceneAsync queue their work on the current world's end of
 * frame, and all three ways of loading finish in Activate. The active name, the loaded callbacks
 * and the prepare-ahead request live in one shared state.
 */
#include "engine/scene_manager.h"

#include <utility>

#include "engine/content.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {
struct SceneState {
  std::string active;
  std::vector<std::function<void(const std::string&)>> loaded;
  std::string ahead;  // RequestPrepareAhead's scene, until a renderer takes it
};
// Created on first use, so callers do not depend on the order of static initialisation.
SceneState& TheSceneState() {
  static SceneState s;
  return s;
}

void Activate(World& world, std::string name, std::vector<std::unique_ptr<GameObject>> roots) {
  world.ClearScene();
  // Set between clearing and adopting: the old scene goes under its own name, and the new roots
  // enter under theirs.
  TheSceneState().active = std::move(name);
  for (auto& r : roots) world.Adopt(std::move(r));
  // Works on a copy, since a callback may add another or call Reset, which would upset a loop over
  // the live list.
  auto callbacks = TheSceneState().loaded;
  for (auto& cb : callbacks) cb(TheSceneState().active);
}
}  // namespace

bool SceneManager::SceneExists(std::string_view name) { return Content::Exists("scenes", name); }

void SceneManager::LoadSceneNow(World& world, std::string_view name) {
  auto roots = BuildScene(name);  // throws before anything of the current scene is touched
  Activate(world, std::string(name), std::move(roots));
}

bool SceneManager::LoadScene(std::string_view name) {
  World* world = World::Current();
  if (!world) return false;
  if (!SceneExists(name)) {
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: no such scene");
    return false;
  }
  // The name is copied because the view may be gone by the end of the frame. True means queued: a
  // later build error only reaches the log.
  world->AtEndOfFrame([world, n = std::string(name)] {
    try {
      LoadSceneNow(*world, n);
    } catch (const ContentError& e) {
      Debug::LogError(std::string("scene load failed: ") + e.what());
    }
  });
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  World* world = World::Current();
  if (!world || !SceneExists(name)) {
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: no such scene");
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  // First frame end: build the trees (the expensive part); later frame ends: activate once
  // allowed. Progress stops at 0.9 until activation, as callers expect.
  auto pending = std::make_shared<std::vector<std::unique_ptr<GameObject>>>();
  // Shared so that the step can queue itself again while activation is held back.
  auto activate = std::make_shared<std::function<void()>>();
  *activate = [world, op, pending, activate, n = std::string(name)] {
    if (!op->allowSceneActivation) {
      world->AtEndOfFrame(*activate);
      return;
    }
    // The operation is marked done after the loaded callbacks have run.
    Activate(*world, n, std::move(*pending));
    op->progress_ = 1.0f;
    op->done_ = true;
    *activate = nullptr;  // break the self-reference
  };
  // Progress moves in steps: 0.1 queued, 0.9 built, 1 active.
  op->progress_ = 0.1f;
  world->AtEndOfFrame([world, op, pending, activate, n = std::string(name)] {
    try {
      *pending = BuildScene(n);
    } catch (const ContentError& e) {
      Debug::LogError(std::string("scene load failed: ") + e.what());
      op->failed_ = true;
      op->done_ = true;
      *activate = nullptr;
      return;
    }
    op->progress_ = 0.9f;
    world->AtEndOfFrame(*activate);
  });
  return op;
}

const std::string& SceneManager::GetActiveSceneName() { return TheSceneState().active; }

void SceneManager::AddSceneLoaded(std::function<void(const std::string&)> callback) {
  TheSceneState().loaded.push_back(std::move(callback));
}

void SceneManager::Reset() {
  TheSceneState().active.clear();
  TheSceneState().loaded.clear();
  TheSceneState().ahead.clear();
}

void SceneManager::RequestPrepareAhead(std::string_view name) {
  // A newer request replaces one not yet taken.
  TheSceneState().ahead = std::string(name);
}

std::string SceneManager::TakePrepareAheadRequest() {
  return std::exchange(TheSceneState().ahead, {});
}

}  // namespace engine
