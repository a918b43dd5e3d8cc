#include "app/game_app.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/driver.h"
#include "app/sandbox.h"
#include "engine/content.h"
#include "engine/engine_components.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"

#ifndef BW_CONTENT_DIR
#define BW_CONTENT_DIR ""
#endif

namespace app {
namespace fs = std::filesystem;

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
  RegisterSandboxComponents();
}

bool GameApp::Setup(std::string& error) {
  engine::Content::SetRoot(FindContentRoot());
  if (!options_.dataDir.empty()) engine::SetUserDataDirOverride(options_.dataDir);
  const fs::path data = engine::UserDataDir();
  if (!engine::Debug::OpenFile((data / "bramblewatch.log").string()))
    engine::Debug::LogWarning("the log file could not be opened in " + data.string());
  // A bad store is reported and kept aside by the store itself; the game goes on with a
  // fresh one, or in memory when the folder cannot be written at all.
  const engine::PrefsOpenResult prefs = engine::PlayerPrefs::Open(data / engine::PrefsStore::kDefaultFileName);
  if (!prefs.Ok()) engine::Debug::LogError("playing without saving: " + prefs.error);
  engine::Random::Seed(options_.seed.value_or(engine::RandomGenerator::kDefaultSeed));
  RegisterComponents();
  engine::Time::Reset();
  world_ = std::make_unique<engine::World>();
  (void)error;
  return true;
}

void GameApp::Shutdown() {
  if (shutDown_ || !world_) return;
  shutDown_ = true;
  world_->SendApplicationQuit();
  engine::PlayerPrefs::Save();
  world_.reset();
  engine::PlayerPrefs::Close();
  engine::Debug::CloseFile();
}

void GameApp::Frame(float dt) { world_->Tick(dt); }

std::string GameApp::Screenshot(const std::string& path) {
  (void)path;
  return "screenshots are not available yet";
}

int GameApp::RunDriver() {
  Driver::Hooks hooks;
  hooks.frame = [this](float dt) { Frame(dt); };
  hooks.screenshot = [this](const std::string& path) { return Screenshot(path); };
  hooks.shutdown = [this] { Shutdown(); };
  Driver driver(*world_, hooks);
  driver.Run(std::cin, std::cout);
  return 0;
}

int GameApp::RunWindow() {
  std::cerr << "Bramblewatch could not open its window here. To run without a display, use --drive "
               "(the JSON driver on standard input) or --autoplay LEVEL.\n";
  return 2;
}

int GameApp::Run() {
  if (options_.help) {
    std::cout << UsageText();
    return 0;
  }
  std::string error;
  if (!Setup(error)) {
    std::cerr << "bramblewatch: " << error << "\n";
    return 1;
  }
  if (options_.drive) return RunDriver();
  return RunWindow();
}

}  // namespace app
