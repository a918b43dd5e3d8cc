// Drawing in the game window: what a frame of a full battle costs to draw, and how long the
// game takes from process start to its first drawn frame of the menu. Meant to run under
// Xvfb with SDL's software renderer (see render_bench.sh).
//
// Modes:
// - frame (default): the battle of a five-lane level in a 1280 x 720 window with the game's
//   window options, brought to its waves by the idle bot; then every one of the 45 cells holds
//   a shooter and monsters are kept at a few hundred, set up the way battle_bench's stress
//   scenario does (cards dropped on cells, the spawn chain's SetData and SetWalk). Each frame
//   runs the world's tick, then the timed render: BuildDrawList, BeginFrame, Draw, Present,
//   exactly as the game renders. Every run is a forked child that opens its own window.
// - --play-level N: the autoplay bot plays level N from its loadout to the result in the
//   window, every frame ticked and rendered as the game does; the render of every frame is
//   timed (what a player's battle costs, where the stress battle is the worst case).
// - --first-frame GAME: starts the game executable (`GAME --drive --window`) and times, from
//   just before the fork, the driver's answers to: `scene` (set-up done, window open), `load`
//   of "Menu", and the first `step` (the menu's first frame ticked, drawn and presented);
//   then one more `step` for a steady frame. With --start-scene NAME the game is started with
//   `--scene NAME` (NAME "Loading" runs the full boot before `scene` answers).
//
// Usage: render_bench [--runs N] [--stress-level L] [--monsters M] [--warmup-frames W]
//                     [--frames F] [--supersample S] [--dump-frames DIR]
//   --dump-frames DIR: writes the window's pixels after every 60th measured frame (and the
//   last; with --play-level every 600th frame) to DIR/frame_<n>.raw, to compare two builds'
//   pictures of the same frames.
//        render_bench --play-level N [--runs R] [--supersample S]
//        render_bench --first-frame GAME [--runs N] [--start-scene NAME]
// - --battle-start GAME: starts the game on its loading screen (`GAME --drive --window --scene
//   Loading`), steps the loading screen through, loads the battle and times its first frame
//   (what the loading screen readied ahead is logged by the game and printed).
//        render_bench --battle-start GAME [--runs N]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "app/autoplay_bot.h"
#include "app/game_app.h"
#include "battle/base_oder.h"
#include "battle/base_plant.h"
#include "battle/cell.h"
#include "battle/end_game.h"
#include "battle/game_manager.h"
#include "battle/monter_base.h"
#include "battle/seeding.h"
#include "battle/sun_shine.h"
#include "battle_stress.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/content.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/scene_manager.h"
#include "engine/sdl/null_backend.h"
#include "engine/sdl/sdl_window_backend.h"
#include "engine/time.h"
#include "engine/world.h"

#ifndef BW_CONTENT_DIR
#define BW_CONTENT_DIR ""
#endif

namespace {

using Clock = std::chrono::steady_clock;
using benchstress::FreshGame;
using benchstress::kFrame;
using benchstress::Percentile;
using benchstress::Stress;
// One tick of the main loop, as the headless frame of the battle bench.
inline void Tick(engine::World& world) {
  benchstress::Frame(world);
}

struct Options {
  int runs = 3;
  int stressLevel = 12;
  int monsters = 300;
  int warmupFrames = 20;
  int frames = 240;
  int supersample = engine::WindowOptions{}.supersample;
  std::string game;  // --first-frame
  std::string startScene;  // --start-scene
  std::string battleGame;  // --battle-start
  std::string dumpFrames;  // --dump-frames
  int playLevel = 0;  // --play-level
};

// ---- frame: the stress battle drawn in the window --------------------------------------

struct FrameResult {
  int ok = 0;
  char note[64] = {};
  char renderer[32] = {};
  double totalMedianUs = 0, totalP99Us = 0, totalMaxUs = 0;
  double buildMedianUs = 0, drawMedianUs = 0, presentMedianUs = 0;  // BeginFrame counts with Draw
  double tickMedianUs = 0;
  double aliveMean = 0, plantsMean = 0, itemsMean = 0, spritesMean = 0, trianglesMean = 0;  // per frame
};

// The window surface's pixels, as they were presented (the bench's window is the process's
// first, id 1).
void DumpWindow(const std::string& dir, int frame) {
  SDL_Window* window = SDL_GetWindowFromID(1);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) return;
  std::ofstream out(dir + "/frame_" + std::to_string(frame) + ".raw", std::ios::binary);
  for (int y = 0; y < surface->h; ++y)
    out.write(static_cast<const char*>(surface->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch),
              static_cast<std::streamsize>(surface->w) * surface->format->BytesPerPixel);
}

void PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

double Us(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

// A fresh game and its window with the bench's painting options; nullptr with the reason in
// the result's note. The result's renderer names what SDL gave the window.
template <class Result>
std::unique_ptr<engine::SdlWindowBackend> OpenWindow(const Options& o, Result& r) {
  FreshGame();
  engine::WindowOptions wo;
  wo.supersample = o.supersample;
  std::string error;
  auto window = engine::SdlWindowBackend::Create(wo, error);
  if (!window) {
    std::snprintf(r.note, sizeof r.note, "no window: %s", error.c_str());
    return nullptr;
  }
  std::snprintf(r.renderer, sizeof r.renderer, "%s", window->RendererName().c_str());
  return window;
}

FrameResult RunFrames(const Options& o) {
  FrameResult r;
  auto window = OpenWindow(o, r);
  if (!window) return r;
  engine::World world;
  std::string error;

  battle::GameManager* gm = benchstress::OpenFiveLaneBattle(world, o.stressLevel, error);
  if (!gm) {
    std::snprintf(r.note, sizeof r.note, "%s", error.c_str());
    return r;
  }
  Stress stress(world, *gm, o.monsters);
  if (!stress.Usable()) {
    std::snprintf(r.note, sizeof r.note, "stress setup failed");
    return r;
  }
  stress.FillCells();
  stress.TopUp(3.0f);

  engine::DrawList list;
  std::vector<double> total, build, draw, present, tick;
  double alive = 0, plants = 0, items = 0, sprites = 0, triangles = 0;
  for (int i = -o.warmupFrames; i < o.frames; ++i) {
    stress.FillCells();
    stress.TopUp(0.0f);
    PumpEvents();
    const auto t0 = Clock::now();
    Tick(world);
    const auto t1 = Clock::now();
    engine::BuildDrawList(world, list);
    const auto t2 = Clock::now();
    window->BeginFrame();
    window->Draw(list, engine::Camera::main());
    const auto t3 = Clock::now();
    window->Present();
    const auto t4 = Clock::now();
    if (i < 0) continue;
    if (!o.dumpFrames.empty() && ((i + 1) % 60 == 0 || i + 1 == o.frames)) DumpWindow(o.dumpFrames, i + 1);
    tick.push_back(Us(t0, t1));
    build.push_back(Us(t1, t2));
    draw.push_back(Us(t2, t3));
    present.push_back(Us(t3, t4));
    total.push_back(Us(t1, t4));
    alive += stress.Alive();
    plants += stress.PlantCount();
    items += static_cast<double>(list.worldItems().size() + list.canvasItems().size());
    sprites += static_cast<double>(list.spriteCount());
    triangles += static_cast<double>(list.TriangleCount());
  }
  r.totalMedianUs = Percentile(total, 0.5);
  r.totalP99Us = Percentile(total, 0.99);
  r.totalMaxUs = Percentile(total, 1.0);
  r.buildMedianUs = Percentile(build, 0.5);
  r.drawMedianUs = Percentile(draw, 0.5);
  r.presentMedianUs = Percentile(present, 0.5);
  r.tickMedianUs = Percentile(tick, 0.5);
  r.aliveMean = alive / o.frames;
  r.plantsMean = plants / o.frames;
  r.itemsMean = items / o.frames;
  r.spritesMean = sprites / o.frames;
  r.trianglesMean = triangles / o.frames;
  r.ok = gm->Phase() == battle::BattlePhase::Waves;
  if (!r.ok) std::snprintf(r.note, sizeof r.note, "battle ended early");
  return r;
}

// Runs `body` in a forked child (its own window and SDL state) and returns what it reported.
template <typename Result>
Result InChild(const std::function<Result()>& body) {
  bool failed = false;
  return benchstress::InChild(body, failed);
}

using benchstress::Median;

bool ReportFrames(const Options& o, const std::vector<FrameResult>& runs) {
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  std::printf(
      "frame: level %d's battle, 45 plants, %d monsters, 1280 x 720 window, supersample %d, "
      "SDL_RENDER_DRIVER=%s, %d frames after %d warm-up, %d runs\n",
      o.stressLevel, o.monsters, o.supersample, driver ? driver : "(unset)", o.frames,
      o.warmupFrames, o.runs);
  std::printf("  render = BuildDrawList + BeginFrame + Draw + Present (the tick is not counted)\n");
  std::printf("  sprites: items drawn from a cached copy; triangles: what the items stand for\n");
  std::printf(
      "  run  renderer  render_med_ms  render_p99_ms  render_max_ms  build_med_ms  draw_med_ms"
      "  present_med_ms  tick_med_ms  alive  plants  items  sprites  triangles\n");
  bool ok = true;
  for (size_t i = 0; i < runs.size(); ++i) {
    const FrameResult& r = runs[i];
    ok = ok && r.ok;
    std::printf(
        "  %3zu  %-8s  %13.2f  %13.2f  %13.2f  %12.2f  %11.2f  %14.2f  %11.2f  %5.0f  %6.1f  %5.0f "
        " %7.0f  %9.0f%s%s\n",
        i + 1, r.renderer, r.totalMedianUs / 1e3, r.totalP99Us / 1e3, r.totalMaxUs / 1e3,
        r.buildMedianUs / 1e3, r.drawMedianUs / 1e3, r.presentMedianUs / 1e3, r.tickMedianUs / 1e3,
        r.aliveMean, r.plantsMean, r.itemsMean, r.spritesMean, r.trianglesMean, r.ok ? "" : "  ",
        r.ok ? "" : r.note);
  }
  std::printf(
      "  median          %13.2f  %13.2f  %13.2f  %12.2f  %11.2f  %14.2f  %11.2f  %5.0f  %6.1f  "
      "%5.0f  %7.0f  %9.0f\n",
      Median(runs, &FrameResult::totalMedianUs) / 1e3, Median(runs, &FrameResult::totalP99Us) / 1e3,
      Median(runs, &FrameResult::totalMaxUs) / 1e3, Median(runs, &FrameResult::buildMedianUs) / 1e3,
      Median(runs, &FrameResult::drawMedianUs) / 1e3,
      Median(runs, &FrameResult::presentMedianUs) / 1e3,
      Median(runs, &FrameResult::tickMedianUs) / 1e3, Median(runs, &FrameResult::aliveMean),
      Median(runs, &FrameResult::plantsMean), Median(runs, &FrameResult::itemsMean),
      Median(runs, &FrameResult::spritesMean), Median(runs, &FrameResult::trianglesMean));
  return ok;
}

// ---- a level as played: the bot's battle, every frame drawn -----------------------------

struct PlayResult {
  int ok = 0;
  char note[64] = {};
  char renderer[32] = {};
  char result[16] = {};
  double simulatedSeconds = 0;
  int frames = 0;
  double renderMedianUs = 0, renderP99Us = 0, renderMaxUs = 0, itemsMean = 0;
  double renderFirstUs = 0;  // the battle scene's first frame
  double prepareUs = 0;      // readying the scene's drawing after its load, as the game does
};

PlayResult RunPlayed(const Options& o) {
  PlayResult r;
  auto window = OpenWindow(o, r);
  if (!window) return r;
  engine::World world;
  engine::DrawList list;
  std::vector<double> render;
  double items = 0;
  bool first = true;
  const app::AutoplayOutcome outcome = app::PlayLevel(world, o.playLevel, false, [&] {
    PumpEvents();
    Tick(world);
    if (first) {
      // The game readies a scene's drawing right after loading it (GameApp::PrepareLoadedScene).
      first = false;
      const auto p0 = Clock::now();
      engine::BuildDrawList(world, list);
      window->Prepare(list, engine::Camera::main());
      r.prepareUs = Us(p0, Clock::now());
    }
    const auto t0 = Clock::now();
    engine::BuildDrawList(world, list);
    window->BeginFrame();
    window->Draw(list, engine::Camera::main());
    window->Present();
    render.push_back(Us(t0, Clock::now()));
    if (!o.dumpFrames.empty() && render.size() % 600 == 0) DumpWindow(o.dumpFrames, static_cast<int>(render.size()));
    items += static_cast<double>(list.worldItems().size() + list.canvasItems().size());
  });
  std::snprintf(r.result, sizeof r.result, "%s", outcome.result.c_str());
  r.simulatedSeconds = outcome.simulatedSeconds;
  r.frames = static_cast<int>(render.size());
  r.renderMedianUs = Percentile(render, 0.5);
  r.renderP99Us = Percentile(render, 0.99);
  r.renderMaxUs = render.empty() ? 0 : *std::max_element(render.begin(), render.end());
  r.renderFirstUs = render.empty() ? 0 : render.front();
  r.itemsMean = render.empty() ? 0 : items / static_cast<double>(render.size());
  r.ok = outcome.result == "victory";
  if (!r.ok) std::snprintf(r.note, sizeof r.note, "the bot did not win");
  return r;
}

bool ReportPlayed(const Options& o, const std::vector<PlayResult>& runs) {
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  std::printf(
      "played: level %d by the autoplay bot, loadout to result, 1280 x 720 window, supersample %d, "
      "SDL_RENDER_DRIVER=%s, %d runs\n",
      o.playLevel, o.supersample, driver ? driver : "(unset)", o.runs);
  std::printf("  render = BuildDrawList + BeginFrame + Draw + Present of every frame\n");
  std::printf(
      "  run  renderer  result   simulated_s  frames  render_med_ms  render_p99_ms  render_max_ms"
      "  items  first_frame_ms  prepare_ms\n");
  bool ok = true;
  std::vector<double> med, p99, max, items, first, prepare;
  for (size_t i = 0; i < runs.size(); ++i) {
    const PlayResult& r = runs[i];
    ok = ok && r.ok;
    med.push_back(r.renderMedianUs);
    p99.push_back(r.renderP99Us);
    max.push_back(r.renderMaxUs);
    items.push_back(r.itemsMean);
    first.push_back(r.renderFirstUs);
    prepare.push_back(r.prepareUs);
    std::printf("  %3zu  %-8s  %-7s  %11.1f  %6d  %13.2f  %13.2f  %13.2f  %5.0f  %14.2f  %10.2f%s%s\n",
                i + 1, r.renderer, r.result, r.simulatedSeconds, r.frames, r.renderMedianUs / 1e3,
                r.renderP99Us / 1e3, r.renderMaxUs / 1e3, r.itemsMean, r.renderFirstUs / 1e3,
                r.prepareUs / 1e3, r.ok ? "" : "  ", r.note);
  }
  std::printf("  median                                          %13.2f  %13.2f  %13.2f  %5.0f  %14.2f  %10.2f\n",
              Percentile(med, 0.5) / 1e3, Percentile(p99, 0.5) / 1e3, Percentile(max, 0.5) / 1e3,
              Percentile(items, 0.5), Percentile(first, 0.5) / 1e3, Percentile(prepare, 0.5) / 1e3);
  return ok;
}

// ---- first frame: the game executable, timed from outside ------------------------------

struct StartResult {
  bool ok = false;
  std::string note;
  double readyMs = 0;   // the answer to `scene`: set-up done, window open
  double loadedMs = 0;  // the answer to `load` Menu
  double firstMs = 0;   // the answer to the first `step`: the first frame drawn and presented
  double secondMs = 0;  // the answer to the second `step`
};

// Starts the game in the window under the driver (`--drive --window`, plus `args`), sends it
// every request line at once, and hands each good answer to `onAnswer` with the moment it was
// read, until the game closes its output; then reaps it.
struct DrivenRun {
  bool sent = false;     // every request was written
  bool exitedOk = false; // the game ended with status 0
  std::string note;      // what went wrong, if anything
};

DrivenRun DriveGame(const std::string& game, const std::filesystem::path& dataDir,
                    const std::vector<std::string>& args, const std::string& requests,
                    const std::function<void(const nlohmann::json&, Clock::time_point)>& onAnswer) {
  DrivenRun run;
  int toGame[2], fromGame[2];
  if (pipe(toGame) != 0 || pipe(fromGame) != 0) {
    run.note = "no pipe";
    return run;
  }
  const std::string data = dataDir.string();
  std::vector<const char*> argv{game.c_str(), "--drive", "--window", "--data-dir", data.c_str()};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(toGame[0], STDIN_FILENO);
    dup2(fromGame[1], STDOUT_FILENO);
    close(toGame[0]);
    close(toGame[1]);
    close(fromGame[0]);
    close(fromGame[1]);
    execv(game.c_str(), const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  close(toGame[0]);
  close(fromGame[1]);
  if (pid < 0) {
    close(toGame[1]);
    close(fromGame[0]);
    run.note = "no fork";
    return run;
  }
  run.sent =
      write(toGame[1], requests.data(), requests.size()) == static_cast<ssize_t>(requests.size());
  close(toGame[1]);
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fromGame[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const auto now = Clock::now();
    pending.append(buffer, static_cast<size_t>(got));
    for (size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
      const auto answer = nlohmann::json::parse(pending.substr(0, eol), nullptr, false);
      pending.erase(0, eol + 1);
      if (answer.is_discarded() || !answer.value("ok", false)) {
        run.note = "bad answer";
        continue;
      }
      onAnswer(answer, now);
    }
  }
  close(fromGame[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitedOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

StartResult RunGame(const std::string& game, const std::filesystem::path& dataDir,
                    const std::string& startScene) {
  StartResult r;
  const std::string requests =
      "{\"id\":1,\"op\":\"scene\"}\n"
      "{\"id\":2,\"op\":\"load\",\"scene\":\"Menu\"}\n"
      "{\"id\":3,\"op\":\"step\",\"frames\":1}\n"
      "{\"id\":4,\"op\":\"step\",\"frames\":1}\n"
      "{\"id\":5,\"op\":\"quit\"}\n";
  std::vector<std::string> args;
  if (!startScene.empty()) args = {"--scene", startScene};
  int answered = 0;
  const auto start = Clock::now();
  const DrivenRun run = DriveGame(game, dataDir, args, requests,
                                  [&](const nlohmann::json& answer, Clock::time_point now) {
    const double ms = std::chrono::duration<double, std::milli>(now - start).count();
    const int id = answer.value("id", 0);
    if (id == 1) r.readyMs = ms;
    if (id == 2) r.loadedMs = ms;
    if (id == 3) r.firstMs = ms;
    if (id == 4) r.secondMs = ms;
    ++answered;
  });
  r.note = run.note;
  r.ok = run.sent && answered == 5 && r.note.empty() && run.exitedOk;
  if (!r.ok && r.note.empty()) r.note = "the game did not answer every request";
  return r;
}

// A fresh, empty data folder for run i: the first start of a new player, no saved store.
std::filesystem::path FreshDataDir(const std::string& prefix, int i) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / (prefix + std::to_string(getpid()) + "_" + std::to_string(i));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  return dir;
}

bool RunFirstFrames(const Options& o) {
  namespace fs = std::filesystem;
  std::vector<StartResult> runs;
  for (int i = 0; i < o.runs; ++i) {
    const fs::path dir = FreshDataDir("render_bench_", i);
    runs.push_back(RunGame(o.game, dir, o.startScene));
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  const std::string scene = o.startScene.empty() ? "" : " --scene " + o.startScene;
  std::printf(
      "first frame: %s --drive --window%s, SDL_RENDER_DRIVER=%s, fresh data folder, %d runs\n",
      o.game.c_str(), scene.c_str(), driver ? driver : "(unset)", o.runs);
  std::printf("  ms from just before the fork to each answer\n");
  std::printf("  run  window_ready_ms  menu_loaded_ms  first_frame_ms  second_frame_ms\n");
  bool ok = true;
  std::vector<double> ready, loaded, first, second;
  for (size_t i = 0; i < runs.size(); ++i) {
    const StartResult& r = runs[i];
    ok = ok && r.ok;
    ready.push_back(r.readyMs);
    loaded.push_back(r.loadedMs);
    first.push_back(r.firstMs);
    second.push_back(r.secondMs);
    std::printf("  %3zu  %15.1f  %14.1f  %14.1f  %15.1f%s%s\n", i + 1, r.readyMs, r.loadedMs,
                r.firstMs, r.secondMs, r.ok ? "" : "  ", r.note.c_str());
  }
  std::printf("  median  %12.1f  %14.1f  %14.1f  %15.1f\n", Percentile(ready, 0.5),
              Percentile(loaded, 0.5), Percentile(first, 0.5), Percentile(second, 0.5));
  return ok;
}

// ---- a battle's first frame after the loading screen, as the player comes to it ---------

struct BattleStartResult {
  bool ok = false;
  std::string note;
  double loadingMedianMs = 0, loadingMaxMs = 0;  // the loading screen's frames
  double loadMs = 0;     // the answer to `load` Game: the battle scene built and activated
  double firstMs = 0;    // its first frame: prepared (what is left), drawn and presented
  double secondMs = 0;
  std::string ahead;     // what the game logged of its preparation ahead
};

BattleStartResult RunBattleStart(const std::string& game, const std::filesystem::path& dataDir) {
  BattleStartResult r;
  // The loading screen runs 7.5 s and loads the menu; 480 frames see it through. Then the
  // level map for a second, and the battle loaded as the map's button does, two frames of it.
  constexpr int kLoadingFrames = 480;
  std::string requests = "{\"id\":1,\"op\":\"scene\"}\n";
  for (int i = 0; i < kLoadingFrames; ++i)
    requests += "{\"id\":" + std::to_string(100 + i) + ",\"op\":\"step\",\"frames\":1}\n";
  requests +=
      "{\"id\":2,\"op\":\"load\",\"scene\":\"Level\"}\n"
      "{\"id\":7,\"op\":\"step\",\"frames\":60}\n"
      "{\"id\":3,\"op\":\"load\",\"scene\":\"Game\"}\n"
      "{\"id\":4,\"op\":\"step\",\"frames\":1}\n"
      "{\"id\":5,\"op\":\"step\",\"frames\":1}\n"
      "{\"id\":6,\"op\":\"quit\"}\n";
  std::map<int, double> at;  // ms since the first answer, by request id
  std::optional<Clock::time_point> start;
  const DrivenRun run = DriveGame(game, dataDir, {"--scene", "Loading"}, requests,
                                  [&](const nlohmann::json& answer, Clock::time_point now) {
    if (!start) start = now;
    at[answer.value("id", 0)] = std::chrono::duration<double, std::milli>(now - *start).count();
  });
  r.note = run.note;
  std::vector<double> loading;
  for (int i = 1; i < kLoadingFrames; ++i)
    if (at.contains(100 + i) && at.contains(99 + i)) loading.push_back(at[100 + i] - at[99 + i]);
  r.loadingMedianMs = Percentile(loading, 0.5);
  r.loadingMaxMs = loading.empty() ? 0 : *std::max_element(loading.begin(), loading.end());
  r.loadMs = at[3] - at[7];
  r.firstMs = at[4] - at[3];
  r.secondMs = at[5] - at[4];
  std::ifstream log(dataDir / "bramblewatch.log");
  for (std::string line; std::getline(log, line);)
    if (line.find("made ahead") != std::string::npos || line.find("readied ahead") != std::string::npos ||
        line.find("scene prepared") != std::string::npos)
      r.ahead += (r.ahead.empty() ? "" : "; ") + line.substr(line.find_last_of(']') == std::string::npos ? 0 : line.find_last_of(']') + 1);
  r.ok = run.sent && at.size() == static_cast<size_t>(kLoadingFrames) + 7 && r.note.empty() &&
         run.exitedOk;
  if (!r.ok && r.note.empty()) r.note = "the game did not answer every request";
  return r;
}

bool RunBattleStarts(const Options& o) {
  namespace fs = std::filesystem;
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  std::printf(
      "battle start: %s --drive --window --scene Loading, 480 frames of the loading screen (to the "
      "menu), the level map for 60 frames, then load Game and two frames; SDL_RENDER_DRIVER=%s, "
      "fresh data folder, %d runs\n",
      o.battleGame.c_str(), driver ? driver : "(unset)", o.runs);
  std::printf("  ms between answers; battle_first_ms = the battle's first frame (what is left of "
              "its preparation, its draw, its present)\n");
  std::printf("  run  loading_med_ms  loading_max_ms  battle_load_ms  battle_first_ms  battle_second_ms\n");
  bool ok = true;
  std::vector<double> med, max, load, first, second;
  for (int i = 0; i < o.runs; ++i) {
    const fs::path dir = FreshDataDir("render_bench_battle_", i);
    const BattleStartResult r = RunBattleStart(o.battleGame, dir);
    std::error_code ec;
    fs::remove_all(dir, ec);
    ok = ok && r.ok;
    med.push_back(r.loadingMedianMs);
    max.push_back(r.loadingMaxMs);
    load.push_back(r.loadMs);
    first.push_back(r.firstMs);
    second.push_back(r.secondMs);
    std::printf("  %3d  %14.1f  %14.1f  %14.1f  %15.1f  %16.1f%s%s\n", i + 1, r.loadingMedianMs,
                r.loadingMaxMs, r.loadMs, r.firstMs, r.secondMs, r.ok ? "" : "  ", r.note.c_str());
    if (!r.ahead.empty()) std::printf("       ahead:%s\n", r.ahead.c_str());
  }
  std::printf("  median  %11.1f  %14.1f  %14.1f  %15.1f  %16.1f\n", Percentile(med, 0.5),
              Percentile(max, 0.5), Percentile(load, 0.5), Percentile(first, 0.5),
              Percentile(second, 0.5));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (argc % 2 == 0) {
    std::fprintf(stderr, "render_bench: option %s needs a value\n", argv[argc - 1]);
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--runs")
      o.runs = std::max(1, std::atoi(value));
    else if (flag == "--stress-level")
      o.stressLevel = std::atoi(value);
    else if (flag == "--monsters")
      o.monsters = std::max(1, std::atoi(value));
    else if (flag == "--warmup-frames")
      o.warmupFrames = std::max(0, std::atoi(value));
    else if (flag == "--dump-frames")
      o.dumpFrames = value;
    else if (flag == "--frames")
      o.frames = std::max(1, std::atoi(value));
    else if (flag == "--supersample")
      o.supersample = std::max(1, std::atoi(value));
    else if (flag == "--first-frame")
      o.game = value;
    else if (flag == "--battle-start")
      o.battleGame = value;
    else if (flag == "--start-scene")
      o.startScene = value;
    else if (flag == "--play-level")
      o.playLevel = std::max(1, std::atoi(value));
    else {
      std::fprintf(stderr, "render_bench: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (!o.game.empty()) return RunFirstFrames(o) ? 0 : 1;
  if (!o.battleGame.empty()) return RunBattleStarts(o) ? 0 : 1;
  if (o.playLevel > 0) {
    std::vector<PlayResult> played;
    for (int i = 0; i < o.runs; ++i)
      played.push_back(InChild<PlayResult>([&] { return RunPlayed(o); }));
    return ReportPlayed(o, played) ? 0 : 1;
  }
  std::vector<FrameResult> runs;
  for (int i = 0; i < o.runs; ++i)
    runs.push_back(InChild<FrameResult>([&] { return RunFrames(o); }));
  return ReportFrames(o, runs) ? 0 : 1;
}
