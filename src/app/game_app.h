#pragma once
// The game process: sets up content, the preference store, the log and the world, then runs
// one of its modes (the window, the driver, the autoplay bot).
#include <memory>
#include <string>

#include "app/options.h"

namespace engine {
class World;
class RenderBackend;
class DrawList;
class SdlWindowBackend;
}

namespace app {

class AutoplayBot;

class GameApp {
 public:
  explicit GameApp(Options options);
  ~GameApp();

  // Runs the chosen mode; the process exit status.
  int Run();

  // The scene the game opens with: the loading screen once it exists, else the Sandbox.
  static std::string FirstScene();
  // Registers the component types of every module.
  static void RegisterComponents();
  // Finds the content folder: $BRAMBLEWATCH_CONTENT, the source tree's, or next to the binary.
  static std::string FindContentRoot();

 private:
  bool Setup(std::string& error);
  void Shutdown();
  int RunDriver();
  int RunWindow();
  void Frame(float dt);
  std::string Screenshot(const std::string& path);

  void Render();
  int RunAutoplay();
  std::string SetAutoplay(bool on, bool idle);
  bool PumpWindowEvents();

  Options options_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::RenderBackend> backend_;
  engine::SdlWindowBackend* window_ = nullptr;  // backend_ when it is a window
  std::unique_ptr<engine::DrawList> drawList_;
  bool showColliders_ = false;
  std::unique_ptr<AutoplayBot> bot_;
  int32_t debugHook_ = -1;
  bool shutDown_ = false;
};

}  // namespace app
