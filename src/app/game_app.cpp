#include "app/game_app.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/autoplay_bot.h"
#include "app/driver.h"
#include "app/sandbox.h"
#include "app/stop_signal.h"
#include "battle/battle_components.h"
#include "battle/game_manager.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/content.h"
#include "engine/draw_list.h"
#include "engine/engine_components.h"
#include "engine/http.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/physics_system.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/scene_manager.h"
#include "app/ui_gallery.h"
#include "ui/ui_stage.h"
#include "engine/sdl/null_backend.h"
#include "engine/sdl/sdl_audio_backend.h"
#include "engine/sounds_dir.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/sdl/sdl_keyboard.h"
#include "engine/sdl/sdl_window_backend.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/framework_components.h"
#include "framework/framework_seams.h"
#include "framework/player_components.h"
#include "framework/s_vibration_manager.h"
#include "framework/sdl/sdl_vibration_device.h"
#include "screens/exit_dialog.h"
#include "screens/screen_orientation_controller.h"
#include "engine/web_view_host.h"
#include "payment/currency/currency.h"
#include "payment/payment_dialogs.h"
#include "payment/web_view_carrier.h"
#include "app/web_view_plugin.h"
#include "account/account_setup.h"
#include "account/dialogs/dialog_mask.h"
#include "account/dialogs/login_net_manager_client.h"
#include "account/login_net_manager.h"
#include "account/net/net_settings.h"
#include "payment/web_pay_setup.h"
#include "screens/home_manager.h"
#include "screens/shop.h"
#include "screens/level_manager.h"
#include "screens/menu_components.h"
#include "screens/pause.h"
#include "screens/screen_components.h"

#ifndef BW_CONTENT_DIR
#define BW_CONTENT_DIR ""
#endif
#ifndef BW_SOUNDS_DIR
#define BW_SOUNDS_DIR ""
#endif

namespace app {
namespace fs = std::filesystem;

std::string_view EscapeAction(std::string_view scene, battle::BattlePhase phase, bool timeRunning,
                              bool pauseShowing, bool exitShowing, bool panelShowing) {
  if (scene == "Game") {
    if (pauseShowing) return "continue";
    // Only a battle under way pauses: not the loadout, not a result dialog (they stop time).
    const bool underWay =
        phase == battle::BattlePhase::Opening || phase == battle::BattlePhase::Waves;
    return underWay && timeRunning ? "pause" : "";
  }
  if (scene == "Menu") {
    if (exitShowing) return "cancel_exit";
    // The shop, the settings and the gift popup close through their own buttons.
    return panelShowing ? "" : "exit_dialog";
  }
  if (scene == "Level") return "menu";
  if (scene == "Sandbox") return "quit";
  return "";
}

namespace {

bool Showing(engine::GameObject* panel) {
  if (!panel || !panel->activeInHierarchy()) return false;
  auto* animator = panel->GetComponent<engine::Animator>();
  return animator && animator->GetBool("show");
}

// Acts on Esc in the window; false when the window should close.
bool HandleEscape() {
  const std::string scene = engine::SceneManager::GetActiveSceneName();
  battle::GameManager* battle = battle::GameManager::instance.Get();
  screens::HomeManager* home = screens::HomeManager::instance.Get();
  const bool pauseShowing = battle && Showing(battle->GamePause.Get());
  const bool exitShowing = home && Showing(home->Quit.Get());
  const bool panelShowing = home && (Showing(home->Shop.Get()) || Showing(home->Setting.Get()) ||
                                     Showing(home->OKGiftBox.Get()));
  const std::string_view action =
      EscapeAction(scene, battle ? battle->Phase() : battle::BattlePhase::Loadout,
                   engine::Time::timeScale() > 0, pauseShowing, exitShowing, panelShowing);
  if (action == "quit") return false;
  if (action == "pause" && battle) battle->PauseClick();
  if (action == "continue" && battle)
    if (auto* pause =
            battle->GamePause ? battle->GamePause->GetComponent<screens::Pause>() : nullptr)
      pause->ContinueClick();
  if (action == "exit_dialog" && home) home->ExitClick();
  if (action == "cancel_exit" && home)
    if (auto* dialog = home->Quit ? home->Quit->GetComponent<screens::ExitDialog>() : nullptr)
      dialog->CancelClick();
  if (action == "menu")
    if (screens::LevelManager* levels = screens::LevelManager::instance.Get()) levels->BackMenu();
  return true;
}

}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() { Shutdown(); }

std::string GameApp::FindContentRoot() {
  if (const char* env = std::getenv("BRAMBLEWATCH_CONTENT"); env && *env) return env;
  std::error_code ec;
  if (fs::is_directory(BW_CONTENT_DIR, ec)) return BW_CONTENT_DIR;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& p : {exe.parent_path() / "content", exe.parent_path() / "../share/bramblewatch/content"})
      if (fs::is_directory(p, ec)) return p.string();
  }
  return "content";
}

std::string GameApp::FirstScene() {
  for (const char* name : {"Loading", "Menu"})
    if (engine::SceneManager::SceneExists(name)) return name;
  return "Sandbox";
}

void GameApp::RegisterComponents() {
  engine::RegisterEngineComponents();
  battle::RegisterBattleComponents();
  screens::RegisterScreenComponents();
  screens::RegisterMenuComponents();
  RegisterSandboxComponents();
  ui::RegisterUiComponents();
  RegisterGalleryComponents();
  Master::RegisterFrameworkComponents();
  Master::RegisterPlayerComponents();
  UserLogin::RegisterAccountDialogComponents();
  payment::RegisterPaymentDialogComponents();
}

bool GameApp::Setup(std::string& error) {
  engine::Content::SetRoot(FindContentRoot());
  if (!engine::Content::Exists("scenes", "Sandbox")) {
    error = "no game content found at " + engine::Content::Root().string() +
            " (set BRAMBLEWATCH_CONTENT to the content folder)";
    return false;
  }
  if (!options_.dataDir.empty()) engine::SetUserDataDirOverride(options_.dataDir);
  const fs::path data = engine::UserDataDir();
  if (!engine::Debug::OpenFile((data / "bramblewatch.log").string()))
    engine::Debug::LogWarning("the log file could not be opened in " + data.string());
  // A bad store is reported and kept aside by the store itself; the game goes on with a
  // fresh one, or in memory when the folder cannot be written at all.
  // A bot run plays on a scratch store unless it is given a folder, so it never spends the
  // player's own gold and items.
  if (!options_.autoplayLevel || !options_.dataDir.empty()) {
    const engine::PrefsOpenResult prefs = engine::PlayerPrefs::Open(data / engine::PrefsStore::kDefaultFileName);
    if (!prefs.Ok()) engine::Debug::LogError("playing without saving: " + prefs.error);
  }
  engine::Random::Seed(options_.seed.value_or(engine::RandomGenerator::kDefaultSeed));
  RegisterComponents();
  // The player's boot steps that belong to the framework (tween capacity and stepping, UI
  // packages, the kit's settings, audio and vibration on the host) before the boot scene.
  Master::InstallFrameworkSeams();
  // The web pay manager on the player's host, and the item shop as its grant of gold.
  payment::InstallWebPayHooks();
  screens::Shop::InstallPayGrant();
  // Number tweens in currency mode show money in the player's currency.
  currency::Currency::InstallFrameworkHooks();
  engine::ConnectRenderToInput();
  // Sound plays through SDL2_mixer (into SDL's dummy driver when headless); without a device
  // the recording null backend stays and the game plays silently.
  engine::SetSoundsDir(engine::LocateSoundsDir(BW_SOUNDS_DIR));
  std::string audioError;
  if (auto audio = engine::SdlAudioBackend::Create({}, audioError))
    engine::Audio::SetBackend(std::move(audio));
  else
    engine::Debug::LogWarning("no sound: " + audioError);
  engine::Time::Reset();
  InstallAccount(!options_.drive && !options_.autoplayLevel);
  world_ = std::make_unique<engine::World>();
  drawList_ = std::make_unique<engine::DrawList>();
  engine::SceneManager::AddSceneLoaded([loaded = sceneLoaded_](const std::string&) { *loaded = true; });
  // Collider outlines for the debug overlay (F3 in the window).
  debugHook_ = engine::AddDebugDrawHook([](engine::World& w, engine::DrawList& list) {
    for (engine::Collider2D* c : w.physics().Colliders()) {
      const engine::ShapeGeometry g = c->WorldGeometry();
      const engine::Color color = c->isTrigger ? engine::Color{1, 0.8f, 0.2f, 0.9f} : engine::Color{0.3f, 1, 0.4f, 0.9f};
      if (g.kind == engine::ShapeKind::Circle)
        list.AddDebugShape(engine::DebugShape::Circle(g.center, g.radius, color));
      else
        list.AddDebugShape(engine::DebugShape::Box(g.center, g.halfExtents, color));
    }
  });
  return true;
}

void GameApp::Shutdown() {
  if (shutDown_ || !world_) return;
  shutDown_ = true;
  world_->SendApplicationQuit();
  engine::PlayerPrefs::Save();
  UserLogin::LoginNetManager::ResetInstance();
  accountService_.Stop();
  world_.reset();
  engine::WebViewHost::Reset();
  engine::Http::Reset();
  engine::Audio::SetBackend(nullptr);
  Master::SVibrationManager::SetDevice(nullptr);
  keyboard_.reset();
  backend_.reset();
  window_ = nullptr;
  if (debugHook_ >= 0) engine::RemoveDebugDrawHook(debugHook_);
  engine::PlayerPrefs::Close();
  engine::Debug::CloseFile();
}

void GameApp::Frame(float dt) {
  if (bot_) bot_->BeforeFrame(*world_);
  engine::Audio::Backend().Update();
  world_->Tick(dt);
  PrepareLoadedScene();
  if (backend_) Render();
}

void GameApp::PrepareLoadedScene() {
  if (!backend_ || !*sceneLoaded_) return;
  // Part of the load: the new scene's first frame then draws from ready copies.
  *sceneLoaded_ = false;
  engine::BuildDrawList(*world_, *drawList_, {.debugShapes = showColliders_});
  backend_->Prepare(*drawList_, engine::Camera::main());
}

void GameApp::Render() {
  engine::BuildDrawList(*world_, *drawList_, {.debugShapes = showColliders_});
  backend_->BeginFrame();
  backend_->Draw(*drawList_, engine::Camera::main());
  backend_->Present();
}

std::string GameApp::Screenshot(const std::string& path) {
  if (!backend_) return "no renderer is running";
  // The last frame may predate a scene load or a set; draw what is there now.
  PrepareLoadedScene();
  Render();
  std::string error;
  return backend_->Screenshot(path, error) ? "" : error;
}

void GameApp::InstallWindowWebViews() {
  if (!window_) return;
  engine::SdlWindowBackend* window = window_;
  // The design screen as the window shows it (letterboxed when the shapes differ), in window
  // points: where a page's frame is measured from.
  engine::WebViewHost::SetScreenArea([window] {
    const engine::Vec2 topLeft = window->ScreenToWindow({0, engine::Screen::height()});
    const engine::Vec2 bottomRight = window->ScreenToWindow({engine::Screen::width(), 0});
    return engine::WebViewFrame{static_cast<int32_t>(std::lround(topLeft.x)), static_cast<int32_t>(std::lround(topLeft.y)),
                                static_cast<int32_t>(std::lround(bottomRight.x - topLeft.x)),
                                static_cast<int32_t>(std::lround(bottomRight.y - topLeft.y))};
  });
#ifdef BW_HAVE_WEBKIT
  const uint32_t windowId = window->WindowId();
  engine::WebViewHost::SetFactory([windowId]() -> std::unique_ptr<engine::WebView> {
    std::string error;
    auto view = CreatePluginWebView(SDL_GetWindowFromID(windowId), WebViewPluginPaths(), error);
    if (!view) engine::Debug::LogWarning("no web view over the window: " + error);
    return view;
  });
#endif
}

void GameApp::OpenVibrationDevice() {
  // Only a window build touches the haptic and controller devices; headless runs keep the
  // manager's logged no-op.
  Master::SVibrationManager::SetDevice(Master::OpenSdlVibrationDevice());
}

namespace {

// The arguments the game was started with, for starting it again the same way.
std::vector<std::string> OwnArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  std::string arg;
  while (std::getline(in, arg, '\0')) args.push_back(arg);
  return args;
}

}  // namespace

// The account client's hooks; a windowed run can also restart itself for another account:
// it saves the preferences, stops its service and replaces itself with a fresh start of the
// same executable and arguments. Headless and driver runs only report the restart.
void GameApp::InstallAccount(bool canRestart) {
  UserLogin::InstallAccountHooks();
  UserLogin::InstallAccountDialogs();
  payment::InstallPaymentDialogs();
  // The payment page turns the game's frame with the screens' orientation switch.
  payment::PayScreen::switchOrientation = [](payment::PayOrientation o) {
    if (auto* c = screens::ScreenOrientationController::Instance())
      c->SwitchOrientation(o == payment::PayOrientation::Portrait ? screens::ScreenOrientation::Portrait
                                                                  : screens::ScreenOrientation::LandscapeLeft,
                           nullptr);
  };
  engine::WebViewHost::Reset();
  battle::GameManager::quietLogin = [] { UserLogin::LoginNetManager::Instance().QuiteLoginLastUser(); };
  UserLogin::LoginUtil::restartHandler = nullptr;
  if (!canRestart) return;
  UserLogin::LoginUtil::restartHandler = [this, args = OwnArguments()] {
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    accountService_.Stop();
    engine::Debug::CloseFile();
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    std::cerr << "bramblewatch: the restart failed; start the game again\n";
    std::_Exit(1);
  };
}

// The bundled service is started only for the default local address; any other address
// is the studio's own service, reached as configured.
void GameApp::StartAccountService() {
  const std::string configured = UserLogin::LoginNetManager::URL();
  if (!EmbeddedService::IsDefaultAddress(configured)) {
    // The studio's service: its shared key set, when given, from the data directory.
    const char* env = std::getenv("BRAMBLEWATCH_NET_KEYS");
    const fs::path keys = env && *env ? fs::path(env) : engine::UserDataDir() / "net_keys.json";
    std::error_code ec;
    if (!fs::exists(keys, ec)) return;
    std::string keyError;
    if (const auto settings = Net::NetSettings::Load(keys, &keyError))
      Net::NetSettings::SetCurrent(*settings);
    else
      engine::Debug::LogWarning("the account key set " + keys.string() + " does not read: " + keyError);
    return;
  }
  std::string error;
  if (!accountService_.Start(engine::UserDataDir(), error))
    engine::Debug::LogWarning("accounts are off: " + error);
}

int GameApp::RunDriver() {
  if (const char* env = std::getenv("BRAMBLEWATCH_EMBEDDED_SERVICE"); env && std::string(env) == "1")
    StartAccountService();
  if (options_.window) {
    std::string error;
    engine::WindowOptions wo;
    wo.fullscreen = options_.fullscreen;
    auto window = engine::SdlWindowBackend::Create(wo, error);
    if (!window) {
      std::cerr << "bramblewatch: the window could not be opened (" << error << "); run --drive without --window\n";
      return 2;
    }
    window_ = window.get();
    backend_ = std::move(window);
    OpenVibrationDevice();
    InstallWindowWebViews();
  } else {
    backend_ = std::make_unique<engine::NullBackend>();
  }
  // The driver starts on an empty world unless a scene is named, so a script can open the
  // game where a player would (--scene Loading) without a load request of its own.
  if (!options_.scene.empty()) {
    if (!engine::SceneManager::SceneExists(options_.scene)) {
      std::cerr << "bramblewatch: there is no scene named " << options_.scene << "\n";
      return 1;
    }
    try {
      engine::SceneManager::LoadSceneNow(*world_, options_.scene);
    } catch (const engine::ContentError& e) {
      std::cerr << "bramblewatch: the scene " << options_.scene << " could not be loaded: " << e.what() << "\n";
      return 1;
    }
  }
  Driver::Hooks hooks;
  hooks.frame = [this](float dt) {
    if (window_) PumpWindowEvents();
    Frame(dt);
  };
  hooks.screenshot = [this](const std::string& path) { return Screenshot(path); };
  hooks.autoplay = [this](bool on, bool idle) { return SetAutoplay(on, idle); };
  hooks.shutdown = [this] { Shutdown(); };
  hooks.stopRequested = [] { return StopSignal() != 0; };
  Driver driver(*world_, hooks);
  driver.Run(std::cin, std::cout);
  return 0;
}

bool GameApp::PumpWindowEvents() {
  SDL_Event e;
  bool keepGoing = true;
  if (!keyboard_) keyboard_ = std::make_unique<engine::SdlKeyboard>();
  while (SDL_PollEvent(&e)) {
    keyboard_->HandleEvent(e);
    switch (e.type) {
      case SDL_QUIT:
        keepGoing = false;
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11) window_->ToggleFullscreen();
        if (e.key.keysym.sym == SDLK_F3) showColliders_ = !showColliders_;
        if (e.key.keysym.sym == SDLK_ESCAPE && e.key.repeat == 0 && !HandleEscape()) keepGoing = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
          engine::Input::PointerDown(*world_, window_->WindowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          engine::Input::PointerUp(*world_, window_->WindowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        engine::Input::Wheel(window_->WindowToScreen({static_cast<float>(mx), static_cast<float>(my)}),
                             {flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
        break;
      }
      case SDL_MOUSEMOTION:
        engine::Input::PointerMove(*world_, window_->WindowToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world_->SendApplicationFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world_->SendApplicationFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) world_->SendApplicationPause(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) world_->SendApplicationPause(false);
        break;
      default:
        break;
    }
  }
  keyboard_->Sync([this](engine::Vec2 p) { return window_->ScreenToWindow(p); });
  return keepGoing;
}

namespace {

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

int NoWindow(const std::string& why) {
  std::cerr << "Bramblewatch needs a display to open its window: " << why
            << ".\nTo run without one, use --autoplay LEVEL (the autoplay bot plays a level and"
               " prints the result) or --drive (the JSON automation driver on standard input).\n";
  return 2;
}

}  // namespace

int GameApp::RunWindow() {
  StartAccountService();
  std::string error;
  engine::WindowOptions wo;
  wo.fullscreen = options_.fullscreen;
  std::unique_ptr<engine::SdlWindowBackend> window = engine::SdlWindowBackend::Create(wo, error);
  if (!window) return NoWindow(error);
  window_ = window.get();
  backend_ = std::move(window);
  OpenVibrationDevice();
  InstallWindowWebViews();

  const std::string first = options_.scene.empty() ? FirstScene() : options_.scene;
  try {
    engine::SceneManager::LoadSceneNow(*world_, first);
  } catch (const engine::ContentError& e) {
    std::cerr << "bramblewatch: the scene " << first << " could not be loaded: " << e.what() << "\n";
    return 1;
  }

  // Fixed 60 Hz simulation steps, drawn once per loop; a slow frame runs at most a few
  // catch-up steps so the game slows down rather than spiralling.
  using Clock = std::chrono::steady_clock;
  constexpr double kStep = 1.0 / 60.0;
  auto last = Clock::now();
  double lag = 0;
  while (!engine::Application::quitRequested && !StopSignal()) {
    if (!PumpWindowEvents()) break;
    const auto now = Clock::now();
    lag = std::min(lag + std::chrono::duration<double>(now - last).count(), 4 * kStep);
    last = now;
    bool stepped = false;
    while (lag >= kStep) {
      engine::Audio::Backend().Update();
      world_->Tick(static_cast<float>(kStep));
      lag -= kStep;
      stepped = true;
    }
    if (stepped) Render();
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

std::string GameApp::SetAutoplay(bool on, bool idle) {
  if (!on) {
    bot_.reset();
    return "";
  }
  if (!battle::GameManager::instance) return "there is no battle for the autoplay bot to play (load \"Game\" first)";
  bot_ = std::make_unique<AutoplayBot>(idle);
  return "";
}

int GameApp::RunAutoplay() {
  const int32_t level = *options_.autoplayLevel;
  const auto start = std::chrono::steady_clock::now();
  // The bot's battle starts the way a player's does: the first scene boots the framework.
  try {
    engine::SceneManager::LoadSceneNow(*world_, FirstScene());
  } catch (const engine::ContentError& e) {
    std::cerr << "bramblewatch: the scene " << FirstScene() << " could not be loaded: " << e.what() << "\n";
    return 1;
  }
  const AutoplayOutcome outcome = PlayLevel(
      *world_, level, options_.idle,
      [this] {
        engine::Audio::Backend().Update();
        world_->Tick(1.0f / 60);
      },
      [] { return StopSignal() != 0; });
  if (outcome.result == "interrupted") return 128 + StopSignal();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (outcome.result != "victory" && outcome.result != "defeat" && outcome.result != "timeout") {
    std::cerr << "bramblewatch: " << outcome.result << "\n";
    return 2;
  }
  nlohmann::json line = {{"level", level},
                         {"result", outcome.result},
                         {"simulated_seconds", std::round(outcome.simulatedSeconds * 100) / 100},
                         {"wall_seconds", std::round(wall * 1000) / 1000}};
  std::cout << line.dump() << std::endl;
  return outcome.result == "timeout" ? 3 : 0;
}

int GameApp::Run() {
  if (options_.help) {
    std::cout << UsageText();
    return 0;
  }
  // Our own handlers, before SDL starts: SDL's would only queue a quit event that no
  // headless loop reads, and the signal would be lost.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  InstallStopSignals();
  const int status = RunMode();
  if (StopSignal()) {
    std::cerr << "bramblewatch: ending on signal " << StopSignal() << "\n";
    Shutdown();
    ReRaiseStopSignal();
  }
  return status;
}

int GameApp::RunMode() {
  // Headless runs never touch the window system or the sound device.
  if ((options_.drive && !options_.window) || options_.autoplayLevel) engine::ConfigureHeadless();
  // Without a display there is no game to play: say so before the sound device is tried.
  if (!options_.drive && !options_.autoplayLevel && !HasDisplay())
    return NoWindow("no display (DISPLAY and WAYLAND_DISPLAY are unset)");
  std::string error;
  if (!Setup(error)) {
    std::cerr << "bramblewatch: " << error << "\n";
    return 1;
  }
  if (options_.autoplayLevel) return RunAutoplay();
  if (options_.drive) return RunDriver();
  return RunWindow();
}

}  // namespace app
