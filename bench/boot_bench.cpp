// The boot in-process: what loading the first scene costs with its boot object, and each step of
// SPlayer.CheckInit, timed from the player's step reports. Every run starts from a fresh process
// state (players, queue, SDK layer reset; a new world; an empty in-memory store).
//
// Usage: boot_bench [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/content.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/s_data_manager.h"
#include "framework/s_date_manager.h"
#include "framework/s_player.h"
#include "sdk/bridge/fixed_android_proxy.h"
#include "sdk/bridge/mgr.h"
#include "sdk/bridge/sdk_settings.h"
#include "sdk/loom.h"
#include "sdk/sdk_ab.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Reset() {
  Master::SPlayer::ResetForTests();
  Master::SDataManager::ResetForTests();
  Master::SDateManager::ResetForTests();
  sdk::Loom::ResetForTests();
  sdk::bridge::Mgr::ResetForTests();
  sdk::bridge::FixedAndroidProxy::ResetStaticsForTests();
  sdk::bridge::SdkSettings::ReloadForTests();
  sdk::SdkAb::ResetForTests();
  engine::PlayerPrefs::DeleteAll();
  engine::Time::Reset();
  engine::SceneManager::Reset();
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  engine::Debug::SetEchoToStderr(false);
  engine::Content::SetRoot(BW_CONTENT_DIR);
  app::GameApp::RegisterComponents();

  std::vector<std::string> order;
  std::map<std::string, std::vector<double>> stepMs;
  std::vector<double> loadingMs, checkInitMs, menuMs;
  for (int r = 0; r < runs; ++r) {
    Reset();
    // A fresh parse each run, as a new process reads its content.
    engine::Content::ClearCache();
    auto world = std::make_unique<engine::World>();
    std::string last;
    Clock::time_point lastAt, first;
    Master::SPlayer::onBootStep = [&](std::string_view step) {
      const auto now = Clock::now();
      if (!last.empty())
        stepMs[last].push_back(std::chrono::duration<double, std::milli>(now - lastAt).count());
      else
        first = now;
      if (r == 0) order.emplace_back(step);
      last = std::string(step);
      lastAt = now;
    };
    const auto t0 = Clock::now();
    engine::SceneManager::LoadSceneNow(*world, "Loading");
    const auto t1 = Clock::now();
    // The last step ends where CheckInit returns: the boot object's Awake goes on with one call.
    stepMs[last].push_back(0);
    checkInitMs.push_back(std::chrono::duration<double, std::milli>(lastAt - first).count());
    loadingMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    Master::SPlayer::onBootStep = nullptr;
    const auto m0 = Clock::now();
    engine::SceneManager::LoadSceneNow(*world, "Menu");
    world->Tick(1.0f / 60);
    menuMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - m0).count());
    world.reset();
  }
  std::printf("boot: %d runs in one process, fresh state each, content parsed afresh\n", runs);
  std::printf("  LoadSceneNow(\"Loading\") with the boot  median %8.3f ms\n", Median(loadingMs));
  std::printf("  of which CheckInit (first to last step)  median %8.3f ms\n", Median(checkInitMs));
  std::printf("  then \"Menu\" loaded and one frame ticked  median %8.3f ms (headless, not drawn)\n",
              Median(menuMs));
  std::printf("  step (time until the next step)           median ms\n");
  for (const std::string& s : order) std::printf("    %-28s %10.3f\n", s.c_str(), Median(stepMs[s]));
  return 0;
}
