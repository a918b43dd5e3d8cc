#pragma once
// The game process: sets up content, the preference store, the log and the world, then runs
// one of its modes (the window, the driver, the autoplay bot).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/embedded_service.h"
#include "app/options.h"

namespace engine {
class World;
class RenderBackend;
class DrawList;
class SdlWindowBackend;
class SdlKeyboard;
}

namespace battle {
enum class BattlePhase : int32_t;
}

namespace app {

class AutoplayBot;

// What Esc does in the window, from the active scene and what it shows: "pause" (the
// battle's pause), "continue" (the pause dialog's continue), "exit_dialog" (the home
// screen's exit question), "cancel_exit" (its cancel), "menu" (back to the home screen),
// "quit" (close the window) or "" (nothing).
std::string_view EscapeAction(std::string_view scene, battle::BattlePhase phase, bool timeRunning,
                              bool pauseShowing, bool exitShowing, bool panelShowing);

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
  int RunMode();
  bool Setup(std::string& error);
  void Shutdown();
  int RunDriver();
  int RunWindow();
  void Frame(float dt);
  std::string Screenshot(const std::string& path);

  void Render();
  void OpenVibrationDevice();
  // The payment page's web view over the window (WebKitGTK when the build has it).
  void InstallWindowWebViews();
  // After a scene switch: lets the backend ready the new scene's drawing (see Prepare).
  void PrepareLoadedScene();
  int RunAutoplay();
  std::string SetAutoplay(bool on, bool idle);
  bool PumpWindowEvents();

  Options options_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::RenderBackend> backend_;
  engine::SdlWindowBackend* window_ = nullptr;  // backend_ when it is a window
  std::unique_ptr<engine::SdlKeyboard> keyboard_;  // with the window
  std::unique_ptr<engine::DrawList> drawList_;
  bool showColliders_ = false;
  // Set by the scene manager after each switch (shared: the callback may outlive the app).
  std::shared_ptr<bool> sceneLoaded_ = std::make_shared<bool>(false);
  std::unique_ptr<AutoplayBot> bot_;
  int32_t debugHook_ = -1;
  bool shutDown_ = false;
  // The bundled account service of a windowed run (see StartAccountService).
  EmbeddedService accountService_;
  void StartAccountService();
  void InstallAccount(bool canRestart);
};

}  // namespace app
