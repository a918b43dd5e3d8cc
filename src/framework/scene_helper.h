#pragma once
// SceneHelper: asynchronous scene loads, one at a time, run as a routine on the persistent
// "[SceneHelper]" object (made on first use of `instance`). A SceneCallback may take over the
// moment the new scene is shown. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/scene_manager.h"

namespace Master {

class SceneCallback {
 public:
  virtual ~SceneCallback() = default;
  virtual void OnSceneLoadFailed(const std::string& log) = 0;
  // True: the callback lets the scene activate as soon as it is ready.
  virtual bool OnSceneLoadStart(engine::AsyncOperation& operation) = 0;
  // True: the callback owns the activation from here on.
  virtual bool OnSceneLoadEnd(engine::AsyncOperation& operation) = 0;
};

class SimpleSceneCallbackImpl : public SceneCallback {
 public:
  std::function<void(engine::AsyncOperation&)> sceneLoadStart;
  std::function<void(engine::AsyncOperation&)> sceneLoadEnd;

  void OnSceneLoadFailed(const std::string& log) override;
  bool OnSceneLoadStart(engine::AsyncOperation& operation) override;
  bool OnSceneLoadEnd(engine::AsyncOperation& operation) override;
};

class SceneHelper : public engine::Component {
  BW_COMPONENT(SceneHelper, ::engine::Component)
 public:
  static constexpr const char* TAG = "SceneHelper";
  static inline bool isSceneLoading = false;

  template <class B>
  static void Describe(B& b) {
    b.Property("isSceneLoading", [](const SceneHelper&) { return isSceneLoading; });
  }

  // The helper of the current world; nullptr when there is no world.
  static SceneHelper* instance();
  // Starts loading sceneName (from: who asks, for the log). False when a load is running
  // or the name is empty (the callback hears why).
  static bool LoadSceneAsync(std::string_view sceneName, std::string_view from,
                             std::shared_ptr<SceneCallback> callback = nullptr);

  void OnDestroy() override;

 private:
  static engine::Task LoadRoutine(std::string sceneName, std::shared_ptr<SceneCallback> callback);
  static inline engine::Handle<SceneHelper> s_instance;
};

}  // namespace Master
