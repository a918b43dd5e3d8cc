// Whole battles simulated headless at full speed: how many simulated seconds one wall second
// buys, the cost of one 1/60 s frame when the field is full, and the peak memory.
//
// Scenarios, each run in a forked child so that every run starts clean and has its own peak
// memory (VmHWM):
// - level: the autoplay bot plays a level from the loadout to its result (app::PlayLevel,
//   as `bramblewatch --autoplay N` does).
// - stress: the battle of a five-lane level, brought to its waves by the idle bot; then every
//   one of the 45 cells holds a shooter and 300 monsters walk the lanes. Plants are placed as
//   a card drop places them and monsters are spawned as the spawn chain spawns them. Between
//   frames (outside the timed step) the bench keeps the field full: cells whose plant died
//   are planted again, and monsters are topped up to 300 at the spawn points. The lane end is
//   switched off and monsters that walk past it are removed, so the battle never ends.
//
// Usage: battle_bench [--runs N] [--level L] [--stress-level L] [--stress-seconds S]
//                     [--monsters M]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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
#include "engine/collider.h"
#include "engine/content.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/physics_system.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"

#ifndef BW_CONTENT_DIR
#define BW_CONTENT_DIR "content"
#endif

namespace {

using Clock = std::chrono::steady_clock;
using benchstress::Frame;
using benchstress::FreshGame;
using benchstress::kFrame;
using benchstress::Percentile;
using benchstress::Stress;

struct Options {
  int runs = 3;
  int level = 12;
  int stressLevel = 12;
  double stressSeconds = 60;
  double warmupSeconds = 2;
  int monsters = 300;
};

// What one run reports back to the parent (plain data, sent through a pipe).
struct RunResult {
  int ok = 0;
  char result[32] = {};
  double simSeconds = 0;
  double wallSeconds = 0;
  double loopSeconds = 0;  // stress: the whole measured loop, draw list and upkeep included
  double tickMedianUs = 0, tickP99Us = 0, tickMaxUs = 0;
  double drawMedianUs = 0, drawP99Us = 0;  // Tick followed by BuildDrawList
  double aliveMean = 0;                    // monsters alive, averaged over the frames
  double plantsMean = 0;                   // cells holding a plant, averaged over the frames
  double respawnsPerSecond = 0, replantsPerSecond = 0;
  double passedPerSecond = 0;  // of the respawns, monsters that walked past the lane end
  double pairsMean = 0;        // candidate pairs the physics world tracks, averaged over frames
  double overlapsMean = 0;     // of which overlapping
  long hwmKb = 0;
};

long VmHwmKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

RunResult RunLevel(const Options& o) {
  FreshGame();
  RunResult r;
  engine::World world;
  const auto start = Clock::now();
  const app::AutoplayOutcome outcome = app::PlayLevel(world, o.level, false, [&] { Frame(world); });
  r.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  r.simSeconds = outcome.simulatedSeconds;
  std::snprintf(r.result, sizeof r.result, "%s", outcome.result.c_str());
  r.ok = outcome.result == "victory" || outcome.result == "defeat";
  r.hwmKb = VmHwmKb();
  return r;
}

RunResult RunStress(const Options& o) {
  FreshGame();
  RunResult r;
  engine::World world;
  std::string error;
  battle::GameManager* gm = benchstress::OpenFiveLaneBattle(world, o.stressLevel, error);
  if (!gm) {
    std::snprintf(r.result, sizeof r.result, "%s", error.c_str());
    return r;
  }
  Stress stress(world, *gm, o.monsters);
  if (!stress.Usable()) {
    std::snprintf(r.result, sizeof r.result, "stress setup failed");
    return r;
  }
  stress.FillCells();
  stress.TopUp(3.0f);

  engine::DrawList list;
  auto frameWithUpkeep = [&](std::vector<double>* tick, std::vector<double>* draw, int& respawns,
                             int& replants, double& alive, double& plants, double& pairs,
                             double& overlaps) {
    replants += stress.FillCells();
    respawns += stress.TopUp(0.0f);
    alive += stress.Alive();
    plants += stress.PlantCount();
    const auto t0 = Clock::now();
    Frame(world);
    const auto t1 = Clock::now();
    engine::BuildDrawList(world, list);
    const auto t2 = Clock::now();
    pairs += static_cast<double>(world.physics().world().PairCount());
    overlaps += static_cast<double>(world.physics().world().OverlapCount());
    if (tick) tick->push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    if (draw) draw->push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
  };

  int respawns = 0, replants = 0;
  double alive = 0, plants = 0, pairs = 0, overlaps = 0;
  const int warmup = static_cast<int>(o.warmupSeconds * 60);
  for (int i = 0; i < warmup; ++i)
    frameWithUpkeep(nullptr, nullptr, respawns, replants, alive, plants, pairs, overlaps);

  const int frames = static_cast<int>(o.stressSeconds * 60);
  std::vector<double> tick, draw;
  tick.reserve(static_cast<size_t>(frames));
  draw.reserve(static_cast<size_t>(frames));
  respawns = replants = 0;
  alive = plants = pairs = overlaps = 0;
  const int passedBefore = stress.Passed();
  const double simStart = engine::Time::time();
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) frameWithUpkeep(&tick, &draw, respawns, replants, alive, plants, pairs, overlaps);
  r.loopSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  r.simSeconds = engine::Time::time() - simStart;
  // Sim seconds per wall second counts the plain step only (no draw list, no upkeep).
  double tickTotal = 0;
  for (double t : tick) tickTotal += t;
  r.wallSeconds = tickTotal / 1e6;
  r.tickMedianUs = Percentile(tick, 0.5);
  r.tickP99Us = Percentile(tick, 0.99);
  r.tickMaxUs = Percentile(tick, 1.0);
  r.drawMedianUs = Percentile(draw, 0.5);
  r.drawP99Us = Percentile(draw, 0.99);
  r.aliveMean = alive / frames;
  r.plantsMean = plants / frames;
  r.pairsMean = pairs / frames;
  r.overlapsMean = overlaps / frames;
  r.respawnsPerSecond = respawns / r.simSeconds;
  r.replantsPerSecond = replants / r.simSeconds;
  r.passedPerSecond = (stress.Passed() - passedBefore) / r.simSeconds;
  const battle::BattlePhase phase = gm->Phase();
  std::snprintf(r.result, sizeof r.result, "%s",
                phase == battle::BattlePhase::Waves ? "waves" : "ended early");
  r.ok = phase == battle::BattlePhase::Waves;
  r.hwmKb = VmHwmKb();
  return r;
}

// Runs `body` in a child process and returns what it reported.
RunResult InChild(const std::function<RunResult()>& body) {
  bool failed = false;
  RunResult r = benchstress::InChild(body, failed);
  if (failed) std::snprintf(r.result, sizeof r.result, "child failed");
  return r;
}

using benchstress::Median;

double HwmMb(const RunResult& r) {
  return static_cast<double>(r.hwmKb) / 1024.0;
}

bool Report(const Options& o, const std::vector<RunResult>& level,
            const std::vector<RunResult>& stress) {
  bool ok = true;
  std::printf("level %d, autoplay bot, %d runs\n", o.level, o.runs);
  std::printf("  run  result    sim_s    wall_s  sim_s/wall_s  VmHWM_MB\n");
  std::vector<double> ratio, hwm;
  for (size_t i = 0; i < level.size(); ++i) {
    const RunResult& r = level[i];
    ok = ok && r.ok;
    ratio.push_back(r.wallSeconds > 0 ? r.simSeconds / r.wallSeconds : 0);
    hwm.push_back(HwmMb(r));
    std::printf("  %3zu  %-8s %7.1f  %8.3f  %12.1f  %8.1f\n", i + 1, r.result, r.simSeconds,
                r.wallSeconds, ratio.back(), hwm.back());
  }
  std::printf("  median             %7.1f  %8.3f  %12.1f  %8.1f\n\n",
              Median(level, &RunResult::simSeconds), Median(level, &RunResult::wallSeconds),
              Percentile(ratio, 0.5), Percentile(hwm, 0.5));

  std::printf(
      "stress, level %d's battle, 45 plants, %d monsters, %.0f s measured after %.0f s warm-up, %d "
      "runs\n",
      o.stressLevel, o.monsters, o.stressSeconds, o.warmupSeconds, o.runs);
  std::printf(
      "  run  tick_med_us  tick_p99_us  tick_max_us  +draw_med_us  +draw_p99_us  sim_s/wall_s"
      "  alive  plants  respawn/s  passed/s  replant/s  VmHWM_MB   pairs  overlaps\n");
  ratio.clear();
  hwm.clear();
  for (size_t i = 0; i < stress.size(); ++i) {
    const RunResult& r = stress[i];
    ok = ok && r.ok;
    ratio.push_back(r.wallSeconds > 0 ? r.simSeconds / r.wallSeconds : 0);
    hwm.push_back(HwmMb(r));
    std::printf(
        "  %3zu  %11.0f  %11.0f  %11.0f  %12.0f  %12.0f  %12.1f  %5.0f  %6.1f  %9.1f  %8.1f  %9.2f "
        " %8.1f  %6.0f  %8.0f%s%s\n",
        i + 1, r.tickMedianUs, r.tickP99Us, r.tickMaxUs, r.drawMedianUs, r.drawP99Us, ratio.back(),
        r.aliveMean, r.plantsMean, r.respawnsPerSecond, r.passedPerSecond, r.replantsPerSecond,
        hwm.back(), r.pairsMean, r.overlapsMean, r.ok ? "" : "  ", r.ok ? "" : r.result);
  }
  std::printf(
      "  median  %8.0f  %11.0f  %11.0f  %12.0f  %12.0f  %12.1f  %5.0f  %6.1f  %9.1f  %8.1f  %9.2f  "
      "%8.1f  %6.0f  %8.0f\n",
      Median(stress, &RunResult::tickMedianUs), Median(stress, &RunResult::tickP99Us),
      Median(stress, &RunResult::tickMaxUs), Median(stress, &RunResult::drawMedianUs),
      Median(stress, &RunResult::drawP99Us), Percentile(ratio, 0.5),
      Median(stress, &RunResult::aliveMean), Median(stress, &RunResult::plantsMean),
      Median(stress, &RunResult::respawnsPerSecond), Median(stress, &RunResult::passedPerSecond),
      Median(stress, &RunResult::replantsPerSecond), Percentile(hwm, 0.5),
      Median(stress, &RunResult::pairsMean), Median(stress, &RunResult::overlapsMean));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--runs")
      o.runs = std::max(1, std::atoi(value));
    else if (flag == "--level")
      o.level = std::atoi(value);
    else if (flag == "--stress-level")
      o.stressLevel = std::atoi(value);
    else if (flag == "--stress-seconds")
      o.stressSeconds = std::max(1.0, std::atof(value));
    else if (flag == "--monsters")
      o.monsters = std::max(1, std::atoi(value));
    else {
      std::fprintf(stderr, "battle_bench: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  std::vector<RunResult> level, stress;
  for (int i = 0; i < o.runs; ++i) level.push_back(InChild([&] { return RunLevel(o); }));
  for (int i = 0; i < o.runs; ++i) stress.push_back(InChild([&] { return RunStress(o); }));
  return Report(o, level, stress) ? 0 : 1;
}
