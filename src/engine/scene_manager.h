#pragma once
// Scenes by name. LoadScene switches at the end of the current frame (objects of the old
// scene get their destruction callbacks, persistent objects stay); LoadSceneAsync builds the
// new scene over the next frames and reports progress. A scene that fails to build is
// reported in the log and the current scene stays.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  // When false the loaded scene waits at progress 0.9 until it is set again.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager {
 public:
  // Deferred to the end of the frame. Returns false when no such scene exists.
  static bool LoadScene(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // Immediate switch outside the frame loop (the driver, tests). Throws ContentError.
  static void LoadSceneNow(World& world, std::string_view name);
  static const std::string& GetActiveSceneName();
  static bool SceneExists(std::string_view name);

  // Called after each switch with the new scene's name.
  static void AddSceneLoaded(std::function<void(const std::string&)> callback);
  static void Reset();

  // A scene the player will come to later (the battle, from the loading screen): a window
  // takes the request at its next frame and readies that scene's drawing on worker threads
  // while the current scene goes on (RenderBackend::PrepareAhead). Headless runs leave it.
  static void RequestPrepareAhead(std::string_view name);
  // The scene asked for and not yet taken ("" when none); taking it clears it.
  static std::string TakePrepareAheadRequest();
};

}  // namespace engine
