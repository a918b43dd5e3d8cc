/*
 * Loads a scene in a coroutine while one static flag keeps a second load from starting.
 * LoadSceneAsync checks the request and starts LoadRoutine, which polls the engine operation once
 * a frame and asks the callback at the start and near the end who controls activation. Each way
 * out of the routine clears the flag, and OnDestroy clears it for a routine cut short.
 */
#include "framework/scene_helper.h"

#include "engine/world.h"
#include "framework/util.h"

namespace Master {

void SimpleSceneCallbackImpl::OnSceneLoadFailed(const std::string& log) {
  Util::LogError(SceneHelper::TAG, "CallbackImpl", log);
}

bool SimpleSceneCallbackImpl::OnSceneLoadStart(engine::AsyncOperation& operation) {
  // False without a handler, so LoadRoutine keeps control of the activation.
  if (!sceneLoadStart) return false;
  sceneLoadStart(operation);
  return true;
}

bool SimpleSceneCallbackImpl::OnSceneLoadEnd(engine::AsyncOperation& operation) {
  if (!sceneLoadEnd) return false;
  sceneLoadEnd(operation);
  return true;
}

SceneHelper* SceneHelper::instance() {
  if (SceneHelper* helper = s_instance.Get()) return helper;
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  engine::GameObject* host = world->CreateObject("[SceneHelper]");
  world->DontDestroyOnLoad(host);
  SceneHelper* helper = host->AddComponent<SceneHelper>();
  s_instance = helper;
  return helper;
}

void SceneHelper::OnDestroy() {
  // The routine dies with this object; a load it was running no longer holds the guard.
  isSceneLoading = false;
}

bool SceneHelper::LoadSceneAsync(std::string_view sceneName, std::string_view from,
                                 std::shared_ptr<SceneCallback> callback) {
  const std::string line = "GetItemAsset->" + std::string(from) + "->LoadScene= " + std::string(sceneName);
  // A refusal here is only logged; the callback is not called.
  if (isSceneLoading) {
    Util::LogWarning(TAG, line + " -> isSceneLoading=true,CanNotLoadNow!!!");
    return false;
  }
  Util::LogDebug(TAG, line);
  if (sceneName.empty()) {
    if (callback) callback->OnSceneLoadFailed("Can not empty SceneName!!");
    return false;
  }
  SceneHelper* helper = instance();
  if (!helper) {
    if (callback) callback->OnSceneLoadFailed("Can not AsyncScene " + std::string(sceneName));
    return false;
  }
  // True means only that the routine was started; a failed load is reported later through the
  // callback.
  helper->StartCoroutine(LoadRoutine(std::string(sceneName), std::move(callback)));
  return true;
}

engine::Task SceneHelper::LoadRoutine(std::string sceneName, std::shared_ptr<SceneCallback> callback) {
  isSceneLoading = true;
  const std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(sceneName);
  if (!op || op->failed()) {
    if (callback) callback->OnSceneLoadFailed("Can not AsyncScene " + sceneName);
    isSceneLoading = false;
    co_return;
  }
  // Activation is held back unless the callback answers true, in which case the flag stays as the
  // callback left it.
  if (!callback || !callback->OnSceneLoadStart(*op)) op->allowSceneActivation = false;
  while (true) {
    if (op->failed()) {
      if (callback) callback->OnSceneLoadFailed("Can not AsyncScene " + sceneName);
      isSceneLoading = false;
      co_return;
    }
    // At exactly 0.8 the loop waits another frame. If OnSceneLoadEnd answers true, a held scene
    // stays held until the callback sets allowSceneActivation.
    if (op->progress() > 0.8f) {
      if (!callback || !callback->OnSceneLoadEnd(*op)) op->allowSceneActivation = true;
      isSceneLoading = false;
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace Master
